/*
 * Implements the line element: a segment from the item anchor to (m_x2, m_y2) with a pen width and
 * colour. Every change of the endpoints through construction, XML reading or copying is followed
 * by UpdateHitRegion at zoom 1. Move and Constrain treat the second point the same way as the
 * anchor, so both ends stay within the same bounds.
 */
#include "reports/lib/CReportLine.h"

#include "reports/lib/ReportDcObjects.h"
#include "reports/lib/ReportDrawing.h"

#include <algorithm>

#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

CReportLine::CReportLine() : CReportItem("line")
{ }

CReportLine::CReportLine(std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2, ReportColor color,
                         std::int32_t penWidth)
    : CReportItem("line"),
      m_x2(ClampReportValue(x2)),
      m_y2(ClampReportValue(y2)),
      m_penWidth(ClampReportValue(penWidth)),
      m_color(color)
{
    SetPosition(x, y);
    UpdateHitRegion(1.0);
}

int CReportLine::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "x2", m_x2);
    SetIntAttribute(node, "y2", m_y2);
    SetIntAttribute(node, "penwidth", m_penWidth);
    SetColorAttribute(node, "color", m_color);
    return 1;
}

int CReportLine::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_x2 = ReadCoordinateAttribute(node, "x2");
    m_y2 = ReadCoordinateAttribute(node, "y2");
    // The pen width is read as a plain integer, not as a coordinate.
    m_penWidth = ReadIntAttribute(node, "penwidth");
    m_color = ReadColorAttribute(node, "color");
    UpdateHitRegion(1.0);
    return 1;
}

void CReportLine::CopyTo(CReportElement* target) const
{
    CReportItem::CopyTo(target);
    auto* line = dynamic_cast<CReportLine*>(target);
    if (line == nullptr) {
        return;
    }
    line->m_x2 = m_x2;
    line->m_y2 = m_y2;
    line->m_penWidth = m_penWidth;
    line->m_color = m_color;
    // CReportItem::CopyTo already rebuilt the region from the target's old endpoints; this call
    // uses the copied ones.
    line->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportLine::Clone() const
{
    auto copy = std::make_unique<CReportLine>();
    CopyTo(copy.get());
    return copy;
}

void CReportLine::UpdateHitRegion(double zoom)
{
    ReportRegion region;
    // Replaces the stored region with the single band polygon for the current ends at this zoom.
    MakeLineRegion(region, GetX(), GetY(), m_x2, m_y2, m_penWidth, zoom);
    SetHitRegion(std::move(region));
}

void CReportLine::Move(std::int32_t dx, std::int32_t dy)
{
    CReportItem::Move(dx, dy);
    m_x2 = ClampReportValue(std::int64_t{m_x2} + dx);
    m_y2 = ClampReportValue(std::int64_t{m_y2} + dy);
}

void CReportLine::Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    CReportItem::Constrain(left, top, right, bottom);
    if (m_x2 < left) {
        m_x2 = left;
    }
    if (m_x2 > right) {
        m_x2 = right;
    }
    if (m_y2 < top) {
        m_y2 = top;
    }
    if (m_y2 > bottom) {
        m_y2 = bottom;
    }
}

void CReportLine::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    // No owner report is required; without one IsDisplayed passes and the line is drawn.
    if (dc == nullptr || IsDisplayed() == 0) {
        return;
    }
    const ReportDcObjects restore(*dc);
    // The pen width follows the zoom with a floor of 1: width 3 at zoom 0.25 gives 0.75, truncated
    // to 0, and is drawn as 1.
    dc->SelectPen(zb::Pen::Solid(std::max(TruncToInt(m_penWidth * zoom), 1), m_color));
    dc->MoveTo(ScaleX(GetX(), zoom), ScaleY(GetY(), zoom));
    dc->LineTo(ScaleX(m_x2, zoom), ScaleY(m_y2, zoom));
    if (showMarkers != 0) {
        // Markers sit on both scaled ends so each can be seen and picked separately.
        DrawMarker(dc, ScaleX(GetX(), zoom), ScaleY(GetY(), zoom));
        DrawMarker(dc, ScaleX(m_x2, zoom), ScaleY(m_y2, zoom));
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
