/*
 * Prints a three-page document with its own orientation per page, through a DeviceContext on a
 * QPdfWriter and on a QPrinter set to PDF output. The resulting file is then checked with external
 * PDF tools run through popen. Both tests share PrintThreePages, which draws the pages, and
 * ExpectThreePagesWithLandscapeBetween, which checks the file. Each test reads the file only after
 * the braces have ended the context and the writer or printer.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

// Returns all of the command's standard output, or an empty string if popen fails. Lines longer
// than the buffer arrive over several fgets calls and are appended in order.
std::string RunCommand(const std::string& command)
{
    std::string output;
    // The unique_ptr deleter runs pclose on every return path, which also waits for the command to
    // finish.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

// The command's output with every run of blanks made one blank.
std::string RunSqueezed(const std::string& command)
{
    std::string squeezed;
    for (const char c : RunCommand(command)) {
        // A blank is kept only when the previous kept character is not a blank, so padded columns
        // match the single-blank strings searched for below.
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ')
            squeezed += c;
    }
    return squeezed;
}

// Three pages, the middle one landscape, each drawn in MM_LOMETRIC as a report page is.
void PrintThreePages(DeviceContext& dc)
{
    // Inside this void helper an ASSERT failure leaves only the helper, not the test. The title
    // passed here is later read back as the PDF Title.
    ASSERT_GT(dc.StartDoc("Zentrobalt"), 0);
    const int orientations[] = {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT};
    for (int page = 0; page < 3; ++page) {
        // The orientation is set before StartPage so that the page being opened takes it.
        ASSERT_TRUE(dc.SetPageOrientation(orientations[page]));
        ASSERT_GT(dc.StartPage(), 0);
        const bool landscape = orientations[page] == DMORIENT_LANDSCAPE;
        // Device caps must describe the current page, so the width exceeds the height only on the
        // landscape page.
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES) > dc.GetDeviceCaps(VERTRES), landscape) << "page " << page + 1;
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetBkMode(TRANSPARENT);
        LogFont font;
        // A positive height is the cell height: 45 units, or 4.5 mm.
        font.height = 45;
        dc.SelectFont(font);
        dc.TextOut(100, -100, "Page " + std::to_string(page + 1));
        if (landscape)
            dc.TextOut(2500, -1000, "FarRight");  // beyond a portrait page's width
        dc.MoveTo(100, -200);
        // The line ends at 180 mm, which fits within every page.
        dc.LineTo(1800, -200);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
}

void ExpectThreePagesWithLandscapeBetween(const std::filesystem::path& pdf)
{
    const std::string file = pdf.string();
    EXPECT_NE(RunCommand("qpdf --check '" + file + "' 2>&1").find("No syntax or stream encoding errors"),
              std::string::npos);
    const std::string info = RunSqueezed("pdfinfo -f 1 -l 3 '" + file + "' 2>&1");
    EXPECT_NE(info.find("Pages: 3\n"), std::string::npos) << info;
    // 595 x 842 points is A4 portrait at 72 points per inch; the landscape page swaps the two
    // numbers.
    EXPECT_NE(info.find("Page 1 size: 595 x 842"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 842 x 595"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 3 size: 595 x 842"), std::string::npos) << info;
    for (int page = 1; page <= 3; ++page) {
        const std::string text = RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                            " '" + file + "' - 2>&1");
        EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
        // The text is checked page by page, so FarRight must be found on page 2 and on no other
        // page.
        EXPECT_EQ(text.find("FarRight") != std::string::npos, page == 2) << text;
    }
}

TEST(DeviceContextPrint, PdfWriterPagesTakeTheirOwnOrientation)
{
    const auto pdf = test::MakeTempDir("print") / "writer.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Margins are set only here; the QPrinter test keeps the printer's default margins.
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        DeviceContext dc(&writer);
        PrintThreePages(dc);
    }
    ExpectThreePagesWithLandscapeBetween(pdf);
    // Only the writer test checks the Title set by StartDoc.
    EXPECT_NE(RunSqueezed("pdfinfo '" + pdf.string() + "'").find("Title: Zentrobalt\n"), std::string::npos);
}

TEST(DeviceContextPrint, PrinterPagesTakeTheirOwnOrientation)
{
    const auto pdf = test::MakeTempDir("print") / "printer.pdf";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        DeviceContext dc(&printer);
        PrintThreePages(dc);
    }
    ExpectThreePagesWithLandscapeBetween(pdf);
}

}  // namespace
}  // namespace zb
