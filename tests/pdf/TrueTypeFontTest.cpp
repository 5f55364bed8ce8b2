/*
 * Tests that CPdfTtfFont finds TrueType files by exact full face name, reads their metrics onto a
 * 1000-unit scale, and measures CP1252 text. Widths of the installed Liberation files are checked
 * against Qt's QRawFont reading of the same file. Two fixture fonts pin exact values for the
 * caret-slope italic angle, OS/2 fallbacks, cmap selection and symbolic mapping. The last test
 * patches single fields of a good fixture with the big-endian helpers, and expects both the file
 * parser and the in-memory parser to refuse each damaged copy.
 */
#include "PdfTestFonts.h"
#include "pdf/CPdfTtfFont.h"
#include "platform/text/Cp1252.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QRawFont>
#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using zb::test::FixtureFontDir;

// Scales a length on a 2048-unit em to the 1000-unit scale the fields use, truncating toward zero:
// Units(1366) is 1366000 / 2048 = 666.99, so 666, and Units(-431) is -210.
std::int32_t Units(int fontUnits)
{
    return fontUnits * 1000 / 2048;
}

// Offset of a table in the directory of a TrueType file held in memory.
size_t TableOffset(const std::vector<std::uint8_t>& file, const char* tag)
{
    // numTables is at byte 4 and the 16-byte table records start at byte 12, each holding a tag, a
    // checksum, an offset and a length, with the offset at +8.
    const size_t count = CPdfTtfFont::ReadUShort(&file[4]);
    for (size_t i = 0; i < count; ++i)
        if (std::equal(tag, tag + 4, &file[12 + i * 16]))
            return CPdfTtfFont::ReadULong(&file[12 + i * 16 + 8]);
    // 0 means the tag is not in the directory.
    return 0;
}

// Writes big-endian, the TrueType byte order, so ReadUShort reads the value back.
void PutUShort(std::vector<std::uint8_t>& file, size_t at, std::uint16_t value)
{
    file[at] = static_cast<std::uint8_t>(value >> 8);
    file[at + 1] = static_cast<std::uint8_t>(value);
}

void PutULong(std::vector<std::uint8_t>& file, size_t at, std::uint32_t value)
{
    PutUShort(file, at, static_cast<std::uint16_t>(value >> 16));
    PutUShort(file, at + 2, static_cast<std::uint16_t>(value));
}

// QRawFont needs the font database of a GUI application.
void EnsureGuiApplication()
{
    // Static because QGuiApplication keeps references to argc and argv for its whole life; the
    // static app is built once and outlives every test.
    static int argc = 1;
    static char name[] = "test_pdf";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // Must be set before the application is constructed so the font database loads without a
        // display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

}  // namespace

TEST(TrueTypeFont, FacesAreFoundByExactFullName)
{
    std::string file;
    // Common face names resolve to the installed Liberation files, as the path checks show.
    EXPECT_TRUE(CPdfTtfFont::FindFontFile("Arial", file));
    EXPECT_TRUE(file.ends_with("LiberationSans-Regular.ttf")) << file;
    EXPECT_TRUE(CPdfTtfFont::FindFontFile("Arial Bold", file));
    EXPECT_TRUE(file.ends_with("LiberationSans-Bold.ttf")) << file;
    EXPECT_TRUE(CPdfTtfFont::FindFontFile("Courier New", file));
    EXPECT_TRUE(CPdfTtfFont::FindFontFile("Liberation Serif Italic", file));
    EXPECT_TRUE(file.ends_with("LiberationSerif-Italic.ttf")) << file;
    // Lookup is exact, so a different case, a trailing space, an uninstalled family or an empty
    // name all fail.
    for (const char* missing : {"arial", "Arial ", "DejaVu Sans", "Nonexistent Face", ""})
        EXPECT_FALSE(CPdfTtfFont::FindFontFile(missing, file)) << missing;
    // A failed lookup clears the output path, so the last call leaves it empty.
    EXPECT_TRUE(file.empty());

    CPdfTtfFont font;
    ASSERT_TRUE(font.Load("Times New Roman"));
    // The base font name is the face name with its spaces removed.
    EXPECT_EQ(font.m_baseFont, "TimesNewRoman");
    EXPECT_EQ(font.m_fontType, 4);
    EXPECT_EQ(font.m_firstChar, 32);
    EXPECT_EQ(font.m_lastChar, 255);
    EXPECT_EQ(font.m_flags, 32);
    // Load is case-sensitive like FindFontFile.
    EXPECT_FALSE(font.Load("times new roman"));
}

