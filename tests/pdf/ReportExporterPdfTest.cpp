/*
 * Exports whole templates to files and checks them from outside. qpdf checks the structure, the
 * cross-reference offsets are checked by hand, and pdffonts, pdftotext and pdfimages show fonts,
 * text, word positions and images. ExportTemplate is the common path: write the template beside
 * the generated logo, set variables, build print pages, export with the fixed clock, and read the
 * file back. Further tests pin the exact object numbering, the report without pages, fallback
 * faces, the page limit, stray closing tags, failures and file permissions.
 */
#include "PdfExportSupport.h"
#include "PdfTestFonts.h"
#include "pdf/CPdfTtfFont.h"
#include "pdf/CReportExporterPdf.h"
#include "platform/text/Cp1252.h"
#include "reports/lib/CReport.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using zb::test::RunCommand;

// Every element kind; page borders 250/150; fonts in TrueType and Type 1.
const char* const kFullTemplate = R"(<report>
  <page width="2100" height="2970" leftborder="250" topborder="150">
    <text x="0" y="0" width="1000" height="80" fontname="Header">Sizing report</text>
    <text x="0" y="100" width="600" height="60" fontname="Body">Größe</text>
    <text x="0" y="200" width="600" height="60" fontname="Body" align="RIGHT">°C</text>
    <text x="0" y="300" width="600" height="60" fontname="Body" align="CENTER" color="#ff0000">m³/h</text>
    <text x="0" y="400" width="400" height="200" fontname="Body" multiline="TRUE">Words (wrapped) in a narrow box \ here</text>
    <text x="900" y="400" width="400" height="200" fontname="Mono" angle="900">$FLOW</text>
    <text x="0" y="700" width="600" height="60" fontname="Type1">ABC Vobe</text>
    <line x="0" y="800" x2="1500" y2="800" penwidth="5" color="#0000ff"/>
    <rectangle x="0" y="850" width="500" height="100" borderwidth="3" bordercolor="#00ff00" fillcolor="#ffff00"/>
    <rectangle x="600" y="850" width="500" height="100" borderwidth="3" bordercolor="#00ff00" fillcolor="TRANSPARENT" angle="300"/>
    <picture x="1200" y="0" width="300" height="200" filename="logo.png" mode="STRETCH"/>
    <htmltext x="0" y="1000" width="800" height="300" fontname="Body">Plain &lt;b&gt;bold&lt;/b&gt; &lt;font face='Courier New' size='12pt' color='#0000ff'&gt;mono&lt;/font&gt;&lt;br&gt;&lt;p align='right'&gt;right&lt;/p&gt;</htmltext>
    <table x="0" y="1400" width="1000" height="300" rowheight="50" name="T">
      <column width="500" name="a" borderthickness="1;1;1;1" bordercolor="#000000">
        <text x="0" y="0" width="0" height="0" fontname="Body">$COLUMN_VARIABLE</text>
      </column>
      <column width="500" name="b" borderthickness="2;2;2;2" bordercolor="#808080" showborderalways="TRUE"/>
    </table>
  </page>
  <page width="2100" height="2970">
    <picture x="100" y="100" width="300" height="200" filename="logo.png" mode="STRETCH"/>
    <text x="100" y="400" width="1000" height="60" fontname="Body">Second page</text>
  </page>
  <font fontname="Header" typeface="Arial" fontsize="16pt" isbold="TRUE"/>
  <font fontname="Body" typeface="Arial" fontsize="10pt"/>
  <font fontname="Mono" typeface="Courier New" fontsize="42"/>
  <font fontname="Type1" typeface="ZbFixture-Regular" fontsize="10pt"/>
</report>)";

// The bytes are read back from disk, so tests see what was written to the file.
struct Exported {
    std::filesystem::path path;
    std::string bytes;
};

Exported ExportTemplate(const std::string& xml, const std::map<std::string, std::string>& variables = {})
{
    CReport report;
    EXPECT_TRUE(report.LoadFromFile(zb::test::WriteReportTemplate(xml).string())) << report.GetLoadError();
    for (const auto& [name, value] : variables)
        report.SetVariable(name, value);
    report.BuildPrintPages();
    CReportExporterPdf exporter;
    // The fixed clock gives the creation date that ObjectNumberingAndLayout looks for.
    exporter.SetClock(zb::test::FixedTime);
    const auto path = zb::test::MakeTempDir("pdf") / "report.pdf";
    EXPECT_TRUE(exporter.Export(&report, path.string()));
    return {path, zb::test::ReadWholeFile(path)};
}

