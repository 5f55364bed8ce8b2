/*
 * Finds words that a PDF does not show whole by comparing two drawings of it. qpdf rewrites the
 * file with its content streams uncompressed, and BlankClips takes every clip operator out of that
 * copy. pdftoppm then draws both the original and the copy in gray. Word boxes from pdftotext
 * -bbox, split by page in WordsOfPages, decide where ink is counted. A word with clearly less ink
 * in the original than in the unclipped copy was cut, and words on one line whose boxes overlap
 * run into each other.
 */
#include "support/PdfPageView.h"

#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <regex>

namespace zb::test {

namespace fs = std::filesystem;

namespace {

// The page drawn at this resolution, and the darkness that counts as ink.
constexpr double kDotsPerInch = 150.0;
// Gray levels below 160 of 255 count as ink: 0 is black, 255 white.
constexpr int kInk = 160;

std::string XmlText(std::string text)
{
    // &amp; comes last so that an escaped entity stays one: "&amp;lt;" turns into "&lt;", not "<".
    // Each search resumes past the single character put in.
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), character);
    return text;
}

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Ends every clip path without clipping: "W n" and "W* n" become "n", the
// operator blanked in place so that every offset of the file stays right.
void BlankClips(std::string& content)
{
    // The search starts at 1 so that content[at - 1] exists. A match needs a blank before W, at
    // least one blank after W or W*, then n followed by a blank. In "re W n" the W becomes a
    // space, giving "re   n" of the same length.
    for (std::size_t at = content.find('W', 1); at != std::string::npos; at = content.find('W', at + 1)) {
        std::size_t end = at + 1;
        if (end < content.size() && content[end] == '*')
            ++end;
        std::size_t next = end;
        while (next < content.size() && IsBlank(content[next]))
            ++next;
        if (IsBlank(content[at - 1]) && next > end && next + 1 < content.size() && content[next] == 'n' &&
            IsBlank(content[next + 1]))
            content.replace(at, end - at, end - at, ' ');
    }
}

// The PDF without clips, its content uncompressed.
fs::path WithoutClips(const fs::path& pdf, const fs::path& folder)
{
    const fs::path qdf = folder / "unclipped.pdf";
    // --qdf leaves the streams uncompressed, so their operators can be found as text. Disabling
    // object streams keeps every object outside a compressed stream.
    RunCommand({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), qdf.string()});
    std::string content = ReadWholeFile(qdf);
    BlankClips(content);
    // Written back in binary, so the file keeps its exact length and every byte offset in it still
    // holds.
    std::ofstream(qdf, std::ios::binary) << content;
    return qdf;
}

// Every page drawn, in one run of pdftoppm.
std::vector<QImage> DrawnPages(const fs::path& pdf, int pages, const fs::path& prefix)
{
    RunCommand(
        {"pdftoppm", "-r", std::to_string(static_cast<int>(kDotsPerInch)), "-gray", pdf.string(), prefix.string()});
    // pdftoppm numbers its files with as many digits as the last page has.
    const std::size_t digits = std::to_string(pages).size();
    std::vector<QImage> images;
    for (int page = 1; page <= pages; ++page) {
        std::string number = std::to_string(page);
        // With 12 pages, page 3 is read from "-03.pgm". A missing file loads as a null image,
        // which the caller checks.
        number.insert(0, digits - number.size(), '0');
        images.push_back(QImage(QString::fromStdString(prefix.string() + "-" + number + ".pgm"))
                             .convertToFormat(QImage::Format_Grayscale8));
    }
    return images;
}

int Pixel(double points)
{
    // Points are 1/72 inch: 72 points give 150 pixels, and 36.5 points give 76 after truncation.
    return static_cast<int>(points * kDotsPerInch / 72.0);
}

// The ink in the word's box, one pixel more on every side.
int InkIn(const QImage& image, const PdfWord& word)
{
    int ink = 0;
    // The box is grown by a pixel and clamped to the image, so a box lying partly off the page
    // counts only what lies on it.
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
    // For example, a.xMax 100 and b.xMin 99.8 share 0.2 points, so the two words only touch.
    return OnOneLine(a, b) && std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kTouch;
}

