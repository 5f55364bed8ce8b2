#pragma once
// A GDI region: an area made of rectangles and polygons, combined with the
// RGN_ operations. Its coordinates are plain numbers; the device context reads
// them as logical units when it fills or frames the region and as device units
// when the region becomes the clip region (as SelectClipRgn does). A rectangle
// covers [left, right) x [top, bottom).
#include <span>

#include <QPainterPath>

#include "platform/gdi/GdiTypes.h"

namespace zb {

class Region {
public:
    Region() = default;  // empty

    static Region FromRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    static Region FromRect(const Rect& rect);
    // fillMode ALTERNATE or WINDING decides which parts of a self-crossing polygon are inside.
    static Region FromPolygon(std::span<const Point> points, int fillMode);

    bool IsEmpty() const;
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    // The bounding box; all zero for an empty region.
    Rect Box() const;
    bool Contains(int32_t x, int32_t y) const;
    // CombineRgn with this region as the first operand; returns the kind of the result.
    int Combine(const Region& other, int mode);
    void Offset(int32_t dx, int32_t dy);

    const QPainterPath& Path() const { return m_path; }

private:
    QPainterPath m_path;
};

}  // namespace zb