void ExpectQpdfAccepts(const std::filesystem::path& path)
{
    int status = 0;
    // Either a non-zero exit or any warning in the merged output fails the check.
    const std::string output = RunCommand("qpdf --check '" + path.string() + "'", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

// Offsets of the cross-reference table, checked against the bytes they name.
void ExpectCrossReferenceMatches(const std::string& pdf, int expectedObjects)
{
    // The last startxref gives the table's offset. stoul reads the digits after the ten-character
    // keyword and stops at the newline.
    const size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = -1, count = 0;
    // The table must be one subsection starting at object 0. Its count includes the free entry 0,
    // so 19 objects give 20.
    table >> first >> count;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, expectedObjects + 1);
    // Each entry is exactly 20 bytes: ten-digit offset, blank, five-digit generation, blank, type
    // letter, CR LF. So entry n lies 20 * n bytes after entry 0, the free-list head.
    const size_t entries = pdf.find("0000000000 65535 f\r\n", xref);
    ASSERT_NE(entries, std::string::npos);
    for (int n = 1; n < count; ++n) {
        const std::string entry = pdf.substr(entries + 20 * n, 20);
        ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << n;
        const size_t offset = std::stoul(entry.substr(0, 10));
        const std::string header = std::to_string(n) + " 0 obj\n";
        // Each in-use offset must land on that object's own header; for example, entry 5 must land
        // on "5 0 obj\n".
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << "object " << n;
    }
}

}  // namespace

