/*
 * Implements the htmltext element: XML storage of its box, font name and markup, copying, and
 * drawing. Draw expands the report's variables in the markup and selects the named font through
 * the report. It then hands the text to CHtmlTextDrawer inside the box scaled to drawing
 * coordinates, and adds corner markers and the hit-region frame when asked.
 */
#include "reports/lib/CReportHtmlText.h"

#include "reports/lib/CHtmlTextDrawer.h"
#include "reports/lib/CReport.h"
#include "reports/lib/ReportDcObjects.h"
#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

CReportHtmlText::CReportHtmlText() : CReportBox("htmltext")
{ }

CReportHtmlText::CReportHtmlText(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::string fontName, std::string markup)
    : CReportBox("htmltext", width, height), m_fontName(std::move(fontName)), m_markup(std::move(markup))
{
    SetPosition(x, y);
    // Built at zoom 1, the stored hit region matches the template box until a draw with a region
    // frame recomputes it at that zoom.
    UpdateHitRegion(1.0);
}

int CReportHtmlText::WriteXml(tinyxml2::XMLElement* node) const
{
    // Only the item attributes (sortorder, displaycondition, x, y) come from the base chain; width
    // and height are written here.
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    node->SetAttribute("fontname", m_fontName.c_str());
    WriteBodyText(node, m_markup);
    return 1;
}

int CReportHtmlText::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    m_fontName = ReadTextAttribute(node, "fontname");
    // The markup is kept as the node's body text rather than as an attribute.
    m_markup = ReadBodyText(node);
    UpdateHitRegion(1.0);
    return 1;
}

void CReportHtmlText::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    auto* html = dynamic_cast<CReportHtmlText*>(target);
    if (html == nullptr) {
        return;
    }
    html->m_fontName = m_fontName;
    html->m_markup = m_markup;
    html->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportHtmlText::Clone() const
{
    return CloneAs<CReportHtmlText>();
}

void CReportHtmlText::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    CReport* report = OwnerReport();
    // Without an owner report there are no variables to expand and no font to select, so nothing
    // is drawn, not even markers.
    if (dc == nullptr || report == nullptr || IsDisplayed() == 0 || m_width <= 0 || m_height <= 0) {
        return;
    }
    // Sums are taken in 64 bits and clamped before scaling. Because ScaleY flips y, box.top is
    // numerically above box.bottom: y 100, height 50, no border and zoom 1 give top -99 and bottom
    // -149.
    const zb::Rect box{ScaleX(GetX(), zoom), ScaleY(GetY(), zoom),
                       ScaleX(ClampReportValue(std::int64_t{GetX()} + m_width), zoom),
                       ScaleY(ClampReportValue(std::int64_t{GetY()} + m_height), zoom)};
    std::string markup = report->ExpandVariables(m_markup);
    if (!markup.empty()) {  // an empty table cell, say, draws nothing
        const ReportDcObjects restore(*dc);
        zb::LogFont font;
        // If the report cannot select the font, the text is drawn with whatever font the dc
        // already holds.
        if (report->SelectFont(dc, m_fontName, font, 0, zoom)) {
            SelectFontIfChanged(*dc, font);
        }
        CHtmlTextDrawer drawer(std::move(markup));
        // A mutable copy is passed to the drawer, so box stays as computed for the markers below.
        zb::Rect rect = box;
        drawer.SetPhysicalResolution(true);
        drawer.SetZoom(zoom);
        drawer.Draw(dc, rect, false);
    }
    if (showMarkers != 0) {
        DrawMarker(dc, box.left, box.top);
        DrawMarker(dc, box.left, box.bottom);
        DrawMarker(dc, box.right, box.top);
        DrawMarker(dc, box.right, box.bottom);
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
