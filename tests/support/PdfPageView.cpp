#include "support/PdfPageView.h"

#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>

namespace zb::test {

namespace fs = std::filesystem;

namespace {

// The page drawn at this resolution, and the darkness that counts as ink.
constexpr double kDotsPerInch = 150.0;
constexpr int kInk = 160;

std::string XmlText(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    return text;
}

// The page without clips: every clip path of the uncompressed content is
// ended without clipping ("W n" becomes "n").
fs::path WithoutClips(const fs::path& pdf, const fs::path& folder)
{
    const fs::path qdf = folder / "page.qdf";
    RunCommand({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), qdf.string()});
    std::string content = ReadWholeFile(qdf);
    content = std::regex_replace(content, std::regex(R"((\s)W\*?(\s+)n(\s))"), "$1$2n$3");
    const fs::path edited = folder / "edited.qdf";
    std::ofstream(edited, std::ios::binary) << content;
    const fs::path fixed = folder / "unclipped.pdf";
    std::ofstream(fixed, std::ios::binary) << RunCommand({"fix-qdf", edited.string()}).output;
    return fixed;
}

QImage DrawnPage(const fs::path& pdf, int page, const fs::path& prefix)
{
    const std::string number = std::to_string(page);
    RunCommand({"pdftoppm", "-r", std::to_string(static_cast<int>(kDotsPerInch)), "-gray", "-f", number, "-l", number,
                "-singlefile", pdf.string(), prefix.string()});
    return QImage(QString::fromStdString(prefix.string() + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int Pixel(double points)
{
    return static_cast<int>(points * kDotsPerInch / 72.0);
}

// The ink in the word's box, one pixel more on every side.
int InkIn(const QImage& image, const PdfWord& word)
{
    int ink = 0;
    const int top = std::max(0, Pixel(word.yMin) - 1), bottom = std::min(image.height() - 1, Pixel(word.yMax) + 1);
    const int left = std::max(0, Pixel(word.xMin) - 1), right = std::min(image.width() - 1, Pixel(word.xMax) + 1);
    for (int y = top; y <= bottom; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = left; x <= right; ++x)
            ink += line[x] < kInk ? 1 : 0;
    }
    return ink;
}

bool Overlap(const PdfWord& a, const PdfWord& b)
{
    constexpr double kTouch = 0.3;  // points: neighbours may touch
    return OnOneLine(a, b) && std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kTouch;
}

int PageCount(const fs::path& pdf)
{
    std::smatch pages;
    const std::string info = RunCommand({"pdfinfo", pdf.string()}).output;
    return std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(pages[1]) : 0;
}

}  // namespace

bool OnOneLine(const PdfWord& a, const PdfWord& b)
{
    const double shared = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    return shared > 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin);
}

std::vector<PdfWord> PdfPageWords(const fs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    const std::string xhtml = RunCommand({"pdftotext", "-bbox", "-f", number, "-l", number, pdf.string(), "-"}).output;
    static const std::regex word(
        R"rx(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)rx");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({XmlText(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
}

std::vector<std::string> WordsNotShownWhole(const fs::path& pdf)
{
    const fs::path folder = MakeTempDir("pdfpage");
    const fs::path unclipped = WithoutClips(pdf, folder);
    std::vector<std::string> faults;
    const int pages = PageCount(pdf);
    if (pages < 1)
        faults.push_back("no page");
    for (int page = 1; page <= pages; ++page) {
        const std::string where = "page " + std::to_string(page) + ": ";
        const QImage shown = DrawnPage(pdf, page, folder / "shown");
        const QImage whole = DrawnPage(unclipped, page, folder / "whole");
        const std::vector<PdfWord> words = PdfPageWords(pdf, page);
        if (shown.isNull() || whole.isNull() || words.empty())
            faults.push_back(where + "not drawn or without words");
        for (size_t i = 0; i < words.size() && !shown.isNull() && !whole.isNull(); ++i) {
            const PdfWord& word = words[i];
            const int shownInk = InkIn(shown, word), wholeInk = InkIn(whole, word);
            // Anti-aliasing at a box's edge may take a pixel or two.
            if (shownInk + 2 + wholeInk / 100 < wholeInk)
                faults.push_back(where + word.text + ": cut (" + std::to_string(shownInk) + " of " +
                                 std::to_string(wholeInk) + " ink pixels)");
            for (size_t j = i + 1; j < words.size(); ++j)
                if (Overlap(word, words[j]))
                    faults.push_back(where + word.text + ": runs into " + words[j].text);
        }
    }
    return faults;
}

}  // namespace zb::test
