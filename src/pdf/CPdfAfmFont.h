#pragma once
// Metrics of a Type 1 font read from Adobe Font Metrics text. The widths of
// the WinAnsi codes 32..255 are taken by glyph name, through each code's
// Unicode value and the Adobe Glyph List.
#include "pdf/AfmCharMetric.h"
#include "pdf/CPdfFont.h"

#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <unordered_map>

class CPdfAfmFont : public CPdfFont {
public:
    CPdfAfmFont() = default;
    ~CPdfAfmFont() override = default;

    // False when the file cannot be read, the text lacks a complete
    // character-metrics section, or a number lies beyond the int range.
    bool ParseAfm(const std::string& path);
    bool ParseAfm(std::istream& text);

    // The record's width by name (by code for an empty name); 0 for ".notdef"
    // and when no record is found.
    std::int32_t GetGlyphWidth(std::int32_t code, const std::string& name) const;

    // The Adobe Glyph List name of a Unicode value; empty when it has none.
    static std::string GetGlyphName(std::uint16_t unicode);

    void Clear() override;

    std::unordered_map<std::string, const AfmCharMetric*> m_nameMap;
    std::unordered_map<std::int32_t, const AfmCharMetric*> m_codeMap;
    std::string m_weight;
    std::int32_t m_isFixedPitch = 0;
    std::int32_t m_isSymbolic = 0;
    std::string m_encodingScheme;

private:
    bool ParseHeader(std::istream& text);
    bool ParseCharMetrics(std::istream& text);
    const AfmCharMetric* FindGlyph(std::int32_t code, const std::string& name) const;
    const AfmCharMetric* FindConvertedGlyph(std::int32_t winCode) const;
    void SetWidths();

    std::deque<AfmCharMetric> m_records;  // owns every record; the maps point into it
    bool m_numberOutOfRange = false;
};
