// What each element kind writes into a page's content stream.
#include "PdfExportSupport.h"
#include "PdfTestFonts.h"
#include "pdf/CReportExporterPdf.h"
#include "reports/lib/CReport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> Contents(const std::string& pageXml, const std::map<std::string, std::string>& variables = {})
{
    CReport report;
    const std::string xml = "<report><page width=\"2100\" height=\"2970\">" + pageXml +
        "</page><font fontname=\"Body\" typeface=\"Arial\" fontsize=\"10pt\"/>"
        "<font fontname=\"Pt\" typeface=\"Arial\" fontsize=\"254\"/></report>";
    EXPECT_TRUE(report.LoadFromFile(zb::test::WriteReportTemplate(xml).string())) << report.GetLoadError();
    for (const auto& [name, value] : variables)
        report.SetVariable(name, value);
    report.BuildPrintPages();
    CReportExporterPdf exporter;
    const auto path = zb::test::MakeTempDir("pdf") / "c.pdf";
    EXPECT_TRUE(exporter.Export(&report, path.string()));
    int status = 0;
    const std::string check = zb::test::RunCommand("qpdf --check '" + path.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    return zb::test::PageContents(exporter.GetOutput());
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(PdfContent, GraphicsStateIsWrittenOnlyWhenItChanges)
{
    const std::string page = Contents(R"(
        <line x="0" y="0" x2="100" y2="0" penwidth="254" color="#000000"/>
        <line x="0" y="10" x2="100" y2="10" penwidth="254" color="#ff0000"/>
        <line x="0" y="20" x2="100" y2="20" penwidth="254" color="#ff0000"/>
        <rectangle x="0" y="30" width="100" height="50" borderwidth="254" bordercolor="#ff0000" fillcolor="TRANSPARENT"/>
        <rectangle x="0" y="90" width="100" height="50" borderwidth="127" bordercolor="#808080" fillcolor="#0000ff"/>)")
        [0];
    // A black line at the top of the page writes neither colour nor the width
    // a page starts with; red is written once for three elements.
    EXPECT_TRUE(page.starts_with("72.000000 w\n0.000000 841.890000 m\n28.346000 841.890000 l\nS\n")) << page;
    EXPECT_EQ(Count(page, "1.000000 0.000000 0.000000 RG\n"), 1u) << page;
    // The rectangle repeats its width, changed or not.
    EXPECT_NE(page.find("S\n72.000000 w\n0.000000 819.213000 28.346000 14.173000 re\nS\n"), std::string::npos) << page;
    EXPECT_NE(page.find("0.502000 G\n36.000000 w\n36.000000 w\n0.000000 0.000000 1.000000 rg\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("0.000000 802.205000 28.346000 14.173000 re\nB\n"), std::string::npos) << page;
}

TEST(PdfContent, TextIsMeasuredBeforeEscaping)
{
    // Ten parentheses and a blank fit 40 points unescaped (36.1 pt) but not
    // with a backslash each.
    const std::vector<std::string> pages = Contents(R"(
        <text x="0" y="0" width="142" height="100" fontname="Body" multiline="TRUE">((((( (((((</text>
        <text x="0" y="100" width="600" height="100" fontname="Body" align="RIGHT">a\\c</text>
        <text x="0" y="400" width="600" height="100" fontname="Body">$EMPTY</text>
        <text x="100" y="500" width="600" height="100" fontname="Pt" angle="900">up</text>)",
                                                    {{"EMPTY", ""}});
    const std::string& page = pages[0];
    // The first baseline lies the font's cell ascent (32 units at 10 pt) below the top.
    EXPECT_NE(page.find("BT\n0.000000 832.819000 Td\n(\\(\\(\\(\\(\\( \\(\\(\\(\\(\\()'\nET\nQ\n"), std::string::npos)
        << page;
    // 10 pt is printed as an em of 35 units (9.921 pt). Right-aligned: box
    // 170.079 pt, "a\c" 13.225 pt wide (15.98 with the escape).
    EXPECT_NE(page.find("BT\n156.854000 804.472000 Td\n(a\\\\c)'\n"), std::string::npos) << page;
    // A text that expands to nothing writes nothing at all.
    EXPECT_EQ(Count(page, "W n\n"), 3u) << page;
    // A size in template units is the cell's height: 254 units give an em of
    // 254 / 1.117 units (64.458 pt) and a cell ascent of 206 units.
    // Turned by 90 degrees: the matrix, then the ascent down the line.
    EXPECT_NE(page.find("/F1 64.458000 Tf\nBT\n0.000000 1.000000 -1.000000 0.000000 28.346000 700.157000 Tm\n"
                        "0.000000 -58.394000 Td\n(up)'\n"),
              std::string::npos)
        << page;
}

TEST(PdfContent, MultilineTextBreaksAtTheLastBlankThatFits)
{
    const std::string page = Contents(R"(
        <text x="0" y="0" width="300" height="300" fontname="Body" multiline="TRUE">alpha beta gamma delta epsilon\n\nzeta</text>)")
        [0];
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);)
        if (line.ends_with(")'"))
            lines.push_back(line);
    // "alpha beta gamma" is 82.8 pt wide, the box 85.04 pt.
    EXPECT_EQ(lines, (std::vector<std::string>{"(alpha beta gamma)'", "(delta epsilon)'", "()'", "(zeta)'"}));
    // Lines one cell (39 units at 10 pt) apart.
    EXPECT_NE(page.find("0.000000 799.654000 Td\n(zeta)'"), std::string::npos) << page;
}

TEST(PdfContent, TableRowsPerPageAndCellVariables)
{
    for (const char* height : {"300", "320"}) {
        std::map<std::string, std::string> variables;
        for (int row = 1; row <= 8; ++row)
            variables["T.a." + std::to_string(row)] = "v" + std::to_string(row);
        const std::string page =
            Contents(std::string(R"(<table x="0" y="0" width="500" height=")") + height + R"(" rowheight="50" name="T">
            <column width="500" name="a" borderthickness="1;0;0;0"><text x="0" y="0" width="0" height="0" fontname="Body">$COLUMN_VARIABLE</text></column>
            <column width="100" name="b" borderthickness="2;2;2;2"><text x="0" y="0" width="0" height="0" fontname="Body"></text></column>
            </table>)",
                     variables)[0];
        for (int row = 1; row <= 6; ++row)
            EXPECT_NE(page.find("(v" + std::to_string(row) + ")'"), std::string::npos) << row;
        EXPECT_EQ(page.find("(v7)'"), std::string::npos);
        // Only the top border of column a; column b's empty cells get none.
        EXPECT_EQ(Count(page, "\nS\n"), 6u) << page;
    }
}

TEST(PdfContent, MultipageTableContinuesTheRowNumbers)
{
    std::map<std::string, std::string> variables;
    for (int row = 1; row <= 7; ++row)
        variables["a." + std::to_string(row)] = "v" + std::to_string(row);
    const std::vector<std::string> pages =
        Contents(R"(<table x="0" y="0" width="500" height="150" rowheight="50" multipage="TRUE">
        <column width="500" name="a"><text x="0" y="0" width="0" height="0" fontname="Body">$COLUMN_VARIABLE</text></column>
        </table>)",
                 variables);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[1].find("(v4)'"), std::string::npos) << pages[1];
    EXPECT_NE(pages[1].find("(v6)'"), std::string::npos) << pages[1];
    EXPECT_EQ(pages[1].find("(v3)'"), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find("(v7)'"), std::string::npos) << pages[2];
}

// A run's face without metrics is drawn in the face printing takes for it.
TEST(PdfContent, HtmlRunsOfAFaceWithoutMetricsFallBack)
{
    const std::string page = Contents(
        R"(<htmltext x="0" y="0" width="1000" height="300" fontname="Body">Shown &lt;font face='No Such Face'&gt;fallen back&lt;/font&gt; &lt;b&gt;&lt;font color='#ff0000'&gt;red&lt;/font&gt;&lt;/b&gt;</htmltext>)")
        [0];
    EXPECT_NE(page.find("(Shown "), std::string::npos) << page;
    EXPECT_NE(page.find("/F2 9.921000 Tf\nBT\n33.165000 832.819000 Td\n(fallen)'"), std::string::npos) << page;
    // The faces of the runs join the font table: bold Arial is there.
    // 10 pt is 35 units (9.921 pt); the baseline lies the cell's ascent below the top.
    EXPECT_NE(page.find("/F3 9.921000 Tf\nBT\n83.622000 832.819000 Td\n(red)'"), std::string::npos) << page;
    EXPECT_NE(page.find("1.000000 0.000000 0.000000 rg\n"), std::string::npos) << page;
    EXPECT_EQ(Count(page, "BT\n"), Count(page, " Tf\n"));
}
