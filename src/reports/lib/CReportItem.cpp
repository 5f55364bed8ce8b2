/*
 * Implements the positioned-element base: XML of the anchor, copying, moving and bounding the
 * anchor, and converting template coordinates to drawing coordinates using the parent page's
 * borders and the zoom. Subclasses build hit regions with LinePolygon/MakeLineRegion or
 * SetBoxHitRegion, which scale through ScaleX and ScaleY. FrameHitRegion recomputes the region at
 * the drawing zoom before outlining it. The parent page also supplies the owner report that
 * display conditions read.
 */
#include "reports/lib/CReportItem.h"

#include "reports/lib/CReportPage.h"
#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

#include <algorithm>

CReportItem::CReportItem(std::string_view typeName) : CReportElement(typeName)
{ }

int CReportItem::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportElement::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "x", m_x);
    SetIntAttribute(node, "y", m_y);
    return 1;
}

int CReportItem::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportElement::ReadXml(node) == 0) {
        return 0;
    }
    m_x = ReadCoordinateAttribute(node, "x");
    m_y = ReadCoordinateAttribute(node, "y");
    return 1;
}

void CReportItem::CopyTo(CReportElement* target) const
{
    CReportElement::CopyTo(target);
    auto* item = dynamic_cast<CReportItem*>(target);
    if (item == nullptr) {
        return;
    }
    // Only the page pointer is copied, so the copy scales and evaluates conditions against the
    // same page and report.
    item->m_parentPage = m_parentPage;
    item->m_x = m_x;
    item->m_y = m_y;
    // This call is virtual, so a subclass region is rebuilt here from fields not yet copied;
    // subclass CopyTo methods call it again after copying theirs.
    item->UpdateHitRegion(1.0);
}

void CReportItem::UpdateHitRegion(double)
{ }

void CReportItem::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = ClampReportValue(x);
    m_y = ClampReportValue(y);
}

void CReportItem::Move(std::int32_t dx, std::int32_t dy)
{
    // The sum is formed in 64 bits so the clamp sees the true value rather than a wrapped int32.
    m_x = ClampReportValue(std::int64_t{m_x} + dx);
    m_y = ClampReportValue(std::int64_t{m_y} + dy);
}

void CReportItem::Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Each axis is checked low then high, so if left exceeds right the anchor ends at right: left
    // 10, right 5 and x 0 give 5.
    if (m_x < left) {
        m_x = left;
    }
    if (m_x > right) {
        m_x = right;
    }
    if (m_y < top) {
        m_y = top;
    }
    if (m_y > bottom) {
        m_y = bottom;
    }
}

void CReportItem::ConstrainBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                               std::int32_t& width, std::int32_t& height)
{
    // Called non-virtually so only the anchor is bounded here, not the extra points a subclass
    // Constrain would move.
    CReportItem::Constrain(left, top, right, bottom);
    // Example with horizontal bounds 0 to 1000 and x 800: a width of 0 first becomes 1000, then
    // the cut at the right edge makes it 200.
    if (width <= 0) {
        width = ClampReportValue(std::int64_t{right} - left);
    }
    if (height <= 0) {
        height = ClampReportValue(std::int64_t{bottom} - top);
    }
    if (std::int64_t{m_x} + width > right) {
        width = ClampReportValue(std::int64_t{right} - m_x);
    }
    if (std::int64_t{m_y} + height > bottom) {
        height = ClampReportValue(std::int64_t{bottom} - m_y);
    }
}

std::int32_t CReportItem::ScaleX(std::int32_t x, double zoom) const
{
    if (m_parentPage == nullptr) {
        return x;
    }
    // x 100, left border 50 and zoom 2 give 300.5, truncated to 300.
    return TruncToInt((static_cast<double>(x) + m_parentPage->GetLeftBorder()) * zoom + 0.5);
}

std::int32_t CReportItem::ScaleY(std::int32_t y, double zoom) const
{
    if (m_parentPage == nullptr) {
        return y;
    }
    // y is negated because drawing y runs upward: y 100, top border 50 and zoom 1 give -149.5, cut
    // toward zero to -149.
    return TruncToInt((-static_cast<double>(y) - m_parentPage->GetTopBorder()) * zoom + 0.5);
}

