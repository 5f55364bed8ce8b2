#include "reports/lib/CReportFont.h"

#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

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
