/*
 * Reads, writes, hit-tests and draws a rectangle item. GetCorners, called by UpdateHitRegion,
 * recomputes the four corners, and Draw uses those stored corners without recomputing them. Any
 * change of position, size or angle therefore needs UpdateHitRegion before drawing. The fill
 * colour doubles as the transparency flag through kTransparentColor.
 */
#include "reports/lib/CReportRectangle.h"

#include "reports/lib/ReportDcObjects.h"
#include "reports/lib/ReportDrawing.h"

#include <algorithm>

#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

CReportRectangle::CReportRectangle() : CReportBox("rectangle")
{ }

CReportRectangle::CReportRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                   ReportColor borderColor, std::int32_t borderWidth, ReportColor fillColor,
                                   double angle)
    : CReportBox("rectangle", width, height),
      m_borderWidth(ClampReportValue(borderWidth)),
      m_borderColor(borderColor),
      m_fillColor(fillColor),
      m_angle(angle)
{
    SetPosition(x, y);
    // The hit region is built here so the corners exist before the first Draw.
    UpdateHitRegion(1.0);
}

int CReportRectangle::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    SetIntAttribute(node, "borderwidth", m_borderWidth);
    SetColorAttribute(node, "bordercolor", m_borderColor);
    node->SetAttribute("fillcolor", IsTransparent() ? "TRANSPARENT" : FormatReportColor(m_fillColor).c_str());
    // The angle is stored in tenths of a degree, rounded by adding 0.5: 12.34 degrees is written
    // as 123.
    SetIntAttribute(node, "angle", TruncToInt(m_angle * 10.0 + 0.5));
    return 1;
}

int CReportRectangle::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    m_borderWidth = ReadIntAttribute(node, "borderwidth");
    m_borderColor = ReadColorAttribute(node, "bordercolor");
    const std::string fill = ReadTextAttribute(node, "fillcolor");
    // TRANSPARENT in any letter case selects no fill; any other text goes through
    // ParseReportColor.
    m_fillColor = AsciiToUpper(fill) == "TRANSPARENT" ? kTransparentColor : ParseReportColor(fill);
    // Tenths go back to degrees: 450 reads as 45.0.
    m_angle = ReadIntAttribute(node, "angle") / 10.0;
    UpdateHitRegion(1.0);
    return 1;
}

void CReportRectangle::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    auto* rectangle = dynamic_cast<CReportRectangle*>(target);
    if (rectangle == nullptr) {
        return;
    }
    rectangle->m_borderWidth = m_borderWidth;
    rectangle->m_borderColor = m_borderColor;
    rectangle->m_fillColor = m_fillColor;
    rectangle->m_angle = m_angle;
    rectangle->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportRectangle::Clone() const
{
    return CloneAs<CReportRectangle>();
}

void CReportRectangle::GetCorners()
{
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    // The sums are taken in 64 bits before clamping; x 100, y 200, width 50 and height 30 give
    // right 150 and bottom 230.
    const std::int32_t right = ClampReportValue(std::int64_t{x} + m_width);
    const std::int32_t bottom = ClampReportValue(std::int64_t{y} + m_height);
    m_corners = {ReportPoint{x, y}, ReportPoint{right, y}, ReportPoint{right, bottom}, ReportPoint{x, bottom}};
    if (m_angle != 0.0) {
        // Corner 0 is the pivot, so only the other three are turned.
        for (std::size_t corner = 1; corner < 4; ++corner) {
            RotatePoint(x, y, m_corners[corner], m_angle);
        }
    }
}

void CReportRectangle::UpdateHitRegion(double zoom)
{
    GetCorners();
    ReportRegion region;
    // An unfilled rectangle is hit only on its four border strips, each as wide as the border; a
    // filled one is hit anywhere inside the scaled polygon.
    if (IsTransparent()) {
        for (std::size_t edge = 0; edge < 4; ++edge) {
            const ReportPoint& from = m_corners[edge];
            const ReportPoint& to = m_corners[(edge + 1) % 4];
            ReportRegion line;
            MakeLineRegion(line, from.x, from.y, to.x, to.y, m_borderWidth, zoom);
            region.push_back(std::move(line.front()));
        }
    } else {
        ReportPolygon polygon;
        for (const ReportPoint& corner : m_corners) {
            polygon.push_back({ScaleX(corner.x, zoom), ScaleY(corner.y, zoom)});
        }
        region.push_back(std::move(polygon));
    }
    SetHitRegion(std::move(region));
}

void CReportRectangle::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    if (dc == nullptr || IsDisplayed() == 0 || m_width < 1 || m_height < 1) {
        return;
    }
    const ReportDcObjects restore(*dc);
    // The pen is at least 1 unit wide: a border of 1 at zoom 0.5 truncates to 0 and is raised to
    // 1.
    dc->SelectPen(zb::Pen::Solid(std::max(TruncToInt(m_borderWidth * zoom), 1), m_borderColor));
    std::array<zb::Point, 4> points{};
    for (std::size_t i = 0; i < 4; ++i) {
        points[i] = {ScaleX(m_corners[i].x, zoom), ScaleY(m_corners[i].y, zoom)};
    }
    if (!IsTransparent()) {
        // The fill comes before the outline, so the border stays on top.
        dc->FillRgn(zb::Region::FromPolygon(points, zb::WINDING), zb::Brush::Solid(m_fillColor));
    }
    // Starting at the last corner and visiting corners 0 through 3 closes the outline with four
    // segments.
    dc->MoveTo(points[3].x, points[3].y);
    for (const std::size_t i : {0u, 1u, 2u, 3u}) {
        dc->LineTo(points[i].x, points[i].y);
    }
    if (showMarkers != 0) {
        for (const zb::Point& point : points) {
            DrawMarker(dc, point.x, point.y);
        }
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
