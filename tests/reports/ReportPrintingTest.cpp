/*
 * Prints a three-page template, with a landscape page in the middle, through a print service that
 * writes a PDF, then checks the file with external PDF tools read through a pipe. PdfPrintService
 * stands in for the printer choice: each test fixes whether a printer is already known and whether
 * the dialog is confirmed, and the service counts every dialog shown. Squeezed collapses the blank
 * padding in tool output so fixed strings can be searched. SetUp loads the template anew for each
 * test and gives it its own scratch PDF path.
 */
#include "ReportTestApplication.h"
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"
#include "reports/lib/ReportPrintService.h"

#include "platform/gdi/DeviceContext.h"
#include "support/TestEnvironment.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A printer that writes a PDF file, and a dialog answered by the test.
class PdfPrintService : public ReportPrintService {
public:
    PdfPrintService(const std::string& path, bool hasPrinter, bool confirm)
        : m_hasPrinter(hasPrinter), m_confirm(confirm)
    {
        // The output is A4, so page sizes read back in PDF points are 595 x 842 upright and 842 x
        // 595 for the landscape page.
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(QString::fromStdString(path));
        m_printer.setPageSize(QPageSize(QPageSize::A4));
    }

    QPrinter& Printer() override { return m_printer; }
    bool HasPrinter() const override { return m_hasPrinter; }
    // Stands for the print dialog: each call is counted and answers with the fixed choice, so
    // tests can check both whether a dialog appeared and what followed from it.
    bool ChoosePrinter() override
    {
        ++dialogs;
        return m_confirm;
    }

    int dialogs = 0;

private:
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_hasPrinter;
    bool m_confirm;
};

std::string RunCommand(const std::string& command)
{
    std::string output;
    // pclose is the deleter, so the pipe is closed on every return path; if popen fails the output
    // stays empty and the later searches in it fail.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return output;
    }
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0 and appends only the bytes actually read, so a short last chunk
    // adds nothing left over from the previous one.
    while (const std::size_t got = fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.append(buffer.data(), got);
    }
    return output;
}

// The text with every run of blanks made one blank.
std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (const char c : text) {
        // Appends any character except a blank that follows a blank, so "Pages:          3"
        // becomes "Pages: 3"; tabs and newlines are kept as they are.
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') {
            squeezed += c;
        }
    }
    return squeezed;
}

// The second page swaps width and height and asks for landscape; $NAME on the first page is filled
// from the variable set in SetUp.
const char* const kThreePages = R"(<report>
  <page width="2100" height="2970" leftborder="250" topborder="150">
    <text x="0" y="0" width="1500" height="100" fontname="Std">First page $NAME</text>
  </page>
  <page width="2970" height="2100" orientation="LANDSCAPE" leftborder="250" topborder="150">
    <text x="0" y="0" width="2400" height="100" fontname="Std">Second page, landscape</text>
  </page>
  <page width="2100" height="2970" leftborder="250" topborder="150">
    <text x="0" y="0" width="1500" height="100" fontname="Std">Third page</text>
  </page>
  <font fontname="Std" typeface="Arial" fontsize="11pt"/>
</report>)";

class ReportPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts and the printer need the GUI application, so it exists before the template is
        // loaded.
        zb::test::RequireGuiApplication();
        ASSERT_TRUE(m_report.LoadFromFile(zb::test::WriteTemplateFile(kThreePages)));
        m_report.SetVariable("NAME", "Zentrobalt");
        m_pdf = (zb::test::MakeTempDir("print") / "printed.pdf").string();
    }

    CReport m_report;
    std::string m_pdf;
};

