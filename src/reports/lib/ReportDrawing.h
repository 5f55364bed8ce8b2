#pragma once
// Small drawing helpers the report elements share.
#include "reports/lib/ReportTypes.h"

#include "platform/gdi/DeviceContext.h"

// Pixels per inch of the device from its physical size; a device that reports
// no physical size uses its logical resolution.
double PhysicalDpiX(const zb::DeviceContext& dc);
double PhysicalDpiY(const zb::DeviceContext& dc);

// The logical height (negative: an em height) of a font of the given points at
// the zoom on a device of dpiY pixels per inch, through device pixels.
std::int32_t PointsToLogicalHeight(const zb::DeviceContext& dc, double points, double zoom, double dpiY);

// Selects the font unless it is the one selected already: a font change
// costs a font lookup, and cells of a table mostly share one font.
void SelectFontIfChanged(zb::DeviceContext& dc, const zb::LogFont& font);

zb::Point ToGdiPoint(const ReportPoint& point);
