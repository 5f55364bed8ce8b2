/*
 * Checks UTF-8 and UTF-16 conversion both ways, how malformed input is replaced, and prefixes that
 * cut text to a budget without splitting a character.
 */
#include "platform/oledb/Utf16Text.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(Utf16TextTest, RoundTripsEveryPlane)
{
    const std::string text = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, a-umlaut, euro, emoji
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"A\u00E4\u20AC\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf16TextTest, MalformedInputBecomesReplacementCharacters)
{
    // Per these cases, every byte that cannot form a valid sequence becomes one replacement
    // character: an overlong pair gives two, an encoded surrogate three.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");  // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Utf16TextTest, PrefixesNeverSplitACharacter)
{
    const std::string text = "ab\xC3\xA4\xF0\x9F\x98\x80";  // 2 + 2 + 4 bytes
    struct Case {
        size_t budget;
        size_t kept;
    };
    // Budgets count bytes: 3 keeps 2 because the next character needs two bytes, and 7 keeps 4
    // because the emoji needs four.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{7, 4}, Case{8, 8}, Case{50, 8}})
        EXPECT_EQ(Utf8Prefix(text, c.budget).size(), c.kept) << "budget " << c.budget;

    const std::u16string wide = u"a\U0001F600b";  // 1 + 2 + 1 units
    EXPECT_EQ(Utf16Prefix(wide, 1), u"a");
    // Two units would end inside the surrogate pair, so only the first is kept.
    EXPECT_EQ(Utf16Prefix(wide, 2), u"a");
    EXPECT_EQ(Utf16Prefix(wide, 3), u"a\U0001F600");
    EXPECT_EQ(Utf16Prefix(wide, 9), wide);
}

}  // namespace
}  // namespace zb
