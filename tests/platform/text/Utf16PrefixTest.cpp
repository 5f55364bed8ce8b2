#include "platform/text/Utf16Prefix.h"

#include <gtest/gtest.h>

namespace {

// A field that counts UTF-16 units keeps whole characters: two units for one
// beyond the Basic Multilingual Plane, one for a CR LF where asked.
TEST(Utf16Prefix, KeepsWholeCharactersUpToTheUnits)
{
    const struct {
        const char* text;
        std::size_t units;
        bool crLfAsOne;
        const char* kept;
    } cases[] = {
        {"abcdef", 4, false, "abcd"},
        {"abc", 10, false, "abc"},
        {"", 3, false, ""},
        {"ab", 0, false, ""},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 2, false, "\xC3\xA4\xC3\xB6"},  // two-byte letters
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, false, "\xE2\x82\xAC"},  // euro signs
        {"a\xF0\x9F\x98\x80"
         "b",
         2, false, "a"},  // an emoji takes two units
        {"a\xF0\x9F\x98\x80"
         "b",
         3, false, "a\xF0\x9F\x98\x80"},
        {"a\r\nb\r\nc", 3, true, "a\r\nb"},
        {"a\r\nb\r\nc", 3, false, "a\r\n"},
        {"ab\xE2\x82", 4, false, "ab"},  // a cut character at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::Utf16Prefix(c.text, c.units, c.crLfAsOne), c.kept) << c.text << " " << c.units;
}

}  // namespace