TEST(ReportExporterPdf, FullTemplatePassesOutsideCheckers)
{
    // FLOW fills the turned text; T.a.1 and T.a.2 fill the first two rows of column a.
    const Exported pdf =
        ExportTemplate(kFullTemplate, {{"FLOW", "12.5 kg/h"}, {"T.a.1", "Row (1)"}, {"T.a.2", "Row 2"}});
    ExpectQpdfAccepts(pdf.path);
    ExpectCrossReferenceMatches(pdf.bytes, 19);

    int status = 0;

    const std::string fonts = RunCommand("pdffonts '" + pdf.path.string() + "'", status);
    EXPECT_EQ(status, 0) << fonts;
    // Each face must be listed with its type, WinAnsi encoding and "no" in the embedded column.
    // The bold header appears as Arial,Bold, and Courier New loses its blank.
    for (const char* pattern :
         {R"(\nArial,Bold +TrueType +WinAnsi +no )", R"(\nArial +TrueType +WinAnsi +no )",
          R"(\nCourierNew +TrueType +WinAnsi +no )", R"(\nZbFixture-Regular +Type 1 +WinAnsi +no )"})
        EXPECT_TRUE(std::regex_search(fonts, std::regex(pattern))) << pattern << "\n" << fonts;

    // The text comes back in UTF-8 on standard output. The words check that Windows-1252
    // characters, parentheses and the backslash survive escaping.
    const std::string text = RunCommand("pdftotext -enc UTF-8 '" + pdf.path.string() + "' -", status);
    // (pdftotext splits the turned "12.5 kg/h" line, so it is not looked for.)
    for (const char* expected : {"Größe", "°C", "m³/h", "Sizing report", "Row (1)", "Plain", "bold", "mono", "right",
                                 "Second page", "ABC Vobe", "narrow box \\ here"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    const std::string images = RunCommand("pdfimages -list '" + pdf.path.string() + "'", status);
    std::set<std::string> objects;
    int rows = 0;
    std::istringstream lines(images);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        // Fields follow the pdfimages -list columns; the header and separator lines do not have
        // "image" in the third field.
        fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
        if (type == "image") {
            ++rows;
            objects.insert(object);
            // The picture keeps its pixel size, 61 by 47, whatever box it is stretched into.
            EXPECT_EQ(width + "x" + height, "61x47");
        }
    }
    // There is one row per page but a single object, so both pages draw the same image object.
    EXPECT_EQ(rows, 2) << images;
    EXPECT_EQ(objects.size(), 1u) << images;
}

// pdftotext -bbox places each word where PageX, PageY and the widths say.
TEST(ReportExporterPdf, WordsLieWhereTheLayoutPutsThem)
{
    const Exported pdf = ExportTemplate(kFullTemplate);
    int status = 0;
    // -bbox gives each word's box in points from the page's top left corner, as HTML.
    const std::string html = RunCommand("pdftotext -bbox -enc UTF-8 '" + pdf.path.string() + "' -", status);
    CPdfTtfFont arial;
    ASSERT_TRUE(arial.Load("Arial"));
    // Template units are tenths of a millimetre: 254 make 72 points, so the page's 2100 give
    // 595.276 and the left border of 250 gives 70.866.
    const auto points = [](int v) { return v / 254.0 * 72.0; };
    const struct {
        const char* word;
        int y;
        int align;  // 0 left, 1 right, 2 centre
    } cases[] = {{"Größe", 100, 0}, {"°C", 200, 1}, {"m³/h", 300, 2}};
    for (const auto& c : cases) {
        const std::regex pattern(
            std::string(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re") + c.word +
            "</word>");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(html, match, pattern)) << c.word << "\n" << html;
        // Widths come from Arial's metrics for the Windows-1252 bytes at 10 points.
        const double width = arial.GetTextWidth(zb::Utf8ToCp1252(c.word), 10);
        const double box = points(600);
        // Box and width are cut to whole points before aligning. For a word 20.6 points wide in
        // the 170.079-point box, right gives 170 - 20 = 150 and centre gives 150 / 2 = 75.
        const double offset = c.align == 1 ? int(box) - int(width) : c.align == 2 ? (int(box) - int(width)) / 2 : 0;
        EXPECT_NEAR(std::stod(match[1]), points(250) + offset, 0.5) << c.word;
        EXPECT_NEAR(std::stod(match[3]) - std::stod(match[1]), width, 0.5) << c.word;
        // The box's top is the top border plus y. The baseline is taken as 10 points below it and
        // must still lie inside the 60-unit box, and the word's box must reach below the baseline
        // less one point.
        const double top = points(150 + c.y), baseline = top + 10;
        EXPECT_GE(std::stod(match[2]), top - 0.5) << c.word;
        EXPECT_LE(baseline, points(150 + c.y + 60)) << c.word;
        EXPECT_GT(std::stod(match[4]), baseline - 1) << c.word;
    }
}

// Two pages, two fonts that load and one picture: objects 1 to 15.
TEST(ReportExporterPdf, ObjectNumberingAndLayout)
{
    // A and A2 are both plain Arial and share F1; B is bold Arial. Per the expectations: 1 is
    // info, 2 root, 3 page tree, 4 the picture of both pages, 5 and 7 the fonts with 6 the first
    // one's descriptor, 9 the resources, 10 to 12 the first page, its contents and their length,
    // and 13 the second page.
    const Exported pdf = ExportTemplate(R"(<report>
      <page width="2100" height="2970"><picture x="0" y="0" width="100" height="100" filename="logo.png"/><text x="0" y="0" width="500" height="50" fontname="A">x</text></page>
      <page width="2100" height="2970"><picture x="0" y="0" width="100" height="100" filename="logo.png"/></page>
      <font fontname="A" typeface="Arial" fontsize="10pt"/>
      <font fontname="A2" typeface="Arial" fontsize="12pt"/>
      <font fontname="B" typeface="Arial" fontsize="10pt" isbold="TRUE"/>
    </report>)");
    ExpectQpdfAccepts(pdf.path);
    ExpectCrossReferenceMatches(pdf.bytes, 15);
    const std::string& b = pdf.bytes;
    // A version line, then a comment line of fixed bytes.
    EXPECT_EQ(b.substr(0, 15), "%PDF-1.3\n%\xE2\xE3\xCF\xD3\n");
    EXPECT_NE(b.find("1 0 obj\n<<\n/CreationDate (D:20260102030405)\n/Producer (corvisto PDF)\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(b.find("4 0 obj\n<< /Type /XObject\n   /Subtype /Image\n   /Width 61\n   /Height 47\n"),
              std::string::npos);
    // Fonts take the names F1, F2 in order, and each points to a descriptor object.
    EXPECT_NE(b.find("5 0 obj\n<<\n/Type /Font\n/Subtype /TrueType\n/BaseFont /Arial\n/Name /F1\n"), std::string::npos);
    EXPECT_NE(b.find("/FontDescriptor 6 0 R\n/Widths [277 "), std::string::npos);
    EXPECT_NE(b.find("7 0 obj\n<<\n/Type /Font\n/Subtype /TrueType\n/BaseFont /Arial,Bold\n/Name /F2\n"),
              std::string::npos);
    // The image's resource name carries its object number, Im4.
    EXPECT_NE(b.find("9 0 obj\n<<\n/ProcSet [ /PDF /Text /ImageC]\n/Font << /F1 5 0 R \n         /F2 7 0 R \n      >>\n"
                     "/XObject << /Im4 4 0 R \n         >>\n>>\nendobj\n"),
              std::string::npos);
    // The MediaBox is the 2100 by 2970 unit page in points. The stream's length is the separate
    // object 12, so it can be written after the stream.
    EXPECT_NE(b.find("10 0 obj\n<<\n/Type /Page\n/Parent 3 0 R\n/Resources 9 0 R\n/Contents 11 0 R\n"
                     "/MediaBox [0 0 595.276000 841.890000]\n>>\nendobj\n11 0 obj\n<<\n/Filter /FlateDecode\n/Length "
                     "12 0 R\n>>\nstream\n"),
              std::string::npos)
        << b.substr(b.find("10 0 obj"), 300);
    // Kids lists page objects 10 and 13, three numbers apart, since the first page takes page,
    // contents and length.
    EXPECT_NE(b.find("3 0 obj\n<<\n/Type /Pages\n/Count 2\n/Kids [ 10 0 R 13 0 R ]\n>>\nendobj\n"), std::string::npos);
    // Size 16 counts the 15 objects plus the free entry.
    EXPECT_NE(b.find("trailer\n<<\n/Size 16\n/Root 2 0 R\n/Info 1 0 R\n>>\nstartxref\n"), std::string::npos);
    EXPECT_TRUE(b.ends_with("%%EOF\n"));
}

TEST(ReportExporterPdf, ReportWithoutPrintPages)
{
    // A template without pages still gives a file of six objects with an empty page tree.
    const Exported pdf = ExportTemplate(R"(<report><font fontname="A" typeface="Arial" fontsize="10pt"/></report>)");
    ExpectCrossReferenceMatches(pdf.bytes, 6);
    EXPECT_NE(pdf.bytes.find("3 0 obj\n<<\n/Type /Pages\n/Count 0\n/Kids [ ]\n>>\nendobj\n"), std::string::npos);
}

// A face without metrics is drawn in the face that printing draws for it:
// its Windows stand-in, else the fallback face, under its own number.
TEST(ReportExporterPdf, FaceWithoutMetricsTakesTheFaceThatPrintingDraws)
{
    // Each of the three fonts gets its own number, F1 to F3. pdffonts must then list a plain and a
    // bold LiberationSans for the two fonts drawn in another face.
    const Exported pdf = ExportTemplate(R"(<report><page width="2100" height="2970">
        <text x="0" y="0" width="900" height="50" fontname="B">Fallback words</text>
        <text x="0" y="100" width="900" height="50" fontname="L">Lower-case words</text>
      </page>
      <font fontname="A" typeface="Arial" fontsize="10pt"/>
      <font fontname="B" typeface="No Such Face" fontsize="10pt"/>
      <font fontname="L" typeface="arial" fontsize="10pt" isbold="TRUE"/>
    </report>)");
    ExpectQpdfAccepts(pdf.path);
    EXPECT_NE(pdf.bytes.find("/Font << /F1 4 0 R \n         /F2 6 0 R \n         /F3 8 0 R \n      >>"),
              std::string::npos)
        << pdf.bytes.substr(pdf.bytes.find("/ProcSet"), 100);
    int status = 0;
    const std::string fonts = RunCommand("pdffonts '" + pdf.path.string() + "'", status);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\nLiberationSans +TrueType +WinAnsi +no )"))) << fonts;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(\nLiberationSans,Bold +TrueType +WinAnsi +no )"))) << fonts;
    const std::string text = RunCommand("pdftotext '" + pdf.path.string() + "' -", status);
    EXPECT_NE(text.find("Fallback words"), std::string::npos) << text;
    EXPECT_NE(text.find("Lower-case words"), std::string::npos) << text;
}

