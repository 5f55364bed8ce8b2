/*
 * Works out the size at which printing draws a report font and the lines a text takes in its box.
 * SizeAsPrinted turns a font definition into an em, a cell height and an ascent through
 * SizeOfPoints, SizeOfEm or SizeOfCell, all scaled by the font's cell per em. TextLines splits
 * text at line ends and, when wrapping, hands each paragraph to BreakParagraph, which measures
 * candidate lines from the font's code widths. FitWrappedLines joins the two: it tests heights and
 * layouts against the box through FitWrappedText and rewrites the text and wrap flag to the layout
 * chosen.
 */
#include "pdf/PdfTextLayout.h"

#include "pdf/CPdfFont.h"
#include "platform/text/WordWrap.h"
#include "reports/lib/CReportFont.h"
#include "reports/lib/WrappedTextFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kUnitsPerPoint = 254.0 / 72.0;

double CellPerEm(const CPdfFont& font)
{
    // The cell height is counted per 1000 units of em; a font that reports no cell height is taken
    // as 1.1 em tall.
    return font.GetCellHeight() > 0 ? font.GetCellHeight() / 1000.0 : 1.1;
}

double CellAscentPerEm(const CPdfFont& font)
{
    return font.GetCellHeight() > 0 ? font.m_cellAscent / 1000.0 : 0.9;
}

// One pass over running sums of code widths, so that measuring a candidate
// line costs the same however long the paragraph.
void BreakParagraph(std::string_view paragraph, const CPdfFont& font, double size, double width, std::size_t maxLines,
                    std::vector<std::string>& lines)
{
    // sums[i] is the width in thousandths of an em of the first i bytes, so bytes from..to cost
    // sums[to] - sums[from].
    std::vector<std::int64_t> sums(paragraph.size() + 1, 0);
    for (std::size_t i = 0; i < paragraph.size(); ++i)
        sums[i + 1] = sums[i] + font.GetCodeWidth(static_cast<unsigned char>(paragraph[i]));
    const auto isBlank = [&](std::size_t i) { return paragraph[i] == ' '; };
    const auto anywhere = [](std::size_t) { return true; };  // one byte is one character
    const auto measure = [&](std::size_t from, std::size_t to) {
        return static_cast<double>(sums[to] - sums[from]) / 1000.0 * size;
    };
    // Asks only for the lines still free; TextLines keeps lines.size() below maxLines here, so the
    // subtraction does not wrap around.
    for (const zb::LineSpan& line :
         zb::WrapParagraph(paragraph.size(), isBlank, anywhere, measure, width, true, maxLines - lines.size()))
        lines.emplace_back(paragraph.substr(line.begin, line.end - line.begin));
}

}  // namespace

PrintedFontSize SizeOfEm(double em, const CPdfFont& font)
{
    PrintedFontSize printed;
    printed.em = em;
    // The cell is at least 1, so the room computed from it in FitWrappedLines never divides by
    // zero.
    printed.cell = std::max(1.0, std::round(em * CellPerEm(font)));
    printed.ascent = std::round(em * CellAscentPerEm(font));
    return printed;
}

PrintedFontSize SizeOfCell(double cell, const CPdfFont& font)
{
    PrintedFontSize printed;
    printed.cell = cell;
    printed.em = cell / CellPerEm(font);
    printed.ascent = std::round(printed.em * CellAscentPerEm(font));
    return printed;
}

PrintedFontSize SizeAsPrinted(const CReportFont* definition, const CPdfFont& font)
{
    if (!definition || definition->IsPoints())
        return SizeOfPoints(definition ? definition->GetSize() : 10, font);
    return SizeOfCell(std::max(1, definition->GetSize()), font);
}

// 10 points are 10 × 254/72 ≈ 35.28 template units, rounded to an em of 35.
PrintedFontSize SizeOfPoints(double points, const CPdfFont& font)
{
    // Printing makes the font in whole logical units (tenths of a millimetre).
    return SizeOfEm(std::round(points * kUnitsPerPoint), font);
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
        // A CR LF pair ends one line; a lone CR or LF ends one each, so LF followed by CR leaves
        // an empty line between.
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

PrintedFontSize FitWrappedLines(std::string& text, bool& wrap, const CReportFont* definition, const CPdfFont& font,
                                double width, double height)
{
    text = std::string(WithoutEmptyLinesAtTheEnd(text));
    const PrintedFontSize full = SizeAsPrinted(definition, font);
    // Printing steps the font's height as the report font counts it: points
    // by the em, template units by the cell.
    const bool byEm = !definition || definition->IsPoints();
    const double fullHeight = byEm ? full.em : full.cell;
    // A font under one unit tall is returned as it is, without fitting.
    if (fullHeight < 1)
        return full;
    const auto sizeOf = [&](std::int32_t h) { return byEm ? SizeOfEm(h, font) : SizeOfCell(h, font); };
    // LeastReadableEm(1.0) is scaled to a cell height when the font is stepped by the cell, then
    // rounded up to a whole unit.
    const auto least = static_cast<std::int32_t>(std::ceil(LeastReadableEm(1.0) * (byEm ? 1.0 : CellPerEm(font))));
    const std::string together = LinesRunTogether(text);
    const auto fits = [&](std::int32_t h, LineLayout layout) {
        const PrintedFontSize printed = sizeOf(h);
        const double size = printed.em / kUnitsPerPoint;
        // Counts the whole lines that fit the height: a height of 100 with a cell of 38 gives room
        // 2.
        const auto room = static_cast<std::size_t>(std::max(0.0, height) / printed.cell);
        const std::vector<std::string> lines = TextLines(layout == LineLayout::RunTogether ? together : text,
                                                         layout != LineLayout::AsTyped, font, size, width, room + 1);
        return lines.size() <= room && WidestLineWidth(lines, font, size) <= width;
    };
    const WrappedTextFit fit = FitWrappedText(static_cast<std::int32_t>(std::lround(fullHeight)), least, fits);
    // Wrapping is on for every layout except AsTyped; RunTogether also replaces the text with its
    // joined form.
    wrap = fit.layout != LineLayout::AsTyped;
    if (fit.layout == LineLayout::RunTogether)
        text = together;
    return sizeOf(fit.height);
}
