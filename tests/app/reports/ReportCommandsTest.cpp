// The print, PDF and e-mail commands on a water project, checked with the
// outside readers of their output (qpdf, poppler) and a recording mail launcher.
#include "ReportFixtures.h"

#include "app/reports/CReportCommands.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "platform/paths/ProgramPaths.h"
#include "reports/lib/CReport.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <regex>

using testing::HasSubstr;
using namespace zb::test;
namespace fs = std::filesystem;

namespace {

// The sizing data of the water project in an e-mail.
const std::string kWaterData = "ZB 25 S\n\nWater (H2O)\n20.0 \xC2\xB0"
                               "C\n2.0 bar gauge\n998.2 kg/m\xC2\xB3 operation\n"
                               "1.002 mPa s\n50.0 ... 1000.0 kg/h Mass flow \n1000.0 kg/h\n";

class ReportCommandsTest : public testing::Test {
protected:
    // Every test starts from the water project with a selected meter. The callbacks capture this,
    // so a test steers them by setting savePath or chosenGraphs before a command runs, and reads
    // askedFilter and askedSuffix back afterwards.
    void SetUp() override
    {
        project = WaterProject();
        services.project = &project;
        services.printer = &printer;
        services.askSavePath = [this](const std::string& filter, const std::string& suffix) {
            askedFilter = filter;
            askedSuffix = suffix;
            return savePath;
        };
        // Leaves the offered graph list alone unless a test set chosenGraphs, and always confirms
        // the choice.
        services.chooseGraphs = [this](GraphList& graphs) {
            if (chosenGraphs)
                graphs = *chosenGraphs;
            return true;
        };
        // Body templates such as email_en.txt are looked up only in this test's own dataFolder.
        services.dataFolders = [this] { return std::vector<fs::path>{dataFolder}; };
        services.texts = ApplicationTexts();
    }

    // Builds the commands lazily from the current services, so a test that changes texts, printer
    // or resources must reset commands first for the change to count. Later calls reuse the same
    // object, including its temporary-file state.
    CReportCommands& Commands()
    {
        if (!commands)
            commands = std::make_unique<CReportCommands>(services);
        return *commands;
    }

    // Runs pdftotext in layout mode with output to standard output, so tests can check the order
    // of captions across pages.
    std::string PdfText(const fs::path& pdf) const
    {
        return RunCommand({"pdftotext", "-layout", pdf.string(), "-"}).output;
    }

