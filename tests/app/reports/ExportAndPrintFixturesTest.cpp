// Small templates, each showing one way the exported PDF and the printed
// page once parted, written both ways and read back with pdftotext.
#include "ReportFixtures.h"

#include "pdf/CReportExporterPdf.h"
#include "reports/lib/CReport.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace zb::test;
namespace fs = std::filesystem;

namespace {

// One template case, pushed through both the export and the print path; page is wrapped in a
// report element together with an Arial 11pt font named Body, which every fixture's fontname
// refers to.
struct Fixture {
    const char* name;
    const char* page;  // the page element, fonts added
    std::map<std::string, std::string> variables;
    // Compared whole with each output's text; in the empty-page case it is split on newlines
    // instead and each line is looked for on its own.
    std::string text;  // what pdftotext -layout reads in both outputs, blanks squeezed
    // A page without height has no area in the PDF: its lines are looked
    // for in the page's content instead.
    bool exportedPageIsEmpty = false;
};

// pdftotext writes to standard output because of "-", so no text file is left behind; squeezing
// blanks keeps layout spacing from making the two outputs differ.
std::string TextOf(const fs::path& pdf)
{
    return SqueezedBlanks(RunCommand({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"}).output);
}

}  // namespace

TEST(ExportAndPrintFixturesTest, BothOutputsShowTheSameText)
{
    // In the table fixture the height of 20 is less than one 60-high row, yet all three rows must
    // appear. In the backslash fixture the template's literal \n becomes a line break, while the
    // value C:\new\temp keeps its backslashes.
    const Fixture fixtures[] = {
        {"paragraph after a closing tag",
         R"(<page width="2100" height="2970"><htmltext x="100" y="100" width="1500" height="400" fontname="Body">&lt;b&gt;Title&lt;/b&gt;&lt;p&gt;Paragraph text&lt;/p&gt;</htmltext></page>)",
         {},
         "Title\nParagraph text\n"},
        {"multipage table lower than one row",
         R"(<page width="2100" height="2970"><table x="100" y="100" width="600" height="20" rowheight="60" multipage="TRUE" name="T"><column name="a" width="600" borderthickness="0;0;0;0"><text fontname="Body">$COLUMN_VARIABLE</text></column></table></page>)",
         {{"T.a.1", "first"}, {"T.a.2", "second"}, {"T.a.3", "third"}},
         "first\nsecond\nthird\n"},
        {"page without a height",
         R"(<page width="2100"><table x="100" y="100" width="600" height="200" rowheight="60" name="T"><column name="a" width="600" borderthickness="0;0;0;0"><text fontname="Body">$COLUMN_VARIABLE</text></column></table></page>)",
         {{"T.a.1", "first"}, {"T.a.2", "second"}},
         "first\nsecond\n",
         true},
        {"user text with backslashes",
         R"(<page width="2100" height="2970"><text x="100" y="100" width="1500" height="200" fontname="Body">Folder: $FOLDER\nnext line</text></page>)",
         {{"FOLDER", "C:\\new\\temp"}},
         "Folder: C:\\new\\temp\nnext line\n"},
    };
    // Every fixture reuses one folder, so template.xml, exported.pdf and printed.pdf are
    // overwritten on each pass.
    const fs::path folder = MakeTempDir("fixtures");
    for (const Fixture& fixture : fixtures) {
        const fs::path templatePath = folder / "template.xml";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFromFile reads it.
        std::ofstream(templatePath) << "<report>" << fixture.page
                                    << "<font fontname=\"Body\" typeface=\"Arial\" fontsize=\"11pt\"/></report>";
        CReport report;
        // A failed load ends the whole test, so the fixtures after it are not run.
        ASSERT_TRUE(report.LoadFromFile(templatePath.string())) << fixture.name << ": " << report.GetLoadError();
        for (const auto& [name, value] : fixture.variables)
            report.SetVariable(name, value);
        // Variables are set first so that the built pages already hold their values before either
        // output is made.
        report.BuildPrintPages();

        const fs::path exported = folder / "exported.pdf";
        CReportExporterPdf exporter;
        ASSERT_TRUE(exporter.Export(&report, exported.string())) << fixture.name;
        EXPECT_EQ(RunCommand({"qpdf", "--check", exported.string()}).exitCode, 0) << fixture.name;
        PdfFilePrintService printer(folder / "printed.pdf");
        ASSERT_TRUE(report.Print(fixture.name, false, false, printer)) << fixture.name;

        // pdftotext reads nothing from a page with no area, so the raw page content is searched
        // instead.
        if (fixture.exportedPageIsEmpty) {
            // --qdf with object streams disabled gives uncompressed content streams, where the
            // text-showing operands stay readable.
            const std::string content =
                RunCommand({"qpdf", "--qdf", "--object-streams=disable", exported.string(), "-"}).output;
            std::istringstream lines(fixture.text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_NE(content.find("(" + line + ")'"), std::string::npos) << fixture.name << ": " << line;
        } else {
            EXPECT_EQ(TextOf(exported), fixture.text) << fixture.name << ", exported";
        }
        // The printed file is always checked with pdftotext, even when the exported page is empty.
        EXPECT_EQ(TextOf(folder / "printed.pdf"), fixture.text) << fixture.name << ", printed";
    }
}
