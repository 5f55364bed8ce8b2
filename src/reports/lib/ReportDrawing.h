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

// Restores the pen, brush and font of a device context when it goes out of scope.
class ReportDcObjects {
public:
    explicit ReportDcObjects(zb::DeviceContext& dc);
    ~ReportDcObjects();
    ReportDcObjects(const ReportDcObjects&) = delete;
    ReportDcObjects& operator=(const ReportDcObjects&) = delete;

private:
    zb::DeviceContext& m_dc;
    zb::Pen m_pen;
    zb::Brush m_brush;
    zb::LogFont m_font;
};

zb::Point ToGdiPoint(const ReportPoint& point);