    CProjectData project;
    // Fresh temporary folders for each test. Several tests require folder to stay empty when a
    // command refuses or fails.
    fs::path folder = MakeTempDir("report");
    fs::path dataFolder = MakeTempDir("data");
    // The default printer writes into folder/printed.pdf, so printed output can be inspected with
    // the same PDF tools as exported output.
    PdfFilePrintService printer{folder / "printed.pdf"};
    RecordingMessageBoxes boxes;
    // Built from boxes, so boxes must be declared before it. While the fixture lives, the message
    // boxes of the commands are recorded in boxes.
    zb::MessageBoxServiceOverride boxesInUse{boxes};
    CReportCommands::Services services;
    std::string savePath;
    std::string askedFilter;
    std::string askedSuffix;
    // An empty optional keeps the list that the commands themselves offer.
    std::optional<GraphList> chosenGraphs;
    // Held by pointer so tests can reset it and rebuild it with changed services.
    std::unique_ptr<CReportCommands> commands;
};

// No selected meter, or a meter sized for other inputs: there is nothing to report.
TEST_F(ReportCommandsTest, WithoutSelectedMeterEveryCommandSays170AndWritesNothing)
{
    // Each case breaks one precondition of a report: the selection index points past the only
    // result, or an input no longer matches what WaterProject stored with RememberCalculatedInput.
    const struct {
        const char* name;
        std::function<void(CProjectData&)> change;
    } cases[] = {
        {"no meter selected", [](CProjectData& p) { p.m_selectedResult = 1; }},
        {"maximum flow changed since the run", [](CProjectData& p) { p.m_maxFlow.value = 2000.0; }},
        {"fluid changed since the run", [](CProjectData& p) { p.m_substance.temperature.value = 80.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project for each case, so the changes of earlier cases do not add up.
        project = WaterProject();
        c.change(project);
        boxes.shown.clear();
        savePath = (folder / "x.pdf").string();
        // Snapshot of the temp directory, to prove that the refused commands leave no temporary
        // files behind.
        const auto tempBefore = FolderEntries(zb::TempDirectory());
        // All four commands run against the same invalid project, and each must show exactly one
        // message, which gives the four counted below.
        Commands().OnFilePrint();
        Commands().OnFilePrintDialog();
        Commands().OnExportPdf();
        Commands().OnSendEmail();
        ASSERT_EQ(boxes.shown.size(), 4u);
        for (const ShownMessage& message : boxes.shown) {
            EXPECT_EQ(message.text, "Please select a meter first.");
            EXPECT_EQ(message.caption, "Zentrobalt: Information");
            // Only the icon bits are compared, so other flags such as modality may differ.
            EXPECT_EQ(message.flags & MB_ICONMASK, MB_ICONEXCLAMATION);
        }
        // Nothing may be written, even though savePath points into folder.
        EXPECT_TRUE(FolderEntries(folder).empty());
        EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);
    }
}

TEST_F(ReportCommandsTest, PdfCommandWritesTwoA4PagesInReadingOrder)
{
    savePath = (folder / "report.pdf").string();
    const auto tempBefore = FolderEntries(zb::TempDirectory());
    // The export asks for a path with the PDF filter and suffix, writes the report there, and must
    // not leave files in the temp directory.
    Commands().OnExportPdf();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    EXPECT_EQ(askedFilter, "PDF files (*.pdf);;All files (*.*)");
    EXPECT_EQ(askedSuffix, "pdf");
    EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);

    // qpdf --check exits with 0 only for a structurally valid PDF.
    EXPECT_EQ(RunCommand({"qpdf", "--check", savePath}).exitCode, 0);
    const std::string info = RunCommand({"pdfinfo", savePath}).output;
    EXPECT_THAT(info, testing::ContainsRegex("Pages: +2\n"));
    // pdfinfo prints the page size as width x height, so this pins the A4 height in points.
    EXPECT_THAT(info, HasSubstr("x 841.89 pts (A4)"));
    // The strings follow page order: heading, version lines and project data with the first graph
    // on page 1, then the repeated heading, the other graphs and the commission line on page 2.
    ExpectInOrder(PdfText(savePath),
                  {"Zentrobalt Sizing", "Zentrobalt 1.0.0.1",
                   "Zentrobalt-Coremodule 1.0.0.2 ZBT-Database 2026.1 Units-Database 7.3",
                   "Customer:", "Hydro Works Ltd.", "Water (H2O)", "ZB 25 S", "50.0 ... 1000.0 kg/h", "Delta p",
                   "Page 1 of 2", "Zentrobalt Sizing", "Error %", "Velocity", "FT-101 R-2026-17", "Page 2 of 2"});
    const std::string images = RunCommand({"pdfimages", "-list", savePath}).output;
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 4) << images;  // two heading lines, one image per page
    // Pins one image's width and height columns and its RGB colour space as pdfimages lists them.
    EXPECT_THAT(images, HasSubstr("480   131  rgb"));
}

