/*
 * Checks the PDF glyph tables against fixed cases: glyph names found from Unicode values, the
 * order and uniqueness of the glyph list, the names and standard codes of the Windows table, and
 * WinAnsi bytes read as Unicode. Each case table streams its input into the failure message, so a
 * failing case names itself.
 */
#include "pdf/AglGlyphList.h"
#include "pdf/CPdfAfmFont.h"
#include "pdf/WinAnsi.h"
#include "pdf/WinGlyphTables.h"

#include <gtest/gtest.h>

#include <set>

TEST(GlyphTables, GlyphNamesOfUnicodeValues)
{
    // Several values share a name, such as 0x0020 and 0x00A0 for space, and values without a glyph
    // expect an empty name.
    const struct {
        std::uint16_t unicode;
        const char* name;
    } cases[] = {
        {0x0020, "space"}, {0x00A0, "space"},        {0x2206, "Delta"},    {0x0394, "Delta"}, {0x20AC, "Euro"},
        {0x0041, "A"},     {0x2070, "zerosuperior"}, {0xF6C1, "Scedilla"}, {0x0000, ""},      {0x0080, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPdfAfmFont::GetGlyphName(c.unicode), c.name) << std::hex << c.unicode;
    // The code page's Euro byte finds its name although the Windows table has a placeholder.
    EXPECT_EQ(CPdfAfmFont::GetGlyphName(WinAnsiToUnicode(0x80)), "Euro");
    EXPECT_EQ(g_winGlyphNames[0x80], "W80");
}

TEST(GlyphTables, GlyphListIsOrderedWithUniqueValues)
{
    EXPECT_EQ(g_aglGlyphNames.front(), "A");
    EXPECT_EQ(g_aglUnicodes[2], 0x01FC);
    EXPECT_EQ(g_aglGlyphNames.back(), "zeta");
    std::set<std::int32_t> values;
    int corporateUse = 0;
    // Names must not decrease from one entry to the next, and a value already in the set fails the
    // insert, naming the glyph.
    for (size_t i = 0; i < AGL_GLYPH_COUNT; ++i) {
        if (i > 0) {
            EXPECT_LE(g_aglGlyphNames[i - 1], g_aglGlyphNames[i]);
        }
        EXPECT_TRUE(values.insert(g_aglUnicodes[i]).second) << g_aglGlyphNames[i];
        // The comparison adds 1 for each value from 0xE000 to 0xF8FF.
        corporateUse += g_aglUnicodes[i] >= 0xE000 && g_aglUnicodes[i] <= 0xF8FF;
    }
    EXPECT_EQ(corporateUse, 171);
    EXPECT_EQ(*values.begin(), 0x0020);
    EXPECT_EQ(*values.rbegin(), 0xFB4B);
}

TEST(GlyphTables, WindowsNamesAndStandardCodes)
{
    const struct {
        int code;
        const char* name;
        int standard;
    } cases[] = {
        {39, "quotesingle", 169}, {96, "grave", 193},      {146, "quoteright", 0}, {136, "asciicircum", 94},
        {149, "bullet1", 0},      {160, "reqspace", 0},    {173, "syllable", 0},   {175, "overbar", 0},
        {4, "macron", 197},       {16, "hungarumlaut", 0}, {10, "W0a", 205},       {127, "W7f", 127},
        {158, "W9e", 0},          {248, "oslash", 249},    {65, "A", 65},
    };
    // Each code is checked in both tables; several cases expect standard code 0.
    for (const auto& c : cases) {
        EXPECT_EQ(g_winGlyphNames[static_cast<size_t>(c.code)], c.name) << c.code;
        EXPECT_EQ(g_winToStandardCode[static_cast<size_t>(c.code)], c.standard) << c.code;
    }
}

TEST(GlyphTables, WinAnsiBytesAsUnicode)
{
    const struct {
        std::uint8_t code;
        char16_t unicode;
    } cases[] = {{0x41, 0x41},  {0x7F, 0x2302}, {0x80, 0x20AC}, {0x81, 0x81},
                 {0x9F, 0x178}, {0xE4, 0xE4},   {0x96, 0x2013}};
    for (const auto& c : cases)
        EXPECT_EQ(WinAnsiToUnicode(c.code), c.unicode) << int(c.code);
}
