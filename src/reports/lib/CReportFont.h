#pragma once
// A font definition of a report template, referred to by its fontname.
#include "reports/lib/ReportForward.h"

#include "platform/gdi/LogFont.h"

#include <cstdint>
#include <string>

class CReportFont {
public:
    CReportFont() = default;

    // 0 for a null node; the tag is not compared.
    int ReadXml(const tinyxml2::XMLElement* node);
    int WriteXml(tinyxml2::XMLElement* node) const;

    // Fills font for the device context: the size at the zoom, in points as a
    // character height, else as a cell height in logical units; the given
    // escapement in tenths of a degree. Returns the height, 0 when no font was
    // made (no dc, size 0).
    std::int32_t CreateGdiFont(const zb::DeviceContext* dc, zb::LogFont& font, std::int32_t escapement,
                               double zoom) const;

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