TEST_F(ReportCommandsTest, GraphChoicesDecidePagesAndPlaces)
{
    // One row per graph selection, with the expected page count, the strings that must appear in
    // order and the strings that must not appear at all.
    struct Case {
        GraphList graphs;
        std::string pages;
        std::vector<std::string> inOrder;
        std::vector<std::string> absent;
    };
    // In these cases 1 is the error graph, 2 pressure drop and 3 velocity. Page 1 takes one graph
    // under the data, so a single graph or none gives one page. With three error graphs, one lands
    // on page 1 and two on page 2.
    const Case cases[] = {
        {{3}, "1", {"Velocity", "Page 1 of 1"}, {"Page 2", "Error %"}},
        {{}, "1", {"Page 1 of 1"}, {"Delta p", "Error %", "Velocity"}},
        {{1, 2}, "2", {"Error %", "Page 1 of 2", "Delta p", "Page 2 of 2"}, {"Velocity"}},
        {{1, 1, 1}, "2", {"Error %", "Page 1 of 2", "Error %", "Error %", "Page 2 of 2"}, {"Delta p"}},
    };
    for (const Case& c : cases) {
        // No reset is needed: chooseGraphs reads chosenGraphs on every call. Each case overwrites
        // the same file.
        chosenGraphs = c.graphs;
        savePath = (folder / "graphs.pdf").string();
        Commands().OnExportPdf();
        EXPECT_THAT(RunCommand({"pdfinfo", savePath}).output, testing::ContainsRegex("Pages: +" + c.pages + "\n"));
        const std::string text = PdfText(savePath);
        ExpectInOrder(text, c.inOrder);
        for (const std::string& absent : c.absent)
            EXPECT_THAT(text, testing::Not(HasSubstr(absent))) << c.pages;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReportCommandsTest, LanguageChoosesCaptions)
{
    // German must translate the captions. For French only untranslated project data is listed, but
    // the loop below still requires the English captions to be absent.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"de", {"Kunde:", "Messstoff Daten", "Viskosität", "Seite 1 von 2"}},
        {"fr", {"Hydro Works Ltd.", "Water (H2O)"}},
    };
    for (const auto& [code, expected] : cases) {
        services.texts = zb::test::LanguageTexts(code);
        // Reset so that the next call builds the commands with this language's texts.
        commands.reset();
        savePath = (folder / (std::string(code) + ".pdf")).string();
        Commands().OnExportPdf();
        const std::string text = PdfText(savePath);
        ExpectInOrder(text, expected);
        for (const char* english : {"Customer:", "Physical data", "Page 1"})
            EXPECT_THAT(text, testing::Not(HasSubstr(english))) << code;
    }
}

