// A small document compared byte for byte with the committed file. After an
// intended change of the output, rewrite it with ZB_UPDATE_GOLDEN=1 and look
// at the difference before committing.
#include "PdfExportSupport.h"
#include "pdf/CReportExporterPdf.h"
#include "reports/lib/CReport.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

TEST(PdfGolden, SmallDocumentIsByteForByteTheSame)
{
    CReport report;
    // One of each element kind on a page with borders, using the generated logo.png, a two-row
    // table, and HTML text with non-ASCII characters.
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteReportTemplate(R"(<report>
      <page width="2100" height="2970" leftborder="100" topborder="100">
        <line x="0" y="0" x2="1000" y2="0" penwidth="5" color="#336699"/>
        <rectangle x="0" y="50" width="400" height="100" borderwidth="2" bordercolor="#000000" fillcolor="#eeeeee"/>
        <text x="0" y="200" width="1000" height="60" fontname="Body" align="CENTER">Centred (1)</text>
        <text x="0" y="300" width="1000" height="60" fontname="Body" align="RIGHT" color="#cc0000">Right 2 \ 3</text>
        <picture x="1200" y="50" width="305" height="235" filename="logo.png"/>
        <table x="0" y="400" width="1000" height="100" rowheight="50" name="T">
          <column width="500" name="a"><text x="0" y="0" width="0" height="0" fontname="Body">$COLUMN_VARIABLE</text></column>
        </table>
        <htmltext x="0" y="550" width="1000" height="200" fontname="Body">One &lt;b&gt;bold&lt;/b&gt; word&lt;br&gt;&lt;p align='center'&gt;Größe m³/h&lt;/p&gt;</htmltext>
      </page>
      <font fontname="Body" typeface="Arial" fontsize="10pt"/>
    </report>)")
                                        .string()));
    // Variables named table.column.row fill the cells of column a in table T.
    report.SetVariable("T.a.1", "first");
    report.SetVariable("T.a.2", "second");
    report.BuildPrintPages();
    CReportExporterPdf exporter;
    // The fixed clock keeps the creation date, and with it every byte of the file, the same on
    // each run.
    exporter.SetClock(zb::test::FixedTime);
    const auto path = zb::test::MakeTempDir("golden") / "small.pdf";
    ASSERT_TRUE(exporter.Export(&report, path.string()));
    int status = 0;
    // qpdf must exit with 0 and print no warning; RunCommand merges its standard error into the
    // searched text.
    EXPECT_EQ(zb::test::RunCommand("qpdf --check '" + path.string() + "'", status).find("WARNING"), std::string::npos);
    EXPECT_EQ(status, 0);

    const auto golden = zb::test::SourceDir() / "tests" / "pdf" / "golden" / "small.pdf";
    // With ZB_UPDATE_GOLDEN set, the new file replaces the committed one before the comparison, so
    // the comparison then passes and only the changed committed file shows what moved.
    if (std::getenv("ZB_UPDATE_GOLDEN"))
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
    // The committed file is compared with the exporter's in-memory output.
    EXPECT_TRUE(zb::test::ReadWholeFile(golden) == exporter.GetOutput()) << "differs from " << golden;
}
