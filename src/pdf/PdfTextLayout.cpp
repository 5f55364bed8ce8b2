#include "pdf/PdfTextLayout.h"

#include "pdf/CPdfFont.h"
#include "reports/lib/CReportFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kUnitsPerPoint = 254.0 / 72.0;

double CellAscentPerEm(const CPdfFont& font)
{
    return font.GetCellHeight() > 0 ? font.m_cellAscent / 1000.0 : 0.9;
}

std::string_view TrimmedRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Greedy breaking in one pass: the current line is always paragraph[lineStart,
// at), so each candidate is measured from running sums of code widths.
void BreakParagraph(std::string_view paragraph, const CPdfFont& font, double size, double width, std::size_t maxLines,
                    std::vector<std::string>& lines)
{
    std::vector<std::int64_t> sums(paragraph.size() + 1, 0);
    for (std::size_t i = 0; i < paragraph.size(); ++i)
        sums[i + 1] = sums[i] + font.GetCodeWidth(static_cast<unsigned char>(paragraph[i]));
    const auto measure = [&](std::size_t from, std::size_t to) {
        return static_cast<double>(sums[to] - sums[from]) / 1000.0 * size;
    };
    const auto lineOf = [&](std::size_t from, std::size_t to) {
        return std::string(TrimmedRight(paragraph.substr(from, to - from)));
    };
    std::size_t lineStart = 0;
    std::size_t at = 0;
    bool lineHasText = false;
    while (at < paragraph.size() && lines.size() < maxLines) {
        std::size_t wordStart = at;
        while (wordStart < paragraph.size() && paragraph[wordStart] == ' ')
            ++wordStart;  // leading blanks of the paragraph stay with the first word
        std::size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ')
            ++wordEnd;
        std::size_t next = wordEnd;
        while (next < paragraph.size() && paragraph[next] == ' ')
            ++next;
        if (lineHasText && measure(lineStart, wordEnd) > width) {
            lines.push_back(lineOf(lineStart, at));
            lineStart = wordStart;
        }
        lineHasText = lineHasText || wordEnd > wordStart;
        at = next;
    }
    if (lines.size() < maxLines)
        lines.push_back(lineOf(lineStart, paragraph.size()));
}

}  // namespace

PrintedFontSize SizeAsPrinted(const CReportFont* definition, const CPdfFont& font)
{
    if (!definition || definition->IsPoints())
        return SizeOfPoints(definition ? definition->GetSize() : 10, font);
    const double cellPerEm = font.GetCellHeight() > 0 ? font.GetCellHeight() / 1000.0 : 1.1;
    PrintedFontSize printed;
    printed.cell = std::max(1, definition->GetSize());
    printed.em = printed.cell / cellPerEm;
    printed.ascent = std::round(printed.em * CellAscentPerEm(font));
    return printed;
}

PrintedFontSize SizeOfPoints(double points, const CPdfFont& font)
{
    const double cellPerEm = font.GetCellHeight() > 0 ? font.GetCellHeight() / 1000.0 : 1.1;
    PrintedFontSize printed;
    // Printing makes the font in whole logical units (tenths of a millimetre).
    printed.em = std::round(points * kUnitsPerPoint);
    printed.cell = std::max(1.0, std::round(printed.em * cellPerEm));
    printed.ascent = std::round(printed.em * CellAscentPerEm(font));
    return printed;
}

std::vector<std::string> TextLines(std::string_view text, bool wrap, const CPdfFont& font, double size, double width,
                                   std::size_t maxLines)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < maxLines) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (wrap)
            BreakParagraph(paragraph, font, size, width, maxLines, lines);
        else
            lines.emplace_back(paragraph);
        if (end == std::string_view::npos)
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

double WidestLineWidth(const std::vector<std::string>& lines, const CPdfFont& font, double size)
{
    double widest = 0.0;
    for (const std::string& line : lines)
        widest = std::max(widest, font.GetTextWidth(line, size));
    return widest;
}
