/*
 * PDF names for font kinds and encodings, and text widths taken from the table a loader fills,
 * indexed from m_firstChar.
 */
#include "pdf/CPdfFont.h"

#include <array>

std::string CPdfFont::GetSubtypeName(std::int32_t fontType)
{
    // Indexed by the font type constant: FONT_TYPE1 (1) gives "Type1", FONT_TRUETYPE (4) gives
    // "TrueType".
    static constexpr std::array<const char*, 7> kNames = {"Type0",    "Type1",        "MMType1",     "Type3",
                                                          "TrueType", "CIDFontType0", "CIDFontType2"};
    if (fontType < 0 || fontType >= static_cast<std::int32_t>(kNames.size()))
        return {};
    return kNames[static_cast<size_t>(fontType)];
}

std::string CPdfFont::GetEncodingName(std::int32_t encoding)
{
    return encoding == ENCODING_WINANSI ? "WinAnsiEncoding" : "";
}

double CPdfFont::GetTextWidth(std::string_view text, double fontSize) const
{
    std::int64_t sum = 0;
    for (const char c : text)
        sum += GetCodeWidth(static_cast<unsigned char>(c));
    // The widths are in thousandths of an em, so two codes of width 667 at 10 points give 1334 /
    // 1000 * 10 = 13.34.
    return static_cast<double>(sum) / 1000.0 * fontSize;
}

std::int32_t CPdfFont::GetCodeWidth(unsigned char code) const
{
    // Codes outside m_firstChar..m_lastChar or past the table, as with the empty table before
    // loading, get m_defaultWidth.
    const std::int64_t index = std::int64_t{code} - m_firstChar;
    if (code >= m_firstChar && code <= m_lastChar && index < static_cast<std::int64_t>(m_widths.size()))
        return m_widths[static_cast<size_t>(index)];
    return m_defaultWidth;
}

void CPdfFont::Clear()
{
    m_widths.clear();
}
