#pragma once
// Puts back the drawing objects an element selected while drawing.
#include "platform/gdi/DeviceContext.h"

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
