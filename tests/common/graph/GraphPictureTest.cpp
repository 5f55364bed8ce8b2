/*
 * Tests CGraphPicture's text form, records ended by "~" with fields split by "|": F carries five
 * font heights, L a line as x1, y1, x2, y2, colour and pen width, and T a text as x, y, align,
 * angle, colour, font and then the text itself. The reader drops or trims some records, and the
 * tests pin those rules down case by case. Copies and assignments must come out as reading the
 * written text would make them. Text is read lazily, so every kind of first use must see the same
 * picture.
 */
#include "common/graph/CGraphPicture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// Reads the text and writes it back, giving the form the reader settles on; every ReaderRules
// case, empty and malformed ones included, expects FromString to return 1.
std::string Normalised(std::string_view text)
{
    CGraphPicture picture;
    EXPECT_EQ(picture.FromString(text), 1);
    return picture.ToString();
}

TEST(GraphPicture, ExampleIsWrittenExactly)
{
    CGraphPicture picture;
    // SetFontHeight returns the index it set.
    for (const auto& [index, height] : {std::pair{1, 16}, {2, 20}, {3, 24}, {4, 14}})
        EXPECT_EQ(picture.SetFontHeight(index, height), index);
    EXPECT_EQ(picture.AddLine(10, 552, 10, 36, 13158600, 1), 0);
    picture.AddText({"Title", 400, 0, 0, 3, 6, 0});
    // The text comes last in a T record, so a "|" inside it needs no escaping.
    const std::string expected = "F|0|16|20|24|14~L|10|552|10|36|13158600|1~T|400|0|6|0|0|3|Title~";
    EXPECT_EQ(picture.ToString(), expected);

    CGraphPicture read;
    read.FromString(expected);
    EXPECT_EQ(read.ToString(), expected);
    ASSERT_EQ(read.Texts().size(), 1u);
    EXPECT_EQ(read.Texts()[0].align, 6);
    EXPECT_EQ(read.Lines()[0].color, 13158600u);
}

