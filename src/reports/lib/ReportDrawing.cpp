/*
 * Converts point sizes to logical font heights through the device's physical resolution, and
 * selects fonts only when they differ.
 */
#include "reports/lib/ReportDrawing.h"

#include "reports/lib/ReportValueForms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double PhysicalDpi(const zb::DeviceContext& dc, int resIndex, int sizeIndex, int logicalIndex)
{
    const int size = dc.GetDeviceCaps(sizeIndex);
    if (size <= 0) {
        return dc.GetDeviceCaps(logicalIndex);
    }
    // The size is in millimetres: 4960 pixels over 210 mm, that is 8.27 inches, give about 600 per
    // inch.
    return dc.GetDeviceCaps(resIndex) / (size * 0.1 / 2.54);
}

}  // namespace

double PhysicalDpiX(const zb::DeviceContext& dc)
{
    return PhysicalDpi(dc, zb::HORZRES, zb::HORZSIZE, zb::LOGPIXELSX);
}

double PhysicalDpiY(const zb::DeviceContext& dc)
{
    return PhysicalDpi(dc, zb::VERTRES, zb::VERTSIZE, zb::LOGPIXELSY);
}

std::int32_t PointsToLogicalHeight(const zb::DeviceContext& dc, double points, double zoom, double dpiY)
{
    // Times 10 here and divided by 720 below is points over 72, in inches: 12 points at 96 per
    // inch and zoom 1 is 16 device pixels.
    const double pixels = std::trunc(zoom * dpiY * 10.0 * points);
    // Heights beyond a few metres draw nothing useful; keep them in range.
    const std::int64_t devicePixels = TruncToInt(std::clamp(pixels, -1e9, 1e9)) / 720;
    const zb::Point a = dc.DPtoLP(zb::Point{0, static_cast<std::int32_t>(devicePixels)});
    const zb::Point b = dc.DPtoLP(zb::Point{0, 0});
    // The logical span of those device pixels is made negative, an em height.
    return -std::abs(a.y - b.y);
}

void SelectFontIfChanged(zb::DeviceContext& dc, const zb::LogFont& font)
{
    if (!(dc.GetCurrentFont() == font)) {
        dc.SelectFont(font);
    }
}

zb::Point ToGdiPoint(const ReportPoint& point)
{
    return {point.x, point.y};
}
