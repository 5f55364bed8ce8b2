/*
 * Reads and writes a font definition as XML attributes and turns it into a logical font for a
 * device context. The fontsize attribute carries a "pt" suffix for point sizes, and
 * ParseReportFontSize reads that back into m_points. For example, size 12 in points is written as
 * "12pt", and size 40 in template units is written as "40".
 */
#include "reports/lib/CReportFont.h"

#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

#include <algorithm>

int CReportFont::ReadXml(const tinyxml2::XMLElement* node)
{
    if (node == nullptr) {
        return 0;
    }
    m_fontName = ReadTextAttribute(node, "fontname");
    m_typeface = ReadTextAttribute(node, "typeface");
    m_size = ParseReportFontSize(ReadTextAttribute(node, "fontsize"), m_points);
    m_bold = ReadBoolAttribute(node, "isbold");
    m_italic = ReadBoolAttribute(node, "isitalic");
    m_underline = ReadBoolAttribute(node, "isunderline");
    m_strikethrough = ReadBoolAttribute(node, "isstrikethrough");
    return 1;
}

int CReportFont::WriteXml(tinyxml2::XMLElement* node) const
{
    if (node == nullptr) {
        return 0;
    }
    node->SetAttribute("fontname", m_fontName.c_str());
    node->SetAttribute("typeface", m_typeface.c_str());
    node->SetAttribute("fontsize", (std::to_string(m_size) + (m_points ? "pt" : "")).c_str());
    SetBoolAttribute(node, "isbold", m_bold);
    SetBoolAttribute(node, "isitalic", m_italic);
    SetBoolAttribute(node, "isunderline", m_underline);
    SetBoolAttribute(node, "isstrikethrough", m_strikethrough);
    return 1;
}

std::int32_t CReportFont::CreateGdiFont(const zb::DeviceContext* dc, zb::LogFont& font, std::int32_t escapement,
                                        double zoom) const
{
    // The font is reset first, so on a 0 return the caller holds an empty LogFont rather than
    // stale values.
    font = zb::LogFont{};
    if (dc == nullptr || m_size == 0) {
        return 0;
    }
    // Larger heights than a metre draw nothing useful and strain the rasteriser.
    constexpr double kMaxHeight = 10000.0;
    // Zoom is applied with +0.5 before truncation: size 40 at zoom 1.5 gives 60.5, so the height
    // is 60.
    std::int32_t height = TruncToInt(std::clamp(m_size * zoom + 0.5, -kMaxHeight, kMaxHeight));
    if (m_points) {
        // For point sizes the zoomed value is converted using the device's physical vertical DPI.
        // A small size at a low zoom can come out as 0, which the next check treats as no font.
        height = PointsToLogicalHeight(*dc, height, 1.0, PhysicalDpiY(*dc));
    }
    if (height == 0) {
        return 0;
    }
    font.height = height;
    font.width = 0;
    font.escapement = escapement;
    // Orientation follows escapement so the glyphs turn with the baseline.
    font.orientation = escapement;
    font.weight = m_bold ? zb::FW_BOLD : zb::FW_NORMAL;
    font.italic = m_italic;
    font.underline = m_underline;
    font.strikeOut = m_strikethrough;
    font.charSet = 1;  // DEFAULT_CHARSET
    font.outPrecision = 4;  // OUT_TT_PRECIS
    font.faceName = m_typeface;
    return height;
}
