#include "platform/text/HexDigits.h"
#include "platform/text/Placeholder.h"
#include "platform/text/Trim.h"

#include <gtest/gtest.h>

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
        {"  a b  ", " ", "a b"},
        {"\t a\r\n", " \t", "a\r\n"},
        {"\t a\r\n", " \t\r\n", "a"},
        {"   ", " ", ""},
        {"", " ", ""},
        {"'LEFT\"", "'\"", "LEFT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::Trim(c.text, c.set), c.trimmed) << c.text;
}

TEST(PlaceholderTest, TheFirstPlaceholderTakesTheWordAsItStands)
{
    EXPECT_EQ(zb::FillPlaceholder("Flow [%s]", "kg/h"), "Flow [kg/h]");
    EXPECT_EQ(zb::FillPlaceholder("%s and %s", "%d%%"), "%d%% and %s");
    EXPECT_EQ(zb::FillPlaceholder("no place", "x"), "no place");
}

TEST(HexDigitsTest, WrittenUpperCaseAndReadInEitherCase)
{
    static_assert(zb::HexDigit(0) == '0' && zb::HexDigit(10) == 'A' && zb::HexDigit(0x1F) == 'F');
    static_assert(zb::HexDigitValue('9') == 9 && zb::HexDigitValue('b') == 11 && zb::HexDigitValue('F') == 15);
    for (const char c : std::string_view("gG/:@`\x80"))
        EXPECT_EQ(zb::HexDigitValue(c), -1) << c;
}

}  // namespace
