/*
 * Tests that CPdfType1Font turns a Windows PFM metrics file into AFM text and parses it, and that
 * Load finds Type 1 faces by PostScript name. Converted widths are checked against the PFM's own
 * width table, read here by PfmWidth, and against the AFM written beside each fixture. CPdfAfmFont
 * parses AFM from either a file or a stream. The PFM header is little-endian, so the damage cases
 * patch it with a little-endian writer and expect MakeAfmText on bytes and ConvertPfmToAfm on a
 * file both to refuse each copy.
 */
#include "PdfTestFonts.h"
#include "pdf/CPdfType1Font.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using zb::test::FixtureFontDir;

std::vector<std::uint8_t> Pfm(const char* name)
{
    return zb::test::ReadWholeFileBytes(FixtureFontDir() / (std::string(name) + ".pfm"));
}

std::int32_t PfmWidth(const std::vector<std::uint8_t>& pfm, int code)
{
    // PFM header fields are little-endian.
    const auto dword = [&](size_t at) { return pfm[at] | pfm[at + 1] << 8 | pfm[at + 2] << 16 | pfm[at + 3] << 24; };
    // The width table's offset is the dword at 123, and its first entry belongs to the code at
    // byte 95, two bytes per entry: with 32 at byte 95, code 65 is read at offset + 66.
    const size_t at = static_cast<size_t>(dword(123)) + static_cast<size_t>(code - pfm[95]) * 2;
    // Entries are signed 16-bit values.
    return static_cast<std::int16_t>(pfm[at] | pfm[at + 1] << 8);
}

}  // namespace

// The converted PFM gives exactly the PFM's widths, and those of the AFM
// that fontforge wrote beside it, for every code the font has a glyph for
// (Euro, florin, circumflex, bullet, tilde and macron included).
TEST(Type1Font, PfmWidthsSurviveTheConversion)
{
    for (const char* name :
         {"ZbFixture-Regular", "ZbFixture-Bold", "ZbFixture-Italic", "ZbFixture-Light", "ZbFixtureMono"}) {
        const std::vector<std::uint8_t> pfm = Pfm(name);
        CPdfType1Font converted;
        // The AFM beside the PFM is parsed separately and serves as the second reference.
        ASSERT_TRUE(converted.ConvertPfmToAfm((FixtureFontDir() / (std::string(name) + ".pfm")).string())) << name;
        CPdfAfmFont own;
        ASSERT_TRUE(own.ParseAfm((FixtureFontDir() / (std::string(name) + ".afm")).string())) << name;
        // Byte 96 is the last character code, so every code the PFM covers is checked.
        for (int code = 32; code <= pfm[96]; ++code) {
            if (own.m_widths[static_cast<size_t>(code - 32)] == 0)
                continue;  // no glyph in the font
            // (The soft hyphen takes the hyphen's width by its glyph-list name.)
            if (PfmWidth(pfm, code) != 0) {
                // Codes whose PFM entry is 0 are compared only with the AFM.
                EXPECT_EQ(converted.m_widths[static_cast<size_t>(code - 32)], PfmWidth(pfm, code))
                    << name << " " << code;
            }
            EXPECT_EQ(converted.m_widths[static_cast<size_t>(code - 32)], own.m_widths[static_cast<size_t>(code - 32)])
                << name << " " << code;
        }
        // Each of these codes must have a nonzero width after conversion.
        for (const int code : {0x80, 0x83, 0x88, 0x95, 0x98, 0xAF})
            EXPECT_NE(converted.m_widths[static_cast<size_t>(code - 32)], 0) << name << " " << code;
        // The default width is the width of the space, code 32.
        EXPECT_EQ(converted.m_defaultWidth, PfmWidth(pfm, 32));
        // Glyphs the font lacks take the default width, not that of the glyph
        // under the same standard code (quotesingle's for (c), ellipsis's for 1/4).
        for (const int code : {0xA9, 0xBC})
            EXPECT_EQ(converted.m_widths[static_cast<size_t>(code - 32)], converted.m_defaultWidth)
                << name << " " << code;
    }
}

