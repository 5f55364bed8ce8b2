#pragma once
// A font definition of a report template, referred to by its fontname.
#include "reports/lib/ReportForward.h"

#include <cstdint>
#include <string>

class CReportFont {
public:
    CReportFont() = default;

    // 0 for a null node; the tag is not compared.
    int ReadXml(const tinyxml2::XMLElement* node);
    int WriteXml(tinyxml2::XMLElement* node) const;

    const std::string& GetFontName() const { return m_fontName; }
    const std::string& GetTypeface() const { return m_typeface; }
    // In points when IsPoints(), else in template units (the cell height).
    std::int32_t GetSize() const { return m_size; }
    bool IsPoints() const { return m_points; }
    bool IsBold() const { return m_bold; }
    bool IsItalic() const { return m_italic; }
    bool IsUnderline() const { return m_underline; }
    bool IsStrikethrough() const { return m_strikethrough; }

private:
    std::string m_fontName;
    std::string m_typeface;
    std::int32_t m_size = 0;
    bool m_points = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
};