ReportPolygon CReportItem::LinePolygon(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                       std::int32_t penWidth)
{
    // At least 5 units on either side, so a thin line still has a band 10 units wide to hit.
    const std::int32_t h = std::max(penWidth / 2, 5);
    ReportPoint p[4];
    // A sloped or vertical line is widened sideways by h at each end and stretched by h along y,
    // giving a parallelogram with horizontal ends: (0,0) to (100,100) at pen 2 gives (-5,-5),
    // (5,-5), (105,105), (95,105).
    if (x1 < x2) {
        p[0].x = x1 - h;
        p[1].x = x1 + h;
        p[2].x = x2 + h;
        p[3].x = x2 - h;
    } else {
        p[0].x = x1 + h;
        p[1].x = x1 - h;
        p[2].x = x2 - h;
        p[3].x = x2 + h;
    }
    if (y1 < y2) {
        p[0].y = p[1].y = y1 - h;
        p[2].y = p[3].y = y2 + h;
    } else if (y2 < y1) {
        p[0].y = p[1].y = y1 + h;
        p[2].y = p[3].y = y2 - h;
    } else {
        // A horizontal line gets a rectangle instead: (0,0) to (100,0) at pen 2 gives (-5,5),
        // (105,5), (105,-5), (-5,-5).
        if (x1 < x2) {
            p[0].x = x1 - h;
            p[1].x = p[2].x = x2 + h;
            p[3].x = x1 - h;
        } else {
            p[0].x = x1 + h;
            p[1].x = p[2].x = x2 - h;
            p[3].x = x1 + h;
        }
        p[0].y = p[1].y = y1 + h;
        p[2].y = p[3].y = y2 - h;
    }
    return {p[0], p[1], p[2], p[3]};
}

int CReportItem::MakeLineRegion(ReportRegion& region, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2, std::int32_t penWidth, double zoom) const
{
    ReportPolygon polygon = LinePolygon(x1, y1, x2, y2, penWidth);
    // The polygon is built in template units and then each corner is scaled. The region is
    // replaced by this single polygon, and 1 is always returned.
    for (ReportPoint& point : polygon) {
        point = {ScaleX(point.x, zoom), ScaleY(point.y, zoom)};
    }
    region.assign(1, std::move(polygon));
    return 1;
}

void CReportItem::SetBoxHitRegion(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, double zoom)
{
    const std::int32_t left = ScaleX(x, zoom);
    const std::int32_t right = ScaleX(ClampReportValue(std::int64_t{x} + width), zoom);
    const std::int32_t top = ScaleY(y, zoom);
    const std::int32_t bottom = ScaleY(ClampReportValue(std::int64_t{y} + height), zoom);
    // Corners are in drawing coordinates, in the order bottom-left, bottom-right, top-right,
    // top-left.
    m_hitRegion.assign(1, ReportPolygon{{left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

const CReport* CReportItem::ConditionReport() const
{
    // Display conditions read the variables of the report that owns the parent page; with no page,
    // the base test passes every condition.
    return OwnerReport();
}

CReport* CReportItem::OwnerReport() const
{
    return m_parentPage != nullptr ? m_parentPage->GetOwner() : nullptr;
}

void CReportItem::DrawMarker(zb::DeviceContext* dc, std::int32_t x, std::int32_t y)
{
    if (dc == nullptr) {
        return;
    }
    constexpr zb::COLORREF kMarkerColor = zb::RGB(200, 30, 30);
    // The marker is a 100 by 100 square of drawing units centred on the point, with fixed offsets
    // whatever the zoom; the previous pen is put back afterwards.
    const zb::Pen previous = dc->SelectPen(zb::Pen::Solid(1, kMarkerColor));
    dc->SetPixel(x, y, kMarkerColor);
    dc->MoveTo(x - 50, y - 50);
    dc->LineTo(x + 50, y - 50);
    dc->LineTo(x + 50, y + 50);
    dc->LineTo(x - 50, y + 50);
    dc->LineTo(x - 50, y - 50);
    dc->SelectPen(previous);
}

void CReportItem::FrameHitRegion(zb::DeviceContext* dc, double zoom)
{
    // Recomputed before the null check, so the stored region reflects this zoom even when nothing
    // is drawn.
    UpdateHitRegion(zoom);
    if (dc == nullptr) {
        return;
    }
    zb::Region region;
    for (const ReportPolygon& polygon : m_hitRegion) {
        std::vector<zb::Point> points;
        for (const ReportPoint& point : polygon) {
            points.push_back(ToGdiPoint(point));
        }
        // Polygons are joined with OR under winding fill, then outlined with a 5 by 5 frame in the
        // region frame colour.
        region.Combine(zb::Region::FromPolygon(points, zb::WINDING), zb::RGN_OR);
    }
    dc->FrameRgn(region, zb::Brush::Solid(m_regionFrameColor), 5, 5);
}
