// The shell commands of the command line through the real start-up and the
// real core: open, print on the default printer, print on a named printer,
// and the failures that end the start-up.
#include "MainWindowTestSupport.h"

#include "app/model/CProjectData.h"
#include "app/sizing/CoreInterface.h"
#include "app/ui/CMainFrame.h"
#include "common/text/TextIds.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "framework/ApplicationTexts.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A saved project whose selected meter is "ZB 25 S", with tables of ten
// flows up to the maximum flow.
std::string Project()
{
    return (zb::test::SourceDir() / "tests/app/data/handwritten.zbt").string();
}

std::string PdfText(const fs::path& pdf)
{
    const fs::path text = pdf.string() + ".txt";
    EXPECT_EQ(zb::test::RunProgram({"/usr/bin/pdftotext", pdf.string(), text.string()}).exitCode, 0);
    return zb::test::ReadWholeFile(text);
}

class ShellCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zb::test::RegisterModules(); }

    void SetUp() override { ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string())); }

    // The end releases the printer, and with it the file a test printed into.
    void TearDown() override
    {
        TestApp().ExitInstance();
        TestApp().SetCommandLine({});
        TestApp().SetPrinterSelector({});
    }

    // Runs the start-up with these arguments; whether the window came up.
    bool StartWith(std::vector<std::string> arguments)
    {
        TestApp().SetCommandLine(std::move(arguments));
        return TestApp().InitInstance();
    }

    const fs::path m_folder = zb::test::MakeTempDir("shell");
    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST_F(ShellCommandTest, AFileOpensInTheWindow)
{
    ASSERT_TRUE(StartWith({Project()}));
    ASSERT_NE(TestApp().MainFrame(), nullptr);
    ASSERT_EQ(g_projectData.m_meterResults.size(), 1u);
    EXPECT_EQ(g_projectData.m_meterResults[0].m_meter, "ZB 25 S");
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(ShellCommandTest, PrintPrintsTheSelectedMeterOnTheDefaultPrinterAndEnds)
{
    const fs::path pdf = m_folder / "default.pdf";
    TestApp().Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_FALSE(StartWith({"/p", Project()}));
    EXPECT_EQ(TestApp().StartUpStatus(), 0);
    EXPECT_TRUE(m_boxes.boxes.empty());
    // The pressure-drop table to its last row, at the maximum flow.
    zb::test::ExpectInOrder(PdfText(pdf), {"Pressure drop - ZB 25 S", "Delta p", "0.4456\n0.5000"});
    TestApp().ExitInstance();
    EXPECT_FALSE(g_IZbt);
}

TEST_F(ShellCommandTest, PrintToPrintsOnTheNamedPrinter)
{
    const fs::path pdf = m_folder / "named.pdf";
    std::vector<std::string> asked;
    TestApp().SetPrinterSelector([&](QPrinter& printer, const std::string& name) {
        asked.push_back(name);
        if (name != "Lab Printer")
            return false;
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    EXPECT_FALSE(StartWith({"/PT", Project(), "Lab Printer"}));
    EXPECT_EQ(TestApp().StartUpStatus(), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"Lab Printer"});
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_NE(PdfText(pdf).find("ZB 25 S"), std::string::npos);
}

// A project whose result's flows are no numbers, or whose density is none or
// an empty field, or whose maximum flow no sizing takes or is not the one
// sized, has no meter to print: the print from the command line says so
// (after the warning that names a density that is none as found, or says
// that the stored sizing was not taken) and prints no page, so no flow range
// beside a density or flow that it was not sized for.
TEST_F(ShellCommandTest, PrintOfAProjectWhoseNumbersAreNoneSaysSoAndPrintsNothing)
{
    const std::string handwritten = zb::test::ReadWholeFile(Project());
    const std::string selectMeter = "Please select a meter first.";
    const std::string unreadable = ApplicationTexts().Text(IDS_STORED_SIZING_UNREADABLE);
    const std::string doesNotFit = ApplicationTexts().Text(IDS_STORED_SIZING_DOES_NOT_FIT);
    const struct {
        const char* what;
        const char* found;
        const char* damaged;
        std::vector<std::string> messages;
    } cases[] = {
        {"minflow nan", "minflow=\"15.000000\"", "minflow=\"nan\"", {unreadable, selectMeter}},
        {"maxflow inf", "maxflow=\"1000.000000\"", "maxflow=\"inf\"", {unreadable, selectMeter}},
        {"choked flow limit 1e309", "chokedflowlimit=\"none\"", "chokedflowlimit=\"1e309\"", {unreadable, selectMeter}},
        {"density inf",
         "<density value=\"998.200000\"",
         "<density value=\"inf\"",
         {ApplicationTexts().Text(IDS_ERROR_UNREADABLE_UNITS) + "\n\nDensity: inf kg/m³\n", selectMeter}},
        {"density the largest double, shown as INF",
         "<density value=\"998.200000\"",
         "<density value=\"1.7976931348623157e308\"",
         {ApplicationTexts().Text(IDS_ERROR_UNREADABLE_UNITS) + "\n\nDensity: 1.7976931348623157e308 kg/m³\n",
          selectMeter}},
        {"density 0", "<density value=\"998.200000\"", "<density value=\"0\"", {doesNotFit, selectMeter}},
        {"maximum flow -1000", "<maxflow value=\"1000.000000\"", "<maxflow value=\"-1000\"", {doesNotFit, selectMeter}},
        // A copy edited by hand: the sizing stored is for the internal value of 1000 kg/h.
        {"maximum flow 5000 beside a sizing for 1000",
         "<maxflow value=\"1000.000000\"",
         "<maxflow value=\"5000\"",
         {doesNotFit, selectMeter}},
    };
    int printed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = handwritten;
        ASSERT_NE(text.find(c.found), std::string::npos);
        text.replace(text.find(c.found), std::strlen(c.found), c.damaged);
        const fs::path file = m_folder / (std::to_string(++printed) + ".zbt");
        std::ofstream(file, std::ios::binary) << text;
        const fs::path pdf = m_folder / (std::to_string(printed) + ".pdf");
        TestApp().Printer().setOutputFileName(QString::fromStdString(pdf.string()));
        m_boxes.boxes.clear();
        EXPECT_FALSE(StartWith({"/p", file.string()}));
        EXPECT_NE(TestApp().StartUpStatus(), 0);
        std::vector<std::string> messages;
        for (const auto& box : m_boxes.boxes)
            messages.push_back(box.text);
        EXPECT_EQ(messages, c.messages);
        EXPECT_FALSE(fs::exists(pdf));
        TestApp().ExitInstance();
    }
}

// Keeps each box with whether the main window was on the screen then.
class WindowWatchingBoxes final : public zb::MessageBoxService {
public:
    int Show(std::string_view text, std::string_view, unsigned) override
    {
        const CMainFrame* frame = TestApp().MainFrame();
        const bool onScreen =
            frame && frame->isVisible() && frame->windowHandle() && frame->windowHandle()->isExposed();
        boxes.push_back({std::string(text), onScreen});
        return IDOK;
    }
    struct Box {
        std::string text;
        bool windowOnScreen;
    };
    std::vector<Box> boxes;
};

// A project opened from the command line warns of a value it cannot read
// once the main window is on the screen, as one opened through File > Open
// does, not before.
TEST_F(ShellCommandTest, AnOpeningWarningComesOnceTheWindowIsOnTheScreen)
{
    std::string text = zb::test::ReadWholeFile(Project());
    const std::string density = "<density value=\"998.200000\"";
    ASSERT_NE(text.find(density), std::string::npos);
    text.replace(text.find(density), density.size(), "<density value=\"abc\"");
    const fs::path file = m_folder / "abc.zbt";
    std::ofstream(file, std::ios::binary) << text;
    WindowWatchingBoxes boxes;
    const zb::MessageBoxServiceOverride watching(boxes);
    ASSERT_TRUE(StartWith({file.string()}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, zb::test::kStateDeadlineMs));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, ApplicationTexts().Text(IDS_ERROR_UNREADABLE_UNITS) + "\n\nDensity: abc kg/m³\n");
    EXPECT_TRUE(boxes.boxes[0].windowOnScreen);
}

TEST_F(ShellCommandTest, AFailedCommandEndsTheStartUpAfterItsMessage)
{
    const std::string missing = (m_folder / "missing.zbt").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"open a missing file", {missing}, "Unable to open the file. Invalid file format."},
        {"print a missing file", {"/p", missing}, "Unable to open the file. Invalid file format."},
        {"print to an unknown printer", {"/pt", Project(), "No Such Printer"}, "The printer could not be opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        EXPECT_FALSE(StartWith(c.arguments));
        EXPECT_NE(TestApp().StartUpStatus(), 0);
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text.substr(0, std::string(c.message).size()), c.message);
        TestApp().ExitInstance();
        EXPECT_FALSE(g_IZbt);
    }
}

}  // namespace