// Words of a PDF as pdftotext -bbox places them, in points from the top left.
struct PlacedWord {
    // Coordinates are in points, with y growing down the page. page counts from 1 in the order the
    // pages appear.
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

std::vector<PlacedWord> PlacedWords(const fs::path& pdf)
{
    // With -bbox, pdftotext writes an HTML-like listing with a page element per page and a word
    // element carrying its box for each word.
    const std::string html = RunCommand({"pdftotext", "-bbox", "-enc", "UTF-8", pdf.string(), "-"}).output;
    // The first alternative matches the start of a page and captures nothing. The second captures
    // the four coordinates and the word. The regex is static so that it is compiled only once.
    static const std::regex word(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    int page = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // A page match leaves group 1 unmatched and only advances the page count. Any word before
        // the first page would get page 0.
        if (!m[1].matched) {
            ++page;
            continue;
        }
        words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

// The largest distance between two boxes' left, right and bottom edges. (The
// top edge is left out: for a font that is not embedded, poppler takes the
// ascent of its built-in stand-in, Helvetica's for Arial, not the file's.)
double EdgeDistance(const PlacedWord& a, const PlacedWord& b)
{
    // The largest of three absolute differences. For example, left edges 1.0 apart, right 0.2 and
    // bottom 0.5 give 1.0.
    return std::max({std::abs(a.xMin - b.xMin), std::abs(a.xMax - b.xMax), std::abs(a.yMax - b.yMax)});
}

// The report exported as PDF and the same report printed into a PDF file
// place every word within half a millimetre of each other, and no number of
// the value tables crosses the rule between their columns.
TEST_F(ReportCommandsTest, ExportedAndPrintedPagesAgree)
{
    // 72 points per inch over 25.4 mm per inch, halved, which is about 0.709 points.
    constexpr double kHalfMillimetre = 72.0 / 25.4 / 2.0;
    // Report units are 254 per inch, which is tenths of a millimetre. For example, 1660 units are
    // 470.55 points.
    const auto points = [](double units) { return units * 72.0 / 254.0; };
    // The rules between the value tables' columns: x 1410 + left border 250,
    // 3 wide; their spans down the page (+ top border 150) on pages 1 and 2.
    const double ruleLeft = points(1660 - 1.5), ruleRight = points(1660 + 1.5);
    // Each entry pairs a page with the vertical span, in points from the top, over which a column
    // rule runs.
    const std::vector<std::pair<int, std::pair<double, double>>> rules = {
        {1, {points(1750), points(2690)}}, {2, {points(500), points(1440)}}, {2, {points(1700), points(2640)}}};
    // A word crosses a rule when, on the same page, its box overlaps the rule's strip horizontally
    // and the rule's span vertically. The comparisons are strict, so boxes that only touch do not
    // count.
    const auto crossesRule = [&](const PlacedWord& word) {
        for (const auto& [page, span] : rules)
            if (word.page == page && word.yMax > span.first && word.yMin < span.second && word.xMin < ruleRight &&
                word.xMax > ruleLeft)
                return true;
        return false;
    };
    for (const std::string code : {"en", "de"}) {
        services.texts = zb::test::LanguageTexts(code);
        // Each language prints into its own file, next to its own export.
        PdfFilePrintService printing(folder / (code + "-printed.pdf"));
        services.printer = &printing;
        // Reset so the commands are rebuilt with this language's texts and printer.
        commands.reset();
        savePath = (folder / (code + ".pdf")).string();
        Commands().OnExportPdf();
        Commands().OnFilePrint();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        EXPECT_EQ(RunCommand({"qpdf", "--check", savePath}).exitCode, 0) << code;

        const std::vector<PlacedWord> exported = PlacedWords(savePath);
        std::vector<PlacedWord> printed = PlacedWords(folder / (code + "-printed.pdf"));
        // More than 100 words guards against an almost empty extraction, which would let the
        // comparison pass trivially.
        ASSERT_GT(exported.size(), 100u) << code;
        EXPECT_EQ(exported.size(), printed.size()) << code;
        // For each exported word, the printed word with the same text on the same page and the
        // smallest edge distance counts as its counterpart. Repeated words such as captions are
        // therefore matched to their nearest copy.
        for (const PlacedWord& word : exported) {
            const PlacedWord* nearest = nullptr;
            for (const PlacedWord& candidate : printed)
                if (candidate.page == word.page && candidate.text == word.text &&
                    (!nearest || EdgeDistance(candidate, word) < EdgeDistance(*nearest, word)))
                    nearest = &candidate;
            ASSERT_NE(nearest, nullptr) << code << " page " << word.page << " \"" << word.text << "\" not printed";
            EXPECT_LE(EdgeDistance(*nearest, word), kHalfMillimetre)
                << code << " page " << word.page << " \"" << word.text << "\" at " << word.xMin << " " << word.yMin
                << " " << word.xMax << " " << word.yMax << ", printed at " << nearest->xMin << " " << nearest->yMin
                << " " << nearest->xMax << " " << nearest->yMax;
            EXPECT_FALSE(crossesRule(word))
                << code << " \"" << word.text << "\" crosses the column rule: " << word.xMin << " " << word.xMax;
        }
    }
}

// A template whose pages go beyond the page limit is not reported in part.
TEST_F(ReportCommandsTest, AReportBeyondThePageLimitShowsTheTemplateMessage)
{
    std::string pages;
    // The loop runs from 0 to kMaxPrintPages inclusive, giving kMaxPrintPages + 1 page elements,
    // one more than the limit.
    for (std::int32_t page = 0; page <= CReport::kMaxPrintPages; ++page)
        pages += "<page/>";
    // Resource 143 is answered with the oversized template. Every other number gets an empty
    // array.
    services.resources = [pages](int number) {
        return number == 143 ? QByteArray::fromStdString("<report>" + pages + "</report>") : QByteArray();
    };
    savePath = (folder / "cut.pdf").string();
    Commands().OnExportPdf();
    Commands().OnFilePrint();
    EXPECT_THAT(boxes.Texts(),
                testing::ElementsAre("The report template could not be opened.\nPrinting ist not possible.",
                                     "The report template could not be opened.\nPrinting ist not possible."));
    // Neither the export nor the print may leave a partial file in folder, printed.pdf included.
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(ReportCommandsTest, FailuresShowTheirMessages)
{
    // A template that is no report.
    services.resources = [](int number) { return number == 143 ? QByteArray("<report><page>") : QByteArray(); };
    // The page element is never closed, so the template is not well-formed XML.
    savePath = (folder / "broken.pdf").string();
    Commands().OnExportPdf();
    Commands().OnFilePrint();
    EXPECT_THAT(boxes.Texts(),
                testing::ElementsAre("The report template could not be opened.\nPrinting ist not possible.",
                                     "The report template could not be opened.\nPrinting ist not possible."));
    EXPECT_EQ(boxes.shown[0].caption, "Zentrobalt: Error");
    // Both failures show the error caption, and the export target must not have been created.
    EXPECT_FALSE(fs::exists(savePath));

    // Unwritable targets (tests may run as root, so not by permissions): a
    // folder under a file, and a folder in the place of the file.
    services.resources = nullptr;
    commands.reset();
    const fs::path target = MakeTempDir("target");
    // A regular file, so plain/report.pdf needs a folder where a file stands.
    std::ofstream(target / "plain") << "earlier";
    // taken.pdf is a folder that is not empty, so no file can replace it.
    fs::create_directories(target / "taken.pdf" / "inside");
    for (const fs::path& path : {target / "plain" / "report.pdf", target / "taken.pdf"}) {
        boxes.shown.clear();
        savePath = path.string();
        Commands().OnExportPdf();
        ASSERT_EQ(boxes.shown.size(), 1u) << path;
        EXPECT_EQ(boxes.shown[0].text, "There was an error exporting the PDF file.");
        EXPECT_EQ(boxes.shown[0].flags, MB_ICONERROR | MB_TASKMODAL);
    }
    // The failed exports must leave the existing file and folder untouched and create nothing next
    // to them.
    EXPECT_EQ(zb::test::ReadWholeFile(target / "plain"), "earlier");
    EXPECT_EQ(FolderEntries(target), (std::vector<std::string>{"plain", "taken.pdf"}));
    EXPECT_EQ(FolderEntries(target / "taken.pdf"), std::vector<std::string>{"inside"});

    // A cancelled save dialog does nothing.
    boxes.shown.clear();
    // An empty path plays a cancelled save dialog: no message and no file.
    savePath.clear();
    Commands().OnExportPdf();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReportCommandsTest, PrintingGivesTheSameTextAndReportsAPrinterThatCannotStart)
{
    const auto tempBefore = FolderEntries(zb::TempDirectory());
    // OnFilePrint prints without a dialog, hence dialogs stays 0, and it creates no temporary
    // files.
    Commands().OnFilePrint();
    EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);
    EXPECT_EQ(printer.dialogs, 0);
    EXPECT_TRUE(boxes.shown.empty());
    ExpectInOrder(PdfText(folder / "printed.pdf"),
                  {"Zentrobalt Sizing", "Customer:", "Water (H2O)", "ZB 25 S", "Page 1 of 2", "Page 2 of 2"});

    // With false as confirmDialog, this service's print dialog answers with a cancel.
    PdfFilePrintService cancelling(folder / "cancelled.pdf", false);
    services.printer = &cancelling;
    commands.reset();
    // The dialog is shown once. After the cancel, nothing is printed and no message appears.
    Commands().OnFilePrintDialog();
    EXPECT_EQ(cancelling.dialogs, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(folder / "cancelled.pdf"));

    // The output folder does not exist, so printing cannot start, and the commands show
    // application string 169 in an error box.
    PdfFilePrintService broken(folder / "missing-folder" / "out.pdf");
    services.printer = &broken;
    commands.reset();
    Commands().OnFilePrint();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Zentrobalt: Error");
    EXPECT_EQ(boxes.shown[0].text, CWinAppEx::Instance()->GetString(169));
}

// The launchers record into this folder. Tests read the arguments and the copies of the
// attachments from it.
class EmailCommandTest : public ReportCommandsTest {
protected:
    fs::path launcherFolder = MakeTempDir("mail");
};

TEST_F(EmailCommandTest, MessageCarriesDataBodyAndBothAttachments)
{
    // Binary mode keeps the CR LF line ends. The data marker appears twice, and the expected body
    // below has both markers replaced and CR LF turned into LF.
    std::ofstream(dataFolder / "email_en.txt", std::ios::binary)
        << "Hello,\r\n<ZBT_DATA>\r\nagain:\r\n<ZBT_DATA>\r\nBye\r\n";
    // The environment variable points the mail session at a recording launcher, and ScopedVariable
    // restores the old value when the scope ends. With 0 the launch succeeds;
    // FailuresRemoveTheAttachments uses 4 for a failed send.
    ScopedVariable launcher(CMailSession::kLauncherVariable, WriteRecordingLauncher(launcherFolder, 0).string());
    CDeviceDatabase database;
    // The device database supplies the subject, string 10. The assertion treats a negative result
    // of Connect as failure.
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    services.database = &database;
    const auto tempBefore = FolderEntries(zb::TempDirectory());
    Commands().OnSendEmail();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

    const std::string data = kWaterData;
    const auto arguments = TakeRecordedArguments(launcherFolder);
    ASSERT_EQ(arguments.size(), 2u);
    // The launcher gets exactly two arguments: the --utf8 switch and one mailto URI carrying
    // subject, body and attachments.
    EXPECT_EQ(arguments[0], "--utf8");
    const auto mailto = ParseMailto(arguments[1]);
    ASSERT_TRUE(mailto);
    const auto attached = mailto->Values("attach");
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(fs::path(attached[0]).filename(), "Zentrobalt.pdf");
    EXPECT_EQ(fs::path(attached[1]).filename(), "Zentrobalt.zbt");
    EXPECT_EQ(mailto->to, "");  // the placeholder recipient is no address
    EXPECT_THAT(mailto->Values("subject"), testing::ElementsAre(database.GetString(10, "en", "en")));
    EXPECT_EQ(MailtoBody(arguments), "Hello,\n" + data + "\nagain:\n" + data + "\nBye");

    // Present when the mail program was called, and still there for it to read.
    EXPECT_EQ(RunCommand({"qpdf", "--check", (launcherFolder / "attached" / "Zentrobalt.pdf").string()}).exitCode, 0);
    CProjectData loaded;
    // The attached project file must load back with the same commission and the same meter.
    ASSERT_TRUE(loaded.LoadXml(launcherFolder / "attached" / "Zentrobalt.zbt", ApplicationTexts()));
    EXPECT_EQ(loaded.m_commission, project.m_commission);
    EXPECT_EQ(loaded.m_meterResults.at(0).m_meter, "ZB 25 S");
    // The mail program may read them after the program has ended.
    EXPECT_TRUE(Commands().TempFiles().empty());
    // Neither RemoveTempFiles nor destroying the commands may delete the attachments. They stay in
    // a mail folder of their own, which is the only new entry in the temp directory.
    Commands().RemoveTempFiles();
    commands.reset();
    for (const std::string& file : attached)
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    auto tempAfter = FolderEntries(zb::TempDirectory());
    std::erase(tempAfter, fs::path(attached[0]).parent_path().filename().string());
    EXPECT_EQ(tempAfter, tempBefore);
    EXPECT_THAT(fs::path(attached[0]).parent_path().filename().string(), testing::StartsWith("zentrobalt-mail-"));
}

// The user's mail program, started by Debian's own xdg-email, opens with the
// subject, the body and both attachments; the user types the recipient there.
TEST_F(EmailCommandTest, RealXdgEmailOpensTheMailProgramInEachLanguage)
{
    CDeviceDatabase database;
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    services.database = &database;
    // The data differ by decimal separator: a point for English and a comma for German.
    const std::pair<const char*, const char*> cases[] = {{"en",
                                                          "ZB 25 S\n\nWater (H2O)\n20.0 \xC2\xB0"
                                                          "C"},
                                                         {"de",
                                                          "ZB 25 S\n\nWater (H2O)\n20,0 \xC2\xB0"
                                                          "C"}};
    for (const auto& [code, data] : cases) {
        // A fresh one for each language. Its recording is taken below.
        RealXdgEmail xdgEmail(launcherFolder, 0);
        services.texts = zb::test::LanguageTexts(code);
        commands.reset();
        Commands().OnSendEmail();
        ASSERT_TRUE(boxes.shown.empty()) << code << ": " << boxes.shown.front().text;

        const auto mailto = TakeRecordedMailto(launcherFolder);
        ASSERT_TRUE(mailto) << code;
        EXPECT_EQ(mailto->to, "") << code;
        // The subject is database string 10 looked up for this language.
        EXPECT_THAT(mailto->Values("subject"), testing::ElementsAre(database.GetString(10, code, "en")));
        ASSERT_EQ(mailto->Values("body").size(), 1u) << code;
        std::string body = mailto->Values("body")[0];
        // The body may arrive with CR LF line ends. Removing every CR leaves LF lines that can
        // match data.
        std::erase(body, '\r');
        EXPECT_THAT(body, HasSubstr(data));
        const auto attached = mailto->Values("attach");
        ASSERT_EQ(attached.size(), 2u) << code;
        EXPECT_EQ(fs::path(attached[0]).filename(), "Zentrobalt.pdf");
        EXPECT_EQ(fs::path(attached[1]).filename(), "Zentrobalt.zbt");
        EXPECT_EQ(RunCommand({"qpdf", "--check", attached[0]}).exitCode, 0) << code;
        CProjectData loaded;
        EXPECT_TRUE(loaded.LoadXml(attached[1], ApplicationTexts())) << code;
        Commands().RemoveTempFiles();
    }
}

TEST_F(EmailCommandTest, WithoutBodyTemplateTheDatabaseTextLeadsTheData)
{
    ScopedVariable launcher(CMailSession::kLauncherVariable, WriteRecordingLauncher(launcherFolder, 0).string());
    // Only a German template exists, and it is one byte over kMaxBodyTemplateSize. With the
    // default English texts, no usable template is found and the body falls back to database
    // string 11.
    std::ofstream(dataFolder / "email_de.txt") << std::string(CReportCommands::kMaxBodyTemplateSize + 1, 'x');
    CDeviceDatabase database;
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    services.database = &database;
    Commands().OnSendEmail();
    const auto arguments = TakeRecordedArguments(launcherFolder);
    const std::string fallback = database.GetString(11, "en", "en");
    // If string 11 contains the marker, the data replaces it; otherwise the data follows after a
    // blank line. 10 is the length of "<ZBT_DATA>".
    const auto marker = fallback.find("<ZBT_DATA>");
    EXPECT_EQ(MailtoBody(arguments),
              marker == std::string::npos ? fallback + "\n\n" + kWaterData
                                          : fallback.substr(0, marker) + kWaterData + fallback.substr(marker + 10));
}

TEST_F(EmailCommandTest, FailuresRemoveTheAttachments)
{
    const auto tempBefore = FolderEntries(zb::TempDirectory());
    {
        // This launcher's run ends in failure, which the commands must report as a send error.
        ScopedVariable launcher(CMailSession::kLauncherVariable, WriteRecordingLauncher(launcherFolder, 4).string());
        commands.reset();
        // A launcher slowed past the wait would count as handed over.
        Commands().MailSession().SetWaitTime(kStateDeadline);
        Commands().OnSendEmail();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Errors occured during the sending of the email.\nCannot send the message.");
        // The launcher still received copies of both attachments, yet the temp directory must be
        // back to its earlier state.
        EXPECT_EQ(FolderEntries(launcherFolder / "attached"),
                  (std::vector<std::string>{"Zentrobalt.pdf", "Zentrobalt.zbt"}));
        EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);
    }
    {
        boxes.shown.clear();
        // The variable names a file that does not exist, and PATH holds only the launcher folder,
        // so no mail program can be found.
        ScopedVariable launcher(CMailSession::kLauncherVariable, (launcherFolder / "none").string());
        ScopedVariable path("PATH", launcherFolder.string());
        commands.reset();
        Commands().OnSendEmail();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "No email client was found.\nSending of emails is not possible.");
    }
    // After both failures, no temporary files remain, neither tracked by the commands nor in the
    // temp directory.
    EXPECT_TRUE(Commands().TempFiles().empty());
    EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);
}

