#include "pdf/PdfTextLayout.h"
#include "pdf/CPdfFont.h"
#include "reports/lib/CReportFont.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// Every code half an em wide; the cell 0.9 em above and 0.2 em below the baseline.
struct HalfEmFont : CPdfFont {
    HalfEmFont()
    {
        m_firstChar = 32;
        m_lastChar = 255;
        m_widths.assign(224, 500);
        m_defaultWidth = 500;
    }
};

CReportFont FontOfSize(const char* size)
{
    tinyxml2::XMLDocument document;
    document.Parse((std::string("<font fontsize='") + size + "'/>").c_str());
    CReportFont font;
    font.ReadXml(document.RootElement());
    return font;
}

}  // namespace

// Lines break as printing breaks them: greedily at blanks, the blanks at a
// break dropped, a word wider than the line broken where the line is full.
TEST(PdfTextLayout, LinesBreakAsPrinted)
{
    const HalfEmFont font;  // 5 points a character at 10 points
    const struct {
        const char* text;
        bool wrap;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", true, 40, {"aaa bbb", "ccc"}},
        {"aaaaaaaaaa b", true, 20, {"aaaa", "aaaa", "aa b"}},
        {"b aaaaaaaaa", true, 20, {"b", "aaaa", "aaaa", "a"}},
        {"aaaaaaaaaa", true, 1, {"a", "a", "a", "a", "a", "a", "a", "a", "a", "a"}},
        {"aa   bb", true, 15, {"aa", "bb"}},
        {"  aa bb", true, 30, {"  aa", "bb"}},
        {"aa bb  ", true, 100, {"aa bb"}},
        {"a\r\nb\rc\n\nd", false, 1, {"a", "b", "c", "", "d"}},
        {"one two\nthree", true, 100, {"one two", "three"}},
        {"", true, 100, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLines(c.text, c.wrap, font, 10, c.width, 100), c.lines) << c.text;

    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "word ";
    EXPECT_EQ(TextLines(many, true, font, 10, 100, 3).size(), 3u);  // lines below the box are not made
}

// A size in template units is the cell's height; one in points the em, in
// whole template units.
TEST(PdfTextLayout, SizesAsPrinted)
{
    const HalfEmFont font;
    const CReportFont cells = FontOfSize("110");
    const PrintedFontSize fromCells = SizeAsPrinted(&cells, font);
    EXPECT_DOUBLE_EQ(fromCells.cell, 110);
    EXPECT_DOUBLE_EQ(fromCells.em, 100);
    EXPECT_DOUBLE_EQ(fromCells.ascent, 90);

    const CReportFont points = FontOfSize("6pt");
    const PrintedFontSize fromPoints = SizeAsPrinted(&points, font);
    EXPECT_DOUBLE_EQ(fromPoints.em, 21);  // 21.17 units
    EXPECT_DOUBLE_EQ(fromPoints.cell, 23);
    EXPECT_DOUBLE_EQ(fromPoints.ascent, 19);
    EXPECT_DOUBLE_EQ(SizeAsPrinted(nullptr, font).em, 35);  // 10 points
}
