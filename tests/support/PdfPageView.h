#pragma once
// A PDF page as its reader sees it, through poppler: the words with their
// boxes (pdftotext -bbox) and the page drawn (pdftoppm). A text that its
// box cuts is still whole in the text layer, so only the drawn page tells.
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

// A word and its box in points, y downward.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Whether the words share more than half the height of the lower one.
bool OnOneLine(const PdfWord& a, const PdfWord& b);

// The words of the page (1-based) in reading order.
std::vector<PdfWord> PdfPageWords(const std::filesystem::path& pdf, int page);

// The words of every page that are not shown whole: drawn with less ink
// than the same page drawn with every clip of its content taken away (a box
// cut them), or running into another word of their line. Each as its page,
// its text and what is wrong; empty when every word stands whole.
std::vector<std::string> WordsNotShownWhole(const std::filesystem::path& pdf);

}  // namespace zb::test