// A report cut at the page limit is no report: nothing is written.
TEST(ReportExporterPdf, ReportCutAtThePageLimitIsNotExported)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(
        zb::test::WriteReportTemplate(
            R"(<report><page><table name="T" height="650" rowheight="10" multipage="TRUE"><column name="x"/></table></page>
           <font fontname="A" typeface="Arial" fontsize="10pt"/></report>)")
            .string()));
    // At 65 rows a page (650 / 10), the 100000 rows would need 1539 pages, and BuildPrintPages
    // returns false.
    for (int row = 1; row <= 100000; ++row)
        report.SetVariable("T.x." + std::to_string(row), std::to_string(row));
    EXPECT_FALSE(report.BuildPrintPages());
    const auto target = zb::test::MakeTempDir("cut") / "report.pdf";
    CReportExporterPdf exporter;
    // Export refuses the cut report and does not create the target.
    EXPECT_FALSE(exporter.Export(&report, target.string()));
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A closing font tag without its opening one keeps the run's face and size,
// so its text shows as on paper.
TEST(ReportExporterPdf, StrayClosingFontTagKeepsTheText)
{
    const Exported pdf = ExportTemplate(R"(<report><page width="2100" height="2970">
        <htmltext x="0" y="0" width="1500" height="300" fontname="A">before&lt;/font&gt; after &lt;b&gt;bold&lt;/font&gt;end</htmltext>
      </page><font fontname="A" typeface="Arial" fontsize="10pt"/></report>)");
    ExpectQpdfAccepts(pdf.path);
    int status = 0;
    // All words must come back in order, and no content stream may select a font at size 0.
    const std::string text = RunCommand("pdftotext '" + pdf.path.string() + "' - 2>&1", status);
    EXPECT_NE(text.find("before after boldend"), std::string::npos) << text;
    for (const std::string& content : zb::test::PageContents(pdf.bytes))
        EXPECT_EQ(content.find(" 0.000000 Tf"), std::string::npos) << content;
}