// The widths of the Liberation files agree with Qt's reading of the same file.
TEST(TrueTypeFont, TextWidthsAgreeWithQRawFont)
{
    EnsureGuiApplication();
    const char* texts[] = {"Größe", "°C", "m³/h", "Hello, World!", "(x) \\ y", "€ƒ…‰", "WWWWiiii", "0123456789"};
    const struct {
        const char* face;
        bool bold;
    } faces[] = {{"Arial", false}, {"Arial", true}, {"Times New Roman", false}, {"Courier New", false}};
    for (const auto& face : faces) {
        CPdfTtfFont font;
        ASSERT_TRUE(font.Load(face.face, face.bold, false)) << face.face;
        std::string path;
        ASSERT_TRUE(CPdfTtfFont::FindFontFile(std::string(face.face) + (face.bold ? " Bold" : ""), path));
        // At pixel size 1000, QRawFont's advances are already in thousandths of the em, the scale
        // GetTextWidth uses.
        const QRawFont raw(QString::fromStdString(path), 1000, QFont::PreferNoHinting);
        ASSERT_TRUE(raw.isValid());
        for (const char* text : texts) {
            // CPdfTtfFont measures CP1252 bytes while Qt measures the Unicode string, so this also
            // checks the byte-to-glyph mapping for characters such as the Euro sign and the
            // ellipsis.
            const std::string cp1252 = zb::Utf8ToCp1252(text);
            const double size = 16.0;
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUtf8(text));
            double expected = 0;
            for (const QPointF& advance : raw.advancesForGlyphIndexes(glyphs))
                expected += advance.x();
            expected = expected / 1000.0 * size;
            // The tolerance is one thousandth of the size per byte, one rounded unit per
            // character: the five CP1252 bytes of "Größe" at 16 allow 0.08.
            EXPECT_NEAR(font.GetTextWidth(cp1252, size), expected, size * double(cp1252.size()) / 1000.0)
                << face.face << " " << text;
        }
    }
}

TEST(TrueTypeFont, BoldTextGetsTheBoldFilesWidths)
{
    CPdfTtfFont regular, bold;
    ASSERT_TRUE(regular.Load("Arial"));
    ASSERT_TRUE(bold.Load("Arial", true, false));
    EXPECT_EQ(bold.m_baseFont, "Arial");
    // A margin above 5% shows that the bold file's widths were measured, not the regular file's.
    EXPECT_GT(bold.GetTextWidth("Sizing report", 16), regular.GetTextWidth("Sizing report", 16) * 1.05);
    // 0x40000 is the ForceBold bit of the PDF font flags, set although the base font name stays
    // the family name.
    EXPECT_TRUE(bold.m_flags & 0x40000);
}

TEST(TrueTypeFont, FixtureWithoutPostTable)
{
    CPdfTtfFont font;
    // ParseTtf reads a font from a path directly, without the name lookup.
    ASSERT_TRUE(font.ParseTtf((FixtureFontDir() / "ZbTtfNoPost.ttf").string()));
    // Italic angle from the caret slope (rise 2048, run 427): -11.78 degrees.
    EXPECT_EQ(font.m_italicAngle, -11);
    EXPECT_FALSE(font.m_isFixedPitch);
    EXPECT_EQ(font.m_flags, 32);
    EXPECT_EQ(font.m_capHeight, 699);  // OS/2 version 1: 0.7 of the em
    // Ascent and descent are scaled like the widths and keep their sign: Units(-431) is -210.
    EXPECT_EQ(font.m_ascent, Units(1491));
    EXPECT_EQ(font.m_descent, Units(-431));
    EXPECT_EQ(font.m_defaultWidth, Units(904));
    // The head box as fontTools computed it from the glyph boxes.
    EXPECT_EQ(font.m_fontBBox.left, Units(50));
    EXPECT_EQ(font.m_fontBBox.bottom, 0);
    EXPECT_EQ(font.m_fontBBox.right, Units(1486));
    EXPECT_EQ(font.m_fontBBox.top, Units(1400));
    EXPECT_EQ(font.m_stemV, 80);

    const struct {
        int code;
        int width;
    } widths[] = {
        {'A', Units(1366)},  {0x80, Units(1139)},  // Euro through the Unicode map
        {0xE4, Units(1139)}, {0x7F, Units(1000)},  // 0x7F is U+2302
        {'C', Units(1000)},  // only in the Macintosh map; a glyph past the hmtx records
        {'Z', Units(1536)},  // format 0 gives every byte a glyph, .notdef here
    };
    for (const auto& w : widths)
        EXPECT_EQ(font.GetCharWidth(w.code), w.width) << w.code;
    // Glyphs 11 and 100 both get Units(1000) = 488, the width of the glyph past the hmtx records.
    EXPECT_EQ(font.GetAdvanceWidth(11), Units(1000));
    EXPECT_EQ(font.GetAdvanceWidth(100), Units(1000));
    // Text width is the sum of the character widths times the size over 1000: 2 × 666 × 10 / 1000
    // = 13.32.
    EXPECT_DOUBLE_EQ(font.GetTextWidth("AA", 10), 2 * Units(1366) / 100.0);
    EXPECT_DOUBLE_EQ(font.GetTextWidth("", 10), 0.0);
    // A code below the first character 32 takes the default width, Units(904) = 441, so 4.41 at
    // size 10.
    EXPECT_DOUBLE_EQ(font.GetTextWidth("\x01", 10), Units(904) / 100.0);
}