TEST(Type1Font, FacesLoadByPostScriptName)
{
    const struct {
        const char* face;
        int flags;
        const char* weight;
        int italicAngle;
    } cases[] = {
        {"ZbFixture-Regular", 32, "Medium", 0},   {"ZbFixture-Bold", 32 + 0x40000, "Bold", 0},
        {"ZbFixture-Italic", 32, "Medium", -12},  {"ZbFixture-Light", 32, "Light", 0},
        {"ZbFixtureMono", 1 + 32, "Medium", 0},   {"ZbFixtureSymbol", 4, "Medium", 0},
        {"NimbusSans-Regular", 32, "Regular", 0},  // an .afm beside the .t1, no .pfm
    };
    for (const auto& c : cases) {
        CPdfType1Font font;
        ASSERT_TRUE(font.Load(c.face)) << c.face;
        EXPECT_EQ(font.m_baseFont, c.face);
        EXPECT_EQ(font.m_fontType, 1);
        // Expected flags are 32 (Nonsymbolic), plus 1 (FixedPitch) for the mono face and 0x40000
        // (ForceBold) for the bold one; the symbol face has only 4 (Symbolic).
        EXPECT_EQ(font.m_flags, c.flags) << c.face;
        EXPECT_EQ(font.m_weight, c.weight) << c.face;
        EXPECT_EQ(font.m_italicAngle, c.italicAngle) << c.face;
    }
    CPdfType1Font symbol;
    ASSERT_TRUE(symbol.Load("ZbFixtureSymbol"));
    EXPECT_EQ(symbol.m_encodingScheme, "FontSpecific");
    EXPECT_EQ(symbol.m_widths['A' - 32], 722);  // by code: the symbol font has no glyph named "A"
    CPdfType1Font missing;
    // Name matching is exact: a different case, a space for the hyphen and the empty name all
    // fail.
    EXPECT_FALSE(missing.Load("zbfixture-regular"));
    EXPECT_FALSE(missing.Load("ZbFixture Regular"));
    EXPECT_FALSE(missing.Load(""));
}

TEST(Type1Font, AfmTextIsConvertedAndParsed)
{
    std::string afm;
    // MakeAfmText works on the PFM bytes in memory, with no file.
    ASSERT_TRUE(CPdfType1Font::MakeAfmText(Pfm("ZbFixture-Regular"), afm));
    EXPECT_TRUE(afm.starts_with("StartFontMetrics 2.0\nComment Fixture font of the Zentrobalt tests"));
    EXPECT_NE(afm.find("\nFontName ZbFixture-Regular\nEncodingScheme AdobeStandardEncoding\n"
                       "FullName ZbFixture Regular\nFamilyName ZbFixture\nWeight Medium\n"
                       "ItalicAngle 0\nIsFixedPitch false\nFontBBox -100 "),
              std::string::npos)
        << afm;
    // Codes here are AdobeStandardEncoding positions, so 169 names quotesingle, the glyph the
    // width test keeps off (c).
    EXPECT_NE(afm.find("C 169 ; WX 190 ; N quotesingle ;\n"), std::string::npos);
    EXPECT_NE(afm.find("C 193 ; WX 300 ; N grave ;\n"), std::string::npos);
    // A glyph with no code in the encoding is written with code -1.
    EXPECT_NE(afm.find("C -1 ; WX 610 ; N W80 ;\n"), std::string::npos);
    EXPECT_NE(afm.find("EndCharMetrics\nStartKernData\nStartKernPairs 3\nKPX A W -50\nKPX A V -80\nKPX V A -80\n"
                       "EndKernPairs\nEndKernData\nEndFontMetrics\n"),
              std::string::npos)
        << afm;

    // A hand-written AFM with Weight Bold, a font box, and a space entry that has no closing
    // semicolon.
    std::istringstream text("StartFontMetrics 2.0\nFontName X-Caps\nWeight Bold\nFontBBox -10 -20 30 40\n"
                            "EncodingScheme AdobeStandardEncoding\nStartCharMetrics 2\n"
                            "C 65 ; WX 667 ; N A ; B 14 0 654 718 ;\nC 32 ; WX 278 ; N space\nEndCharMetrics\n");
    CPdfAfmFont font;
    ASSERT_TRUE(font.ParseAfm(text));
    // m_nameMap finds metrics by glyph name; at throws if the name is absent.
    const AfmCharMetric* a = font.m_nameMap.at("A");
    EXPECT_EQ(a->code, 65);
    EXPECT_EQ(a->width, 667);
    EXPECT_EQ(a->llx, 14);
    EXPECT_EQ(a->ury, 718);
    EXPECT_EQ(font.m_flags, 32 + 0x20000 + 0x40000);
    EXPECT_EQ(font.m_fontBBox.left, -10);
    EXPECT_EQ(font.m_fontBBox.top, 40);
    EXPECT_EQ(font.m_widths['A' - 32], 667);
    // As in the PFM conversion, the default width is the space's width, 278.
    EXPECT_EQ(font.m_defaultWidth, 278);

    // The inputs fail for different reasons: no character metrics, metrics without EndCharMetrics,
    // a width too large for 32 bits, and a cap height below the 32-bit range.
    for (const char* broken : {"FontName X\n", "StartCharMetrics 1\nC 65 ; WX 667 ; N A ;\n",
                               "StartCharMetrics 1\nC 65 ; WX 99999999999 ; N A ;\nEndCharMetrics\n",
                               "CapHeight -3000000000\nStartCharMetrics 0\nEndCharMetrics\n"}) {
        std::istringstream in(broken);
        // The same CPdfAfmFont, already filled by the parse above, is reused for each case.
        EXPECT_FALSE(font.ParseAfm(in)) << broken;
    }
}

