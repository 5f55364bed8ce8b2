/*
 * Captures the context's pen, brush and font on construction and selects them again on
 * destruction, the font only if it changed.
 */
#include "reports/lib/ReportDcObjects.h"

#include "reports/lib/ReportDrawing.h"

ReportDcObjects::ReportDcObjects(zb::DeviceContext& dc)
    : m_dc(dc), m_pen(dc.GetCurrentPen()), m_brush(dc.GetCurrentBrush()), m_font(dc.GetCurrentFont())
{ }

ReportDcObjects::~ReportDcObjects()
{
    m_dc.SelectPen(m_pen);
    m_dc.SelectBrush(m_brush);
    SelectFontIfChanged(m_dc, m_font);
}
