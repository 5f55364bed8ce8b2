#pragma once
// Small value types of the report model: colours in the Windows byte order
// (red in the low byte) and points and polygons in integer coordinates.
#include <cstdint>
#include <vector>

using ReportColor = std::uint32_t;

constexpr ReportColor MakeReportColor(int red, int green, int blue)
{
    return static_cast<ReportColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ReportColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ReportColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ReportColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// A rectangle fill of -1 means no fill.
constexpr ReportColor kTransparentColor = 0xFFFFFFFFu;

struct ReportPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ReportPoint&, const ReportPoint&) = default;
};

using ReportPolygon = std::vector<ReportPoint>;

// A hit region: the union of polygons (winding fill); empty when nothing is hit.
using ReportRegion = std::vector<ReportPolygon>;

struct ReportRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const ReportRect&, const ReportRect&) = default;
};

// Template values (coordinates, sizes, widths, counts) are kept within this
// bound, so that sums and products of a few of them never overflow.
constexpr std::int32_t kReportValueLimit = 1000000;