TEST(ReportExporterPdf, FailuresReturnFalseAndLeaveNoFiles)
{
    CReportExporterPdf exporter;
    // A null report fails.
    EXPECT_FALSE(exporter.Export(nullptr, (zb::test::MakeTempDir("x") / "a.pdf").string()));

    CReport report;
    ASSERT_TRUE(
        report.LoadFromFile(zb::test::WriteReportTemplate(
                                R"(<report><page><text x="0" y="0" width="500" height="50" fontname="A">x</text></page>
           <font fontname="A" typeface="ZbFixture-Bold" fontsize="10pt"/></report>)")
                                .string()));
    report.BuildPrintPages();
    const auto tempDir = zb::test::ScratchDir() / "tmp";
    // Counts a folder's entries. A folder that cannot be read counts as empty, since the error
    // leaves an end iterator.
    const auto countFiles = [](const std::filesystem::path& dir) {
        std::error_code ignored;
        return std::distance(std::filesystem::directory_iterator(dir, ignored), std::filesystem::directory_iterator());
    };
    // Entries of the temp and working folders are counted around a failing and a succeeding
    // export; equal counts mean neither export left a file behind.
    const auto before = countFiles(std::filesystem::temp_directory_path());
    const auto cwdBefore = countFiles(std::filesystem::current_path());
    // The folder does not exist, so writing fails and Export returns false.
    EXPECT_FALSE(exporter.Export(&report, "/nonexistent-folder/report.pdf"));
    const auto target = zb::test::MakeTempDir("out") / "report.pdf";
    EXPECT_TRUE(exporter.Export(&report, target.string()));
    EXPECT_EQ(countFiles(std::filesystem::temp_directory_path()), before);
    EXPECT_EQ(countFiles(std::filesystem::current_path()), cwdBefore);
    ExpectQpdfAccepts(target);
    // A new report file has the permissions of the user's umask.
    const mode_t previous = umask(027);
    const auto masked = target.string() + ".masked";
    EXPECT_TRUE(exporter.Export(&report, masked));
    umask(previous);
    EXPECT_EQ(std::filesystem::status(masked).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);

    // A report whose only font has no metrics falls back as printing does.
    CReport fallingBack;
    ASSERT_TRUE(fallingBack.LoadFromFile(
        zb::test::WriteReportTemplate(
            R"(<report><page><text x="0" y="0" width="500" height="50" fontname="A">x</text></page>
           <font fontname="A" typeface="No Such Face" fontsize="10pt"/></report>)")
            .string()));
    fallingBack.BuildPrintPages();
    // A report whose only font lacks metrics still exports, and qpdf accepts the result.
    EXPECT_TRUE(exporter.Export(&fallingBack, target.string() + ".2"));
    ExpectQpdfAccepts(target.string() + ".2");
}