TEST(GraphPicture, ReaderRules)
{
    struct Case {
        const char* what;
        const char* input;
        const char* written;
    };
    // In the numbers case atoi-style reading clamps to int32, so 99999999999 becomes 2147483647,
    // "abc" 0 and "12abc" 12. The F record read after the L record still sets the fonts ("+5"
    // gives 5), and F is always written first.
    const Case cases[] = {
        {"empty input", "", "F|0|0|0|0|0~"},
        {"two font heights", "F|10|20~", "F|10|20|0|0|0~"},
        {"a sixth font height", "F|1|2|3|4|5|6~", "F|1|2|3|4|5~"},
        {"an empty record ends reading", "F|1|2|3|4|5~~L|1|2|3|4|5|1~", "F|1|2|3|4|5~"},
        {"unknown record skipped", "F|0|0|0|0|0~X|9|9~L|1|2|3|4|255|2~", "F|0|0|0|0|0~L|1|2|3|4|255|2~"},
        {"pen width 0 dropped", "L|1|2|3|4|5|0~", "F|0|0|0|0|0~"},
        {"pen width kept as its low byte", "L|1|2|3|4|5|257~", "F|0|0|0|0|0~L|1|2|3|4|5|1~"},
        {"font 0 dropped", "T|1|2|0|0|0|0|gone~", "F|0|0|0|0|0~"},
        {"inner bar kept, trailing blank trimmed", "T|1|2|0|0|0|1|a|b ~", "F|0|0|0|0|0~T|1|2|0|0|0|1|a|b~"},
        {"leading text blanks kept", "T|1|2|0|0|0|1|  a~", "F|0|0|0|0|0~T|1|2|0|0|0|1|  a~"},
        {"record ends trimmed", "L| \t1|2|3|4|5|1|\r\n~", "F|0|0|0|0|0~L|1|2|3|4|5|1~"},
        {"too few line fields dropped", "L|1|2|3~", "F|0|0|0|0|0~"},
        {"too few text fields dropped", "T|1|2|3~", "F|0|0|0|0|0~"},
        {"numbers read as atoi, held to int32", "L|99999999999|-99999999999|abc|12abc|  7|1~F|+5|-0|x~",
         "F|5|0|0|0|0~L|2147483647|-2147483648|0|12|7|1~"},
        {"an empty text survives", "T|1|2|0|0|0|3|~", "F|0|0|0|0|0~T|1|2|0|0|0|3|~"},
        {"font 7 survives", "T|1|2|0|0|0|7|x~", "F|0|0|0|0|0~T|1|2|0|0|0|7|x~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalised(c.input), c.written) << c.what;
}

TEST(GraphPicture, RedLineOfWidthTwo)
{
    CGraphPicture picture;
    picture.FromString("L|0|1|2|3|255|2~");
    ASSERT_EQ(picture.Lines().size(), 1u);
    // Colour keeps red in the low byte, so 255 is pure red.
    EXPECT_EQ(zb::GetRValue(picture.Lines()[0].color), 255);
    EXPECT_EQ(picture.Lines()[0].penWidth, 2);
}

TEST(GraphPicture, CopiesGoThroughTheTextForm)
{
    CGraphPicture picture;
    picture.SetFontHeight(3, 24);
    picture.SetFontHeight(9, 99);  // ignored
    picture.AddText({"trailing ", 1, 2, 0, 3, 0, 0});
    picture.AddLine(0, 0, 5, 5, 0, 0);  // width 0: gone in a copy
    const CGraphPicture copy(picture);
    // The copy keeps only font 3's height, trims the text's trailing blank and loses the width-0
    // line, as reading the text form would.
    EXPECT_EQ(copy.ToString(), "F|0|0|0|24|0~T|1|2|0|0|0|3|trailing~");
    CGraphPicture assigned;
    assigned.AddLine(1, 1, 1, 1, 0, 1);
    assigned = picture;
    EXPECT_EQ(assigned.ToString(), copy.ToString());
    // Font indexes outside the table read as 0, both above it and below 0.
    EXPECT_EQ(picture.GetFontHeight(9), 0);
    EXPECT_EQ(picture.GetFontHeight(-1), 0);
}

// A copy is made without the text form in between, so it must come out as
// reading that text would make it, for every kind of record the reader
// drops or trims.
TEST(GraphPicture, CopyIsWhatTheTextFormReadsBack)
{
    const GraphText texts[] = {
        {"plain", 1, 2, 0x123456, 1, 6, 90},    {"", -5, 7, 0, 2, 0, 0},
        {" \n\t\r\b|", 3, 4, 0, 3, 2, 0},  // nothing but trimmed characters
        {"a|b |\t", 3, 4, 0xFFFFFFFF, 4, 0, 0},  // inner "|" stays, the end goes
        {"  leading", 0, 0, 0, 7, 0, -45},  // font 7 survives, leading blanks stay
        {"font zero", 9, 9, 0, 0, 0, 0},  // dropped
        {"m~3/h\b", 1, 1, 0, 1, 0, 0},          {"x", INT32_MIN, INT32_MAX, 0x80000000, 255, -1, 0},
    };
    CGraphPicture picture;
    // Heights of font * 7 - 3 make font 0's height -3, so a negative height has to come through
    // both paths too.
    for (int font = 0; font < CGraphPicture::kFontCount; ++font)
        picture.SetFontHeight(font, font * 7 - 3);
    picture.AddLine(1, 2, 3, 4, 5, 1);
    picture.AddLine(1, 2, 3, 4, 5, 256);  // low byte 0: dropped
    // Extreme coordinates, colour -1 and width 255 must agree between the copy and the read.
    picture.AddLine(INT32_MIN, -1, INT32_MAX, 0, -1, 255);
    for (const GraphText& text : texts)
        picture.AddText(text);
    CGraphPicture read;
    read.FromString(picture.ToString());
    const CGraphPicture copy(picture);
    EXPECT_EQ(copy.ToString(), read.ToString());
    CGraphPicture assigned;
    assigned.AddText({"old", 0, 0, 0, 1, 0, 0});
    assigned = picture;
    EXPECT_EQ(assigned.ToString(), read.ToString());
    ASSERT_EQ(copy.Texts().size(), read.Texts().size());
    for (size_t i = 0; i < copy.Texts().size(); ++i) {
        EXPECT_EQ(copy.Texts()[i].text, read.Texts()[i].text) << i;
        EXPECT_EQ(copy.Texts()[i].color, read.Texts()[i].color) << i;
    }
}

// Text is read when the picture is first used: whatever that first use is,
// the picture is the one the text describes.
TEST(GraphPicture, AReadPictureIsTheSameWhateverItsFirstUse)
{
    // The width-0 line and the font-0 text vanish, and "a |" loses its trailing blank and bar,
    // leaving the picture in read.
    const std::string text = "F|1|2|3|4|5~L|1|2|3|4|5|0~L|6|7|8|9|10|2~T|1|2|0|0|0|1|a |~T|3|4|0|0|0|0|gone~";
    const std::string read = "F|1|2|3|4|5~L|6|7|8|9|10|2~T|1|2|0|0|0|1|a~";
    const std::function<std::string(CGraphPicture&)> uses[] = {
        [](CGraphPicture& p) { return p.ToString(); },
        [](CGraphPicture& p) { return CGraphPicture(p).ToString(); },
        [](CGraphPicture& p) {
            CGraphPicture assigned;
            assigned.AddLine(0, 0, 1, 1, 0, 1);
            assigned = p;
            return assigned.ToString();
        },
        [](CGraphPicture& p) { return CGraphPicture(std::move(p)).ToString(); },
        [](CGraphPicture& p) { return std::to_string(p.Lines().size()) + p.Texts()[0].text + p.ToString(); },
        [](CGraphPicture& p) { return std::to_string(p.GetFontHeight(4)) + p.ToString(); },
        [](CGraphPicture& p) {
            p.AddLine(0, 0, 1, 1, 0, 1);
            return p.ToString();
        },
        [](CGraphPicture& p) {
            p.SetFontHeight(0, 9);
            return p.ToString();
        },
        [](CGraphPicture& p) {
            p.FromString("L|0|0|1|1|0|1~");
            return p.ToString();
        },
    };
    // Use 4 prefixes the line count 1 and the text "a"; use 5 prefixes font 4's height, 5. An
    // added line goes after the read ones, and a second FromString replaces the picture rather
    // than adding to it.
    const std::string expected[] = {
        read,
        read,
        read,
        read,
        "1a" + read,
        "5" + read,
        "F|1|2|3|4|5~L|6|7|8|9|10|2~L|0|0|1|1|0|1~T|1|2|0|0|0|1|a~",
        "F|9|2|3|4|5~L|6|7|8|9|10|2~T|1|2|0|0|0|1|a~",
        "F|0|0|0|0|0~L|0|0|1|1|0|1~",
    };
    // Each use gets a fresh picture whose text has not yet been read.
    for (size_t k = 0; k < std::size(uses); ++k) {
        CGraphPicture picture;
        picture.FromString(text);
        EXPECT_EQ(uses[k](picture), expected[k]) << "use " << k;
    }
}

// A "~" would end the record early and lose the rest of the picture.
TEST(GraphPicture, TildeInATextCannotBreakTheForm)
{
    CGraphPicture picture;
    picture.AddText({"m~3/h", 1, 2, 0, 2, 0, 0});
    picture.AddLine(1, 2, 3, 4, 5, 1);
    const std::string text = picture.ToString();
    CGraphPicture read;
    read.FromString(text);
    ASSERT_EQ(read.Texts().size(), 1u);
    // The "~" comes back as the two bytes shown, so the writer replaces it instead of escaping it,
    // and the line after the text survives.
    EXPECT_EQ(read.Texts()[0].text,
              "m\xCB\x9C"
              "3/h");
    EXPECT_EQ(read.Lines().size(), 1u);
    EXPECT_EQ(read.ToString(), text);
}

TEST(GraphPicture, FontsFollowIndexScaleAndAngle)
{
    CGraphPicture picture;
    picture.SetFontHeight(2, 20);
    // Height is the font height times the scale, negated (20 * 0.5 gives -10); angle 90 becomes
    // 900 in tenths of a degree for both escapement and orientation.
    const auto font = picture.CreateFont({"Flow", 0, 0, 0, 2, 2, 90}, 0.5);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->height, -10);
    EXPECT_EQ(font->escapement, 900);
    EXPECT_EQ(font->orientation, 900);
    EXPECT_EQ(font->faceName, "Arial");
    EXPECT_EQ(font->weight, zb::FW_NORMAL);
    // Same rule: 20 * 0.7 gives -14.
    EXPECT_EQ(picture.CreateFont({"x", 0, 0, 0, 2, 0, 0}, 0.7)->height, -14);

    const GraphText noFont{"x", 0, 0, 0, 7, 0, 0};
    // Font 7 gets no font and a zero extent, though the reader keeps such texts.
    EXPECT_FALSE(picture.CreateFont(noFont, 1.0).has_value());
    EXPECT_EQ(picture.GetTextExtent(noFont), (zb::Size{0, 0}));

    const zb::Size flow = picture.GetTextExtent({"Flow", 0, 0, 0, 2, 0, 0});
    const zb::Size flows = picture.GetTextExtent({"Flows", 0, 0, 0, 2, 0, 0});
    // Extent comes from real font metrics, so only bounds are checked: four letters at height 20
    // are wider than 20, and a fifth letter widens the text.
    EXPECT_GT(flow.cx, 20);
    EXPECT_GT(flows.cx, flow.cx);
    EXPECT_GE(flow.cy, 20);
}

}  // namespace
