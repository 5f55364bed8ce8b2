#include "platform/gdi/FontFace.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGuiApplication>

#include "platform/text/AsciiCase.h"

namespace zb {
namespace {

struct FamilyAlias {
    const char* faceName;
    const char* family;
};

// Metric-compatible stand-ins for the Windows core fonts.
constexpr FamilyAlias kFamilyAliases[] = {
    {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},        {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
};

constexpr const char* kFallbackFamily = "Liberation Sans";

// Reads a big-endian signed 16-bit value, as font tables store them: bytes 0xFF 0xFE give -2.
// Reading past the table's end yields 0, and so does reading an empty table of an invalid font;
// the callers treat 0 as absent.
int ReadInt16(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    const auto hi = static_cast<uint8_t>(table[offset]);
    const auto lo = static_cast<uint8_t>(table[offset + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>((hi << 8) | lo));
}

int ReadUInt16(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    return (static_cast<uint8_t>(table[offset]) << 8) | static_cast<uint8_t>(table[offset + 1]);
}

int RoundToInt(double value)
{
    return static_cast<int>(std::lround(value));
}

QRawFont LoadRawFont(const QString& family, const LogFont& font)
{
    QFont qfont(family);
    // A weight of 0 or below means the default weight; any other is clamped to 1..1000 before the
    // cast.
    const int weight = font.weight <= 0 ? FW_NORMAL : std::clamp(font.weight, 1, 1000);
    qfont.setWeight(static_cast<QFont::Weight>(weight));
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // A size only for loading; the constructor sets the pixel size to the em height once that is
    // known.
    qfont.setPixelSize(64);
    return QRawFont::fromFont(qfont);
}

}  // namespace

QString FontFace::ResolveFamily(const std::string& faceName)
{
    for (const FamilyAlias& alias : kFamilyAliases) {
        // Matching ignores ASCII case, so "ARIAL" and "Arial" take the same alias. Unknown names
        // pass through unchanged, and an empty name gets the fallback family.
        if (EqualsIgnoreAsciiCase(faceName, alias.faceName))
            return QString::fromLatin1(alias.family);
    }
    return faceName.empty() ? QString::fromLatin1(kFallbackFamily) : QString::fromStdString(faceName);
}

QString FontFace::FallbackFamily()
{
    return QString::fromLatin1(kFallbackFamily);
}

FontFace::FontFace(const LogFont& font, double defaultEm) : m_font(font)
{
    const QString family = ResolveFamily(font.faceName);
    // Without an application there is no font database: the face stays empty.
    if (QGuiApplication::instance())
        m_raw = LoadRawFont(family, font);
    // A face that is not installed gets the same stand-in in every process,
    // whatever the font configuration would offer.
    if (QGuiApplication::instance() &&
        (!m_raw.isValid() || m_raw.familyName().compare(family, Qt::CaseInsensitive) != 0))
        m_raw = LoadRawFont(QString::fromLatin1(kFallbackFamily), font);

    const double unitsPerEm = m_raw.isValid() && m_raw.unitsPerEm() > 0 ? m_raw.unitsPerEm() : 2048.0;
    const QByteArray os2 = m_raw.fontTable("OS/2");
    const QByteArray hhea = m_raw.fontTable("hhea");
    // GDI's cell is usWinAscent + usWinDescent of the OS/2 table.
    double winAscent = ReadUInt16(os2, 74);
    double winDescent = ReadUInt16(os2, 76);
    // When OS/2 is missing or its Windows cell is zero, hhea's ascender and negated descender
    // stand in. Failing that, fixed fractions of the em are used.
    if (winAscent + winDescent <= 0) {
        winAscent = ReadInt16(hhea, 4);
        winDescent = -ReadInt16(hhea, 6);
    }
    if (winAscent + winDescent <= 0) {
        winAscent = 0.9 * unitsPerEm;
        winDescent = 0.2 * unitsPerEm;
    }
    // For example, a cell of 2304 units on a 2048-unit em gives 1.125. A LogFont height of 45 then
    // yields an em of 40, and a height of -40 yields the same em.
    const double cellPerEm = (winAscent + winDescent) / unitsPerEm;

    if (font.height < 0)
        m_em = -static_cast<double>(font.height);
    else if (font.height > 0)
        m_em = font.height / cellPerEm;
    else
        m_em = defaultEm;
    const double scale = m_em / unitsPerEm;
    m_ascent = winAscent * scale;
    m_descent = winDescent * scale;
    // Without a valid font the metrics above are still computed, from the fallback units per em,
    // but Layout and Width return 0.
    if (m_raw.isValid())
        m_raw.setPixelSize(m_em);

    m_underlineThickness = std::max(1.0, m_raw.isValid() ? m_raw.lineThickness() : m_em / 14.0);
    m_underlinePosition = m_raw.isValid() ? m_raw.underlinePosition() : m_em / 10.0;
    const int strikeSize = ReadInt16(os2, 26);
    const int strikePosition = ReadInt16(os2, 28);
    m_strikeOutThickness = strikeSize > 0 ? std::max(1.0, strikeSize * scale) : m_underlineThickness;
    m_strikeOutPosition = strikePosition > 0 ? strikePosition * scale : m_ascent / 3.0;

    TextMetrics& tm = m_metrics;
    // A positive height is kept exactly as the cell height; otherwise the scaled cell is rounded.
    // Descent is the remainder, so ascent + descent always equals height: with height 45 and an
    // ascent of 36.2, ascent is 36 and descent 9.
    tm.height = font.height > 0 ? font.height : RoundToInt(m_ascent + m_descent);
    tm.ascent = RoundToInt(m_ascent);
    tm.descent = tm.height - tm.ascent;
    // In the example above, the internal leading is 45 - 40 = 5.
    tm.internalLeading = tm.height - RoundToInt(m_em);
    // GDI's external leading: what hhea's line gap adds beyond the Windows cell.
    const double hheaLineHeight = ReadInt16(hhea, 4) - ReadInt16(hhea, 6) + ReadInt16(hhea, 8);
    tm.externalLeading = std::max(0, RoundToInt((hheaLineHeight - winAscent - winDescent) * scale));
    tm.aveCharWidth = RoundToInt(WeightedAverageWidth());
    tm.maxCharWidth = RoundToInt(ReadUInt16(hhea, 10) * scale);
    tm.weight = font.weight <= 0 ? FW_NORMAL : font.weight;
    tm.overhang = 0;
    tm.italic = font.italic;
    tm.underlined = font.underline;
    tm.struckOut = font.strikeOut;
}

double FontFace::Layout(const QString& text, QList<quint32>& glyphs, QList<QPointF>& positions) const
{
    glyphs.clear();
    positions.clear();
    if (!m_raw.isValid() || text.isEmpty())
        return 0;
    glyphs = m_raw.glyphIndexesForString(text);
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    // Each glyph sits on baseline 0 at the sum of the advances before it. The final sum is the
    // text's advance width.
    positions.reserve(glyphs.size());
    double x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    return x;
}

double FontFace::WeightedAverageWidth() const
{
    // The lower-case letters and the blank weighted by their frequency in
    // English text: the classic average width that Windows reports.
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    if (!m_raw.isValid())
        return 0;
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(QStringLiteral("abcdefghijklmnopqrstuvwxyz "));
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double sum = 0;
    // The bound of 27 keeps the loop inside the weight table whatever the glyph list's length. The
    // weighted sum is then scaled down by 1000.
    for (qsizetype i = 0; i < advances.size() && i < 27; ++i)
        sum += advances[i].x() * kWeights[i];
    return sum / 1000.0;
}

double FontFace::Width(const QString& text) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    return Layout(text, glyphs, positions);
}

}  // namespace zb
