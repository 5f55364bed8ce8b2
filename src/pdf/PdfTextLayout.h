#pragma once
// Text of report text elements as printing lays it out, for the PDF writer:
// the font's size from its cell, and the lines of a text in its box.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CPdfFont;
class CReportFont;

// A report font at zoom 1, in template units: the em that printing gives it
// (a size in template units is the height of the character cell, a size in
// points the em in whole template units), and the ascent and height of its
// cell, which place the baselines. Without a definition the size is 10 points.
struct PrintedFontSize {
    double em = 0;
    double ascent = 0;
    double cell = 1;
};
PrintedFontSize SizeAsPrinted(const CReportFont* definition, const CPdfFont& font);
// The same for a size in points.
PrintedFontSize SizeOfPoints(double points, const CPdfFont& font);
// The same for an em or a cell height in template units.
PrintedFontSize SizeOfEm(double em, const CPdfFont& font);
PrintedFontSize SizeOfCell(double cell, const CPdfFont& font);

// The lines of a single-byte text: a line feed, a carriage return or both
// end a line; with wrap, each paragraph is broken greedily at blanks so that
// its lines fit the width (points at size), the blanks at a break dropped and
// a word wider than the line broken where the line is full. At most maxLines
// lines.
std::vector<std::string> TextLines(std::string_view text, bool wrap, const CPdfFont& font, double size, double width,
                                   std::size_t maxLines);

// The width in points of the widest of the lines at size.
double WidestLineWidth(const std::vector<std::string>& lines, const CPdfFont& font, double size);

// The size at which a text wrapped in a box of width (points) and height
// (template units) fits it, as printing shrinks such a text; text and wrap
// become the text to lay out and whether to wrap it, as printing does.
PrintedFontSize FitWrappedLines(std::string& text, bool& wrap, const CReportFont* definition, const CPdfFont& font,
                                double width, double height);