TEST_F(ReportPrintingTest, KnownPrinterPrintsEveryPageInItsOrientation)
{
    PdfPrintService service(m_pdf, true, false);
    // A known printer with no dialog asked for prints at once: no dialog is shown, even though
    // this service would cancel one.
    ASSERT_TRUE(m_report.Print("Zentrobalt", false, true, service));
    EXPECT_EQ(service.dialogs, 0);
    // Setting ZB_SAVE_IMAGES to a folder keeps a copy of the PDF there, replacing any earlier
    // copy.
    if (const char* folder = std::getenv("ZB_SAVE_IMAGES")) {  // kept for a look
        std::filesystem::copy_file(m_pdf, std::filesystem::path(folder) / "printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Error output is joined to standard output so a tool's own complaint appears in the failure
    // message.
    const std::string check = RunCommand("qpdf --check '" + m_pdf + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    // The -f 1 -l 3 options make pdfinfo list the size of each of the three pages.
    const std::string info = Squeezed(RunCommand("pdfinfo -f 1 -l 3 '" + m_pdf + "' 2>&1"));
    EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 595 x 842"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 842 x 595"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 3 size: 595 x 842"), std::string::npos) << info;

    const std::string text = RunCommand("pdftotext '" + m_pdf + "' - 2>&1");
    const std::size_t first = text.find("First page Zentrobalt");
    const std::size_t second = text.find("Second page, landscape");
    const std::size_t third = text.find("Third page");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    // Rising offsets in the extracted text show the pages came out in template order.
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

TEST_F(ReportPrintingTest, DialogDecides)
{
    {
        PdfPrintService service(m_pdf, false, false);  // no printer, dialog cancelled
        EXPECT_FALSE(m_report.Print("Zentrobalt", false, true, service));
        EXPECT_EQ(service.dialogs, 1);
        // A cancelled dialog ends the job before anything is written.
        EXPECT_FALSE(std::filesystem::exists(m_pdf));
    }
    {
        PdfPrintService service(m_pdf, true, false);  // asked for, cancelled
        // A second argument of true shows the dialog even when a printer is already known.
        EXPECT_FALSE(m_report.Print("Zentrobalt", true, true, service));
        EXPECT_EQ(service.dialogs, 1);
        EXPECT_FALSE(std::filesystem::exists(m_pdf));
    }
    {
        PdfPrintService service(m_pdf, false, true);  // confirmed
        EXPECT_TRUE(m_report.Print("Zentrobalt", false, true, service));
        EXPECT_EQ(service.dialogs, 1);
        // Only the confirmed case writes the file; the cancelled cases before it left nothing for
        // this check to find.
        EXPECT_TRUE(std::filesystem::exists(m_pdf));
    }
}

TEST_F(ReportPrintingTest, NothingToPrintAsksNothing)
{
    PdfPrintService service(m_pdf, true, true);
    // With the third argument false and no BuildPrintPages call there are no print pages, so Print
    // returns false before it asks for a printer.
    EXPECT_FALSE(m_report.Print("Zentrobalt", true, false, service));  // pages not built
    EXPECT_EQ(service.dialogs, 0);
}

// A table longer than the page limit allows is not printed in part.
TEST_F(ReportPrintingTest, ReportCutAtThePageLimitPrintsNothing)
{
    // The new template replaces the three pages from SetUp; at 650 / 10 = 65 rows per page, 100000
    // rows need ceil(100000 / 65) = 1539 print pages.
    ASSERT_TRUE(m_report.LoadFromFile(zb::test::WriteTemplateFile(
        R"(<report><page><table name="T" height="650" rowheight="10" multipage="TRUE"><column name="x"/></table></page></report>)")));
    for (int row = 1; row <= 100000; ++row) {
        m_report.SetVariable("T.x." + std::to_string(row), std::to_string(row));
    }
    PdfPrintService service(m_pdf, true, true);
    // The service would confirm, so the false result and the missing file come from the cut build,
    // not from a dialog.
    EXPECT_FALSE(m_report.Print("Zentrobalt", false, true, service));
    EXPECT_FALSE(m_report.ArePrintPagesComplete());
    EXPECT_FALSE(std::filesystem::exists(m_pdf));
}

TEST_F(ReportPrintingTest, PageRangeOfAPrintJob)
{
    // PrintPages draws the built print pages on a device context over the printer, with no print
    // service or dialog involved.
    m_report.BuildPrintPages();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_pdf));
    zb::DeviceContext dc(&printer);
    // Printing pages 2 to 9 of a three-page report is clamped to pages 2 and 3.
    const ReportPrintRange range{1, 9, 2, 9};
    ASSERT_TRUE(m_report.PrintPages("Zentrobalt", &dc, &range));
    // A missing range or device context fails the call; the checks below show these calls added
    // nothing to the two pages already printed.
    EXPECT_FALSE(m_report.PrintPages("Zentrobalt", &dc, nullptr));
    EXPECT_FALSE(m_report.PrintPages("Zentrobalt", nullptr, &range));

    const std::string text = RunCommand("pdftotext '" + m_pdf + "' - 2>&1");
    EXPECT_EQ(text.find("First page"), std::string::npos) << text;
    EXPECT_NE(text.find("Third page"), std::string::npos) << text;
    EXPECT_NE(Squeezed(RunCommand("pdfinfo '" + m_pdf + "'")).find("Pages: 2\n"), std::string::npos);
}

}  // namespace
