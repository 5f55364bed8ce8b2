#pragma once
// Metrics of one simple PDF font in thousandths of an em: what the font
// dictionary and its descriptor carry, and the widths of the codes that text
// is measured with. The TrueType and Type 1 loaders fill it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PdfFontBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class CPdfFont {
public:
    static constexpr std::int32_t FONT_TYPE1 = 1;
    static constexpr std::int32_t FONT_TRUETYPE = 4;
    static constexpr std::int32_t ENCODING_WINANSI = 0;

    CPdfFont() = default;
    virtual ~CPdfFont() = default;
    CPdfFont(const CPdfFont&) = delete;
    CPdfFont& operator=(const CPdfFont&) = delete;

    // The /Subtype name of a font kind ("TrueType" for 4); empty for others.
    static std::string GetSubtypeName(std::int32_t fontType);
    // "WinAnsiEncoding" for 0; empty for others.
    static std::string GetEncodingName(std::int32_t encoding);

    // Width in points of single-byte (Windows-1252) text at fontSize.
    double GetTextWidth(std::string_view text, double fontSize) const;
    // Width of one code in thousandths of an em.
    std::int32_t GetCodeWidth(unsigned char code) const;

    // The character cell (ascent plus descent) that a font height in cell
    // units stands for, as printing measures it, in thousandths of an em.
    std::int32_t GetCellHeight() const { return m_cellAscent + m_cellDescent; }

    // Frees the width table.
    virtual void Clear();

    std::int32_t m_fontType = 0;
    std::string m_resourceName;
    std::string m_baseFont;
    std::int32_t m_firstChar = 0;
    std::int32_t m_lastChar = -1;
    std::vector<std::int32_t> m_widths;  // m_firstChar..m_lastChar, empty until loaded
    std::int32_t m_encoding = ENCODING_WINANSI;
    std::int32_t m_flags = 0;
    PdfFontBox m_fontBBox;
    std::int32_t m_stemV = 0;
    std::int32_t m_italicAngle = 0;
    std::int32_t m_capHeight = 0;
    std::int32_t m_ascent = 0;
    std::int32_t m_descent = 0;
    std::int32_t m_defaultWidth = 0;
    // The cell above and below the baseline (both positive), thousandths of an em.
    std::int32_t m_cellAscent = 900;
    std::int32_t m_cellDescent = 200;
};
