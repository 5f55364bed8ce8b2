/*
 * Checks the functions that turn report attribute text into numbers, colours, flags, lists and
 * plain text, and one that turns a point about a centre. Most cases show how malformed or
 * oversized input is read rather than rejected, with overlong numbers saturating at plus or minus
 * kReportValueLimit instead of wrapping.
 */
#include "reports/lib/ReportValueForms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReportValueFormsTest, CoordinateSums)
{
    // Signs fold into one running sum: repeated minus signs do not cancel, so "--5" is -5, a
    // trailing sign adds nothing, and any other character, the dot and blanks included, is
    // skipped, so "12.5" reads as 125 and "x7y" as 7.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"100+50-20", 130},
        {"-5", -5},
        {"--5", -5},
        {"12.5", 125},
        {"1 0", 10},
        {"", 0},
        {" 25 ", 25},
        {"+", 0},
        {"x7y", 7},
        {"5-", 5},
        // Long digit runs and many terms saturate instead of overflowing.
        {"99999999999999999999999999", kReportValueLimit},
        {"-99999999999999999999999999", -kReportValueLimit},
        {"900000+900000+900000", kReportValueLimit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReportCoordinate(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ReportValueFormsTest, IntegersFollowAtoi)
{
    // Reading stops at the first non-digit, so "1e3" gives 1; 4294967297 is 2^32 + 1, which a
    // 32-bit wrap would turn into 1, but here it clamps to the limit.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"  42abc", 42},
                 {"-7", -7},
                 {"+3", 3},
                 {"abc", 0},
                 {"", 0},
                 {"1e3", 1},
                 {"4294967297", kReportValueLimit},
                 {"-4294967297", -kReportValueLimit}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReportInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ReportValueFormsTest, Colours)
{
    // Leading '#' signs and blanks, even between '#' and the digits, are ignored; fewer than six
    // hex digits gives 0, and each character that is not a hex digit counts as 0, so "1g" gives
    // 0x10 and "gg" gives 0.
    const struct {
        const char* text;
        ReportColor color;
    } cases[] = {
        {"#FF0000", MakeReportColor(255, 0, 0)},
        {"ff0000", MakeReportColor(255, 0, 0)},
        {"##ff0000 ", MakeReportColor(255, 0, 0)},
        {" # 00ff80\t", MakeReportColor(0, 255, 128)},
        {"#12ab", 0},
        {"#gg1020", MakeReportColor(0, 0x10, 0x20)},
        {"#1g2030", MakeReportColor(0x10, 0x20, 0x30)},
        {"TRANSPARENT", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReportColor(c.text), c.color) << '"' << c.text << '"';
    }
    // Formatting uses lowercase hex digits unless the second argument asks for uppercase.
    EXPECT_EQ(FormatReportColor(MakeReportColor(0xAB, 0x01, 0xFF)), "#ab01ff");
    EXPECT_EQ(FormatReportColor(MakeReportColor(0xAB, 0x01, 0xFF), true), "#AB01FF");
}

TEST(ReportValueFormsTest, BooleansAndFontSizes)
{
    // Only "true", in any letter case, reads as true.
    EXPECT_TRUE(ParseReportBool("TRUE"));
    EXPECT_TRUE(ParseReportBool("tRuE"));
    EXPECT_FALSE(ParseReportBool("yes"));
    EXPECT_FALSE(ParseReportBool(""));

    // A trailing "pt" in any case marks points and the number before it is read as a whole number,
    // so "12.5pt" is 12 points; "p" alone is no unit, so "7p" is a plain 7; points starts opposite
    // to the expected value to prove it is always set.
    const struct {
        const char* text;
        std::int32_t size;
        bool points;
    } cases[] = {{"11pt", 11, true},   {"11PT", 11, true},   {"45", 45, false}, {"pt", 0, true},
                 {"12.5pt", 12, true}, {"10ptpt", 10, true}, {"", 0, false},    {"7p", 7, false}};
    for (const auto& c : cases) {
        bool points = !c.points;
        EXPECT_EQ(ParseReportFontSize(c.text, points), c.size) << c.text;
        EXPECT_EQ(points, c.points) << c.text;
    }
}

TEST(ReportValueFormsTest, FourValueListsReadTopLeftBottomRight)
{
    using Values = std::array<std::int32_t, 4>;  // left, top, right, bottom
    // The text reads top;left;bottom;right while the array holds left, top, right, bottom, so
    // "1;2;3;4" gives {2, 1, 4, 3}. A lone value or a leading empty field gives all zeros, three
    // values fill only top and left, an empty second field leaves all but the top at 0, fields
    // past four are ignored, and an overlong top saturates.
    const struct {
        const char* text;
        Values values;
    } cases[] = {
        {"1;2;3;4", {2, 1, 4, 3}}, {"2;0;0;0", {0, 2, 0, 0}},
        {"0;2;0;0", {2, 0, 0, 0}}, {"5", {0, 0, 0, 0}},
        {"1;2;3", {2, 1, 0, 0}},   {"1;2;3;4;5", {2, 1, 4, 3}},
        {";1;2;3", {0, 0, 0, 0}},  {"1;;3;4", {0, 1, 0, 0}},
        {"", {0, 0, 0, 0}},        {"99999999999;1;1;1", {1, kReportValueLimit, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseReportFourValues(c.text), c.values) << c.text;
    }
    const Values values{4, 3, 2, 1};
    // Formatting writes the order that parsing reads, so the round trip returns the array
    // unchanged.
    EXPECT_EQ(ParseReportFourValues(FormatReportFourValues(values)), values);
}

TEST(ReportValueFormsTest, Escapes)
{
    const struct {
        std::string text;
        std::string unescaped;
    } cases[] = {
        {"A\\nB", "A\nB"},
        {"A\\\\nB", "A\\\nB"},  // the double backslash goes last
        {"\\t\\r\\b\\f\\v", "\t\r\b\f\v"},
        {"\\'\\\"\\?", "'\"?"},
        {"Flow\\n[$FLOW_UNI]", "Flow\n[$FLOW_UNI]"},
        {"\\\\", "\\"},
        {"\\x", "\\x"},
    };
    // Single escapes are replaced before double backslashes, so A, two backslashes, n, B becomes
    // A, one backslash, a newline, B, because the backslash-n pair turns into a newline first; an
    // unknown escape such as backslash-x is kept as written.
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeReportText(c.text), c.unescaped) << c.text;
    }
}

TEST(ReportValueFormsTest, RotatePoint)
{
    const struct {
        ReportPoint centre;
        ReportPoint point;
        double angle;
        ReportPoint turned;
    } cases[] = {
        {{0, 0}, {0, 0}, 45.0, {0, 0}},  // the centre stays
        {{10, 10}, {10, 10}, 90.0, {10, 10}},
        {{0, 0}, {100, 0}, 360.0 - 90.0, {0, 100}},  // a quarter turn upward in a y-up space
        {{0, 0}, {100, 0}, 90.0, {0, -100}},
        {{50, 50}, {150, 50}, 180.0, {-50, 50}},
        {{0, 0}, {0, 100}, 360.0 - 90.0, {-100, 0}},
        {{0, 0}, {3, 4}, 0.0, {3, 4}},
    };
    // Angles are in degrees and results are compared exactly, so the turned coordinates must land
    // on whole numbers: 180 degrees about (50, 50) takes (150, 50) to (-50, 50), and 90 degrees
    // about the origin takes (100, 0) to (0, -100).
    for (const auto& c : cases) {
        ReportPoint point = c.point;
        RotatePoint(c.centre.x, c.centre.y, point, c.angle);
        EXPECT_EQ(point, c.turned) << c.point.x << "," << c.point.y << " by " << c.angle;
    }
}

TEST(ReportValueFormsTest, NumberFormTakesTheLanguageSeparator)
{
    const struct {
        const char* text;
        char separator;
        bool number;
        double value;
    } cases[] = {
        {"", '.', true, 0.0},     {"+", '.', true, 0.0},       {"-", '.', true, 0.0},      {".", '.', true, 0.0},
        {"1.5", '.', true, 1.5},  {"-2.25", '.', true, -2.25}, {"1,5", '.', false, 0.0},   {"1,5", ',', true, 1.5},
        {"1.5", ',', false, 0.0}, {"1e3", '.', false, 0.0},    {"1.2.3", '.', false, 0.0}, {"5-", '.', false, 0.0},
        {" 5", '.', false, 0.0},  {"+7", '.', true, 7.0},
    };
    // A text counts as a number with an optional sign at the start, digits and at most one of the
    // given separator; the empty text, a lone sign and a lone separator pass with value 0, while
    // an exponent, a trailing sign, a leading blank, a second separator or the other separator
    // fail.
    for (const auto& c : cases) {
        EXPECT_EQ(IsReportNumber(c.text, c.separator), c.number) << c.text << " with " << c.separator;
        if (c.number) {
            EXPECT_DOUBLE_EQ(ReportNumberValue(c.text, c.separator), c.value) << c.text;
        }
    }
    // A 400-digit value still reads as a huge double, and a value below the smallest double comes
    // out as 0.
    EXPECT_GT(ReportNumberValue(std::string(400, '9'), '.'), 1e300);
    EXPECT_EQ(ReportNumberValue("0." + std::string(400, '0') + "1", '.'), 0.0);
}

}  // namespace
