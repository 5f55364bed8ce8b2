/*
 * Checks small text helpers through tables of inputs and expected results: trimming a given
 * character set, filling the first placeholder, hex digits, reading a leading integer held to the
 * int32 range, replacing every occurrence and changing the case of ASCII letters only.
 */
#include "platform/text/AsciiCase.h"
#include "platform/text/HexDigits.h"
#include "platform/text/LeadingInteger.h"
#include "platform/text/Placeholder.h"
#include "platform/text/ReplaceAll.h"
#include "platform/text/Trim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

TEST(TrimTest, OnlyTheGivenSetGoesAtBothEnds)
{
    const struct {
        std::string_view text;
        std::string_view set;
        std::string_view trimmed;
    } cases[] = {
        {"  a b  ", " ", "a b"}, {"\t a\r\n", " \t", "a\r\n"}, {"\t a\r\n", " \t\r\n", "a"}, {"   ", " ", ""},
        {"", " ", ""},           {"'LEFT\"", "'\"", "LEFT"},
    };
    // Only characters of the set go, so a carriage return and line feed stay unless the set names
    // them; text made only of the set trims to empty.
    for (const auto& c : cases)
        EXPECT_EQ(zb::Trim(c.text, c.set), c.trimmed) << c.text;
}

TEST(PlaceholderTest, TheFirstPlaceholderTakesTheWordAsItStands)
{
    EXPECT_EQ(zb::FillPlaceholder("Flow [%s]", "kg/h"), "Flow [kg/h]");
    // The word goes in unread, so its %d%% stays, and only the first %s is filled, leaving the
    // second.
    EXPECT_EQ(zb::FillPlaceholder("%s and %s", "%d%%"), "%d%% and %s");
    EXPECT_EQ(zb::FillPlaceholder("no place", "x"), "no place");
}

TEST(HexDigitsTest, WrittenUpperCaseAndReadInEitherCase)
{
    // HexDigit uses only the low four bits: 0x1F gives 'F'.
    static_assert(zb::HexDigit(0) == '0' && zb::HexDigit(10) == 'A' && zb::HexDigit(0x1F) == 'F');
    static_assert(zb::HexDigitValue('9') == 9 && zb::HexDigitValue('b') == 11 && zb::HexDigitValue('F') == 15);
    // Each character lies just outside a digit or letter range, or above ASCII.
    for (const char c : std::string_view("gG/:@`\x80"))
        EXPECT_EQ(zb::HexDigitValue(c), -1) << c;
}

TEST(LeadingIntegerTest, ReadLikeAtoiHeldToTheInt32Range)
{
    using zb::LeadingSpace;
    const struct {
        std::string_view text;
        LeadingSpace space;
        int32_t value;
        bool clamped;
        size_t end;
    } cases[] = {
        {"  -12.5x", LeadingSpace::C, -12, false, 5},
        {"+7", LeadingSpace::C, 7, false, 2},
        {"x12", LeadingSpace::C, 0, false, 0},
        {" - 3", LeadingSpace::C, 0, false, 2},
        {"", LeadingSpace::C, 0, false, 0},
        {"2147483647", LeadingSpace::C, INT32_MAX, false, 10},
        {"-2147483648", LeadingSpace::C, INT32_MIN, false, 11},
        {"2147483648", LeadingSpace::C, INT32_MAX, true, 10},
        {"-99999999999999999999", LeadingSpace::C, INT32_MIN, true, 21},
        // Which white space comes before the number is each reader's own.
        {"\n\v\f\r\t 5", LeadingSpace::C, 5, false, 7},
        {"\r\t 5", LeadingSpace::BlanksTabsReturns, 5, false, 4},
        {"\v5", LeadingSpace::BlanksTabsReturns, 0, false, 0},
        {"\f5", LeadingSpace::BlanksTabsReturns, 0, false, 0},
        {"\t 5", LeadingSpace::BlanksTabs, 5, false, 3},
        {"\r5", LeadingSpace::BlanksTabs, 0, false, 0},
    };
    // end counts the characters taken. For " - 3" it stops after the sign, at 2, with value 0,
    // since no digit follows. A clamped value still takes every digit: 10 for "2147483648". A
    // white space the chosen mode does not skip ends the read at 0.
    for (const auto& c : cases) {
        const zb::LeadingIntegerRead read = zb::ReadLeadingInteger(c.text, c.space);
        EXPECT_EQ(read.value, c.value) << c.text;
        EXPECT_EQ(read.clamped, c.clamped) << c.text;
        EXPECT_EQ(read.end, c.end) << c.text;
    }
    // The cast picks the C-string overload; a null pointer reads as 0.
    EXPECT_EQ(zb::ParseLeadingInteger(static_cast<const char*>(nullptr)), 0);
}

TEST(ReplaceAllTest, LeftToRightWithoutSearchingTheReplacements)
{
    EXPECT_EQ(zb::ReplaceAll("a\\nb\\n", "\\n", "\n"), "a\nb\n");
    // The inserted text is not searched again, so "aaa" doubles to six letters instead of growing
    // without end; matches do not overlap, so "aaaa" gives two.
    EXPECT_EQ(zb::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(zb::ReplaceAll("aaaa", "aa", "b"), "bb");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(zb::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(zb::ReplaceAll("abc", "d", "x"), "abc");
}

TEST(AsciiCaseTest, OnlyAsciiLettersChange)
{
    // Bytes above 0x7F pass unchanged, so a multi-byte UTF-8 letter is not touched.
    EXPECT_EQ(zb::AsciiToUpper("Embedding-\xC3\xA4z"), "EMBEDDING-\xC3\xA4Z");
    EXPECT_EQ(zb::AsciiToLower("MailTo:\xC3\x84"), "mailto:\xC3\x84");
    EXPECT_TRUE(zb::StartsWithIgnoreAsciiCase("MAILTO:x@y", "mailto:"));
    EXPECT_FALSE(zb::StartsWithIgnoreAsciiCase("mail", "mailto:"));
    EXPECT_FALSE(zb::StartsWithIgnoreAsciiCase("mailtx:", "mailto:"));
}

}  // namespace