TEST_F(EmailCommandTest, LegacyBodyTemplateAndNoMailWithoutAReport)
{
    ScopedVariable launcher(CMailSession::kLauncherVariable, WriteRecordingLauncher(launcherFolder, 0).string());
    // Windows-1252 "Grüße" with CR LF line ends.
    std::ofstream(dataFolder / "email_en.txt", std::ios::binary) << "Gr\xFC\xDF"
                                                                    "e\r\n<ZBT_DATA>";
    // Snapshot of the program folder: sending must not write files beside the binary.
    const auto programFolder = FolderEntries(BinDir());
    Commands().OnSendEmail();
    // Without the database there is no subject, and none is passed.
    const auto arguments = TakeRecordedArguments(launcherFolder);
    // Exactly two arguments. The URI starts with the body because no subject comes before it.
    EXPECT_THAT(arguments, testing::ElementsAre("--utf8", testing::StartsWith("mailto:?body=")));
    // The template's bytes come back converted to UTF-8, with CR LF turned into LF.
    EXPECT_EQ(MailtoBody(arguments),
              "Gr\xC3\xBC\xC3\x9F"
              "e\n" +
                  kWaterData);
    EXPECT_EQ(FolderEntries(BinDir()), programFolder);
    Commands().RemoveTempFiles();

    // A template that does not load: its message, and no mail.
    const auto tempBefore = FolderEntries(zb::TempDirectory());
    // Resource 143 is plain text, so the template cannot load.
    services.resources = [](int number) { return number == 143 ? QByteArray("no report") : QByteArray(); };
    commands.reset();
    Commands().OnSendEmail();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The report template could not be opened.\nPrinting ist not possible.");
    // No argv recording may appear, because the launcher must not be started.
    EXPECT_FALSE(fs::exists(launcherFolder / "argv"));
    EXPECT_EQ(FolderEntries(zb::TempDirectory()), tempBefore);
}

TEST_F(ReportCommandsTest, ProjectSavedToAPrivateTemporaryFile)
{
    // The saved file is project XML, which LoadXml reads back, in a folder of its own.
    const std::string path = Commands().SaveDocumentToTempFile();
    ASSERT_FALSE(path.empty());
    EXPECT_THAT(fs::path(path).filename().string(), testing::StartsWith("PLV_"));
    CProjectData loaded;
    ASSERT_TRUE(loaded.LoadXml(path, ApplicationTexts()));
    EXPECT_EQ(loaded.m_commission, project.m_commission);
    // The folder's permissions must be exactly owner read, write and execute, so no other user can
    // read the project.
    EXPECT_EQ((fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all), fs::perms::owner_all);
    Commands().RemoveTempFiles();
    // RemoveTempFiles removes the whole private folder, not just the file.
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
}

}  // namespace
