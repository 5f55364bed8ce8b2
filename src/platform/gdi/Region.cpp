/*
 * Implements regions as QPainterPath areas. Factories build rectangles and polygons, Combine
 * applies the RGN_ set operations through path intersection, union and subtraction, and Kind, Box
 * and Contains inspect the result. Contains tests pixel centres, which keeps the right and bottom
 * edges of a rectangle outside.
 */
#include "platform/gdi/Region.h"

#include <cmath>

namespace zb {

Region Region::FromRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Region region;
    // Normalising accepts the corners in either order. A rectangle with zero width or height adds
    // nothing, so the region stays empty.
    const QRectF rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (!rect.isEmpty())
        region.m_path.addRect(rect);
    return region;
}

Region Region::FromRect(const Rect& rect)
{
    return FromRect(rect.left, rect.top, rect.right, rect.bottom);
}

Region Region::FromPolygon(std::span<const Point> points, int fillMode)
{
    Region region;
    // Fewer than three points enclose no area and give an empty region.
    if (points.size() < 3)
        return region;
    QPolygonF polygon;
    for (const Point& point : points)
        polygon << QPointF(point.x, point.y);
    region.m_path.addPolygon(polygon);
    region.m_path.closeSubpath();
    region.m_path.setFillRule(fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Settle the fill rule into the outline so later combinations keep it.
    region.m_path = region.m_path.simplified();
    return region;
}

bool Region::IsEmpty() const
{
    return m_path.isEmpty() || m_path.boundingRect().isEmpty();
}

int Region::Kind() const
{
    if (IsEmpty())
        return NULLREGION;
    const QRectF box = m_path.boundingRect();
    QPainterPath boxPath;
    boxPath.addRect(box);
    // If subtracting the area from its own bounding box leaves nothing, the region is exactly one
    // rectangle.
    return boxPath.subtracted(m_path).isEmpty() ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Box() const
{
    if (IsEmpty())
        return {};
    const QRectF box = m_path.boundingRect();
    // Floor and ceil widen a fractional bounding box to whole units that still enclose it.
    return {static_cast<int32_t>(std::floor(box.left())), static_cast<int32_t>(std::floor(box.top())),
            static_cast<int32_t>(std::ceil(box.right())), static_cast<int32_t>(std::ceil(box.bottom()))};
}

bool Region::Contains(int32_t x, int32_t y) const
{
    // A unit is a pixel: test its centre so that the right and bottom edges stay outside.
    return m_path.contains(QPointF(x + 0.5, y + 0.5));
}

int Region::Combine(const Region& other, int mode)
{
    switch (mode) {
    case RGN_AND: m_path = m_path.intersected(other.m_path); break;
    case RGN_OR: m_path = m_path.united(other.m_path); break;
    // Exclusive or is the union less the intersection, both taken from the region as it was before
    // the assignment.
    case RGN_XOR: m_path = m_path.united(other.m_path).subtracted(m_path.intersected(other.m_path)); break;
    case RGN_DIFF: m_path = m_path.subtracted(other.m_path); break;
    case RGN_COPY: m_path = other.m_path; break;
    // An unknown mode leaves the region unchanged.
    default: return REGION_ERROR;
    }
    return Kind();
}

void Region::Offset(int32_t dx, int32_t dy)
{
    m_path.translate(dx, dy);
}

}  // namespace zb
