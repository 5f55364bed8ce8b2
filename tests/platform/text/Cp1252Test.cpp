/*
 * Checks the conversions between Windows-1252 bytes and UTF-8, and the UTF-8 validity check. It
 * covers the 0x80 to 0x9F block, a round trip of all 256 bytes, the '?' that replaces anything the
 * page cannot hold or that is not well-formed UTF-8, and the byte sequences at each edge of
 * validity.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Byte(int value)
{
    // The cast turns 0x80 to 0xFF into the single raw byte of that value, even where char is
    // signed.
    return std::string(1, static_cast<char>(value));
}

TEST(Cp1252Test, HighControlBlockMapsToItsCharacters)
{
    // Byte, UTF-8 of its character.
    const std::pair<int, const char*> cases[] = {
        {0x80, "€"}, {0x81, "\xC2\x81"}, {0x82, "‚"},        {0x83, "ƒ"}, {0x84, "„"}, {0x85, "…"}, {0x86, "†"},
        {0x87, "‡"}, {0x88, "ˆ"},        {0x89, "‰"},        {0x8A, "Š"}, {0x8B, "‹"}, {0x8C, "Œ"}, {0x8D, "\xC2\x8D"},
        {0x8E, "Ž"}, {0x8F, "\xC2\x8F"}, {0x90, "\xC2\x90"}, {0x91, "‘"}, {0x92, "’"}, {0x93, "“"}, {0x94, "”"},
        {0x95, "•"}, {0x96, "–"},        {0x97, "—"},        {0x98, "˜"}, {0x99, "™"}, {0x9A, "š"}, {0x9B, "›"},
        {0x9C, "œ"}, {0x9D, "\xC2\x9D"}, {0x9E, "ž"},        {0x9F, "Ÿ"},
    };
    // The five bytes paired with a two-byte UTF-8 sequence have no character in the page; they
    // convert to and from the code point of their own value, so both directions hold for all 32
    // rows.
    for (const auto& [byte, utf8] : cases) {
        EXPECT_EQ(zb::Cp1252ToUtf8(Byte(byte)), utf8) << std::hex << byte;
        EXPECT_EQ(zb::Utf8ToCp1252(utf8), Byte(byte)) << std::hex << byte;
    }
}

TEST(Cp1252Test, EveryByteRoundTripsAndLatin1PartIsUnchanged)
{
    std::string all;
    // Byte 0 is included; std::string holds it like any other byte, so the round trip also covers
    // an embedded NUL.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);

    const std::string utf8 = zb::Cp1252ToUtf8(all);
    EXPECT_TRUE(zb::IsValidUtf8(utf8));
    EXPECT_EQ(zb::Utf8ToCp1252(utf8), all);

    EXPECT_EQ(zb::Cp1252ToUtf8("Abc ~\x7F"), "Abc ~\x7F");
    // Bytes from 0xA0 up keep their value as the code point, as in Latin-1.
    EXPECT_EQ(zb::Cp1252ToUtf8("\xA0\xB0\xC4\xDF\xE9\xFF"), "\u00A0°Äßéÿ");
}

TEST(Cp1252Test, UnmappableAndMalformedInputBecomesQuestionMarks)
{
    struct Case {
        std::string utf8;
        std::string expected;
    };
    // A cut but well-formed start of a sequence gives one '?'. An overlong form, a surrogate, a
    // value above U+10FFFF, a five-byte form or a byte that cannot start a sequence gives one '?'
    // per byte.
    const Case cases[] = {
        {"Grüße",
         "Gr\xFC\xDF"
         "e"},
        {"€ 5 – ok™", "\x80 5 \x96 ok\x99"},
        {"中文", "??"},  // no code in the page
        {"a😀b", "a?b"},  // outside the BMP
        {"\xC2\x80", "?"},  // C1 control without a code
        {"\xC2\x9F", "?"},
        {"a\x80z", "a?z"},  // stray continuation byte
        {"a\xC3z", "a?z"},  // lead byte without continuation
        {"\xC3", "?"},  // cut at the end
        {"\xE2\x82", "?"},  // cut three-byte sequence: one replacement
        {"\xE2\x82z", "?z"},
        {"\xC0\xAF", "??"},  // overlong '/'
        {"\xE0\x80\xAF", "???"},  // overlong three-byte form
        {"\xED\xA0\x80", "???"},  // surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", "?????"},  // five-byte form
        {"\xFF\xFE", "??"},
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::Utf8ToCp1252(c.utf8), c.expected) << c.utf8;
}

TEST(Cp1252Test, ValidUtf8IsRecognised)
{
    // Each accepted edge sequence is paired with a refused one just past it: overlong below the
    // least value of a length, the surrogates, and values above U+10FFFF.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Grüße € 中文 😀", true},
        {"\x7F", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},  // last before the surrogates
        {"\xEF\xBF\xBF", true},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\x80", false},
        {"\xC1\xBF", false},  // overlong
        {"\xE0\x9F\xBF", false},  // overlong
        {"\xED\xA0\x80", false},  // surrogate
        {"\xF0\x8F\xBF\xBF", false},  // overlong
        {"\xF4\x90\x80\x80", false},  // too large
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},  // cut
        {"\xE2\x82\x41", false},
        {"ok\xA9", false},  // Windows-1252 '©' is not UTF-8
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(zb::IsValidUtf8(text), valid) << text;
}

}  // namespace