TEST(TrueTypeFont, SymbolFixtureMapsF0xxCodesToBytes)
{
    CPdfTtfFont font;
    ASSERT_TRUE(font.ParseTtf((FixtureFontDir() / "ZbTtfSymbol.ttf").string()));
    EXPECT_TRUE(font.m_isSymbolic);
    // 4 is Symbolic and 64 is Italic, plus ForceBold; Nonsymbolic (32) is absent.
    EXPECT_EQ(font.m_flags, 4 + 64 + 0x40000);
    // m_widths is indexed by code - 32, and a code with no glyph keeps width 0.
    EXPECT_EQ(font.m_widths['a' - 32], Units(1300));
    EXPECT_EQ(font.m_widths[0xB7 - 32], Units(900));
    EXPECT_EQ(font.m_widths['c' - 32], 0);
}

TEST(TrueTypeFont, DamagedFilesAreRefused)
{
    const std::vector<std::uint8_t> good = zb::test::ReadWholeFileBytes(FixtureFontDir() / "ZbTtfNoPost.ttf");
    ASSERT_FALSE(good.empty());
    // Offsets taken from the undamaged directory, which the cases use to reach fields inside head,
    // hhea and cmap.
    const size_t head = TableOffset(good, "head");
    const size_t hhea = TableOffset(good, "hhea");
    const size_t cmap = TableOffset(good, "cmap");
    // In TrueType layout, unitsPerEm is at head+18 and numberOfHMetrics at hhea+34; cmap holds its
    // record count at +2 and 8-byte encoding records from +4, each with its subtable offset at +4.
    const struct {
        const char* defect;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"cut after the offset table", [](auto& f) { f.resize(20); }},
        {"cut in the middle", [](auto& f) { f.resize(f.size() / 2); }},
        {"shorter than the offset table", [](auto& f) { f.resize(6); }},
        {"numTables beyond the file", [](auto& f) { PutUShort(f, 4, 0x7FFF); }},
        {"unitsPerEm 0", [&](auto& f) { PutUShort(f, head + 18, 0); }},
        {"numberOfHMetrics 0", [&](auto& f) { PutUShort(f, hhea + 34, 0); }},
        {"numberOfHMetrics beyond hmtx", [&](auto& f) { PutUShort(f, hhea + 34, 0xFFFF); }},
        {"cmap subtable offset beyond the end", [&](auto& f) { PutULong(f, cmap + 4 + 4, 0x7FFFFFF0); }},
        {"cmap record count beyond the end", [&](auto& f) { PutUShort(f, cmap + 2, 0xFFFF); }},
        {"format 4 segment count beyond its length",
         [&](auto& f) {
             // The subtable offset of the second encoding record sits at cmap + 4 + 8 + 4;
             // segCountX2 is at +6 in that subtable.
             const size_t sub = cmap + CPdfTtfFont::ReadULong(&f[cmap + 4 + 8 + 4]);
             PutUShort(f, sub + 6, 0xFFFE);
         }},
        {"format 4 length beyond the table",
         [&](auto& f) {
             const size_t sub = cmap + CPdfTtfFont::ReadULong(&f[cmap + 4 + 8 + 4]);
             // Offset +2 is the subtable's length field.
             PutUShort(f, sub + 2, 0xFFF0);
         }},
        {"table offset beyond the file",
         [](auto& f) {
             // Moves every table record's offset past the end of the file.
             for (size_t i = 0; i < CPdfTtfFont::ReadUShort(&f[4]); ++i)
                 PutULong(f, 12 + i * 16 + 8, 0xFFFFFF00);
         }},
    };
    const auto dir = zb::test::MakeTempDir("ttf");
    // Each damaged copy is tried both ways: ParseTtf on a written file and ParseTtfData on the
    // bytes in memory.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        const auto path = dir / "damaged.ttf";
        zb::test::WriteBytes(path, bytes);
        CPdfTtfFont font;
        EXPECT_FALSE(font.ParseTtf(path.string())) << c.defect;
        EXPECT_FALSE(font.ParseTtfData(bytes, "memory")) << c.defect;
    }
    CPdfTtfFont font;
    // A path that does not exist is refused too.
    EXPECT_FALSE(font.ParseTtf((dir / "missing.ttf").string()));
    // CFF outlines are not TrueType.
    EXPECT_FALSE(font.ParseTtf("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
}