// The words of the pages that pdftotext -bbox wrote, page by page.
std::vector<std::vector<PdfWord>> WordsOfPages(const std::string& xhtml)
{
    static const std::regex word(
        R"rx(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)rx");
    std::vector<std::vector<PdfWord>> pages;
    // Each page's segment runs to the next "<page " or to the end. A page with no words still adds
    // an empty entry, so the index is the page number minus one. Text before the first page is
    // skipped.
    for (std::size_t at = xhtml.find("<page "); at != std::string::npos;) {
        const std::size_t next = xhtml.find("<page ", at + 1);
        const auto begin = xhtml.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end = next == std::string::npos ? xhtml.end() : xhtml.begin() + static_cast<std::ptrdiff_t>(next);
        std::vector<PdfWord>& words = pages.emplace_back();
        for (auto it = std::sregex_iterator(begin, end, word); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            // Groups 1 to 4 fill xMin, yMin, xMax and yMax in the struct's order, and the text is
            // unescaped.
            words.push_back({XmlText(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
        at = next;
    }
    return pages;
}

}  // namespace

bool OnOneLine(const PdfWord& a, const PdfWord& b)
{
    // Compares the shared height with half the shorter height: boxes from 10 to 20 and from 14 to
    // 30 share 6, which is more than 5, so they are on one line.
    const double shared = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    return shared > 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin);
}

std::vector<PdfWord> PdfPageWords(const fs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    const std::vector<std::vector<PdfWord>> pages =
        WordsOfPages(RunCommand({"pdftotext", "-bbox", "-f", number, "-l", number, pdf.string(), "-"}).output);
    // With -f and -l naming the same page, the first segment is that page; a page past the end
    // gives no words.
    return pages.empty() ? std::vector<PdfWord>() : pages.front();
}

std::vector<std::string> WordsNotShownWhole(const fs::path& pdf)
{
    const fs::path folder = MakeTempDir("pdfpage");
    const fs::path unclipped = WithoutClips(pdf, folder);
    std::vector<std::string> faults;
    const std::vector<std::vector<PdfWord>> wordsOfPages =
        WordsOfPages(RunCommand({"pdftotext", "-bbox", pdf.string(), "-"}).output);
    const int pages = static_cast<int>(wordsOfPages.size());
    // With no pages the loop below does not run, so "no page" is the only fault.
    if (pages < 1)
        faults.push_back("no page");
    // Both drawings use the page count and word boxes that pdftotext found in the original file.
    const std::vector<QImage> shownPages = DrawnPages(pdf, pages, folder / "shown");
    const std::vector<QImage> wholePages = DrawnPages(unclipped, pages, folder / "whole");
    for (int page = 1; page <= pages; ++page) {
        const std::string where = "page " + std::to_string(page) + ": ";
        const QImage& shown = shownPages[page - 1];
        const QImage& whole = wholePages[page - 1];
        const std::vector<PdfWord>& words = wordsOfPages[page - 1];
        if (shown.isNull() || whole.isNull() || words.empty())
            faults.push_back(where + "not drawn or without words");
        // The loop stops at once when either drawing is null, so ink is never counted in a missing
        // image.
        for (size_t i = 0; i < words.size() && !shown.isNull() && !whole.isNull(); ++i) {
            const PdfWord& word = words[i];
            // The tolerance grows with the word. At 500 ink pixels in the whole drawing, the shown
            // one may lack up to 7 (2 plus 500/100) before the word counts as cut.
            const int shownInk = InkIn(shown, word), wholeInk = InkIn(whole, word);
            // Anti-aliasing at a box's edge may take a pixel or two.
            if (shownInk + 2 + wholeInk / 100 < wholeInk)
                faults.push_back(where + word.text + ": cut (" + std::to_string(shownInk) + " of " +
                                 std::to_string(wholeInk) + " ink pixels)");
            // Each pair is checked once and reported under the earlier word.
            for (size_t j = i + 1; j < words.size(); ++j)
                if (Overlap(word, words[j]))
                    faults.push_back(where + word.text + ": runs into " + words[j].text);
        }
    }
    return faults;
}

}  // namespace zb::test