TEST(Type1Font, DamagedPfmsAreRefused)
{
    const std::vector<std::uint8_t> good = Pfm("ZbFixture-Regular");
    // Writes a little-endian 32-bit value, the PFM byte order.
    const auto put32 = [](std::vector<std::uint8_t>& f, size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Offsets match the labels: dfSize at 2, dfSizeFields at 117, extended metrics at 119, width
    // table at 123, kerning table at 131 and the name pointer at 139.
    const struct {
        const char* defect;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"dfSize differs from the length", [&](auto& f) { put32(f, 2, 12345); }},
        {"dfSizeFields not 30", [](auto& f) { f[117] = 29; }},
        {"name beyond the end", [&](auto& f) { put32(f, 139, static_cast<std::uint32_t>(f.size() + 10)); }},
        {"name without its terminator",
         [&](auto& f) {
             // The name pointer aims at the last byte, which is then overwritten, so no terminator
             // lies inside the file.
             put32(f, 139, static_cast<std::uint32_t>(f.size() - 1));
             f.back() = 'x';
         }},
        {"last char below first", [](auto& f) { f[96] = 20; }},
        {"width table beyond the end", [&](auto& f) { put32(f, 123, static_cast<std::uint32_t>(f.size() - 4)); }},
        {"extended metrics beyond the end", [&](auto& f) { put32(f, 119, 0xFFFFFFF0); }},
        {"kerning table beyond the end", [&](auto& f) { put32(f, 131, static_cast<std::uint32_t>(f.size() - 1)); }},
        {"header cut",
         [&](auto& f) {
             // dfSize is patched to the new length so the size check passes and only the cut
             // header is left to refuse.
             f.resize(100);
             put32(f, 2, 100);
         }},
    };
    const auto dir = zb::test::MakeTempDir("pfm");
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        std::string afm;
        EXPECT_FALSE(CPdfType1Font::MakeAfmText(bytes, afm)) << c.defect;
        zb::test::WriteBytes(dir / "damaged.pfm", bytes);
        CPdfType1Font font;
        EXPECT_FALSE(font.ConvertPfmToAfm((dir / "damaged.pfm").string())) << c.defect;
    }
    // A name far from the header, as fontforge writes it, is accepted.
    std::string afm;
    // The undamaged bytes convert, and the font name is read through the name pointer.
    EXPECT_TRUE(CPdfType1Font::MakeAfmText(good, afm));
    EXPECT_EQ(CPdfType1Font::ReadPfmFontName(good), "ZbFixture-Regular");
}
