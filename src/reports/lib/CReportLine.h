/*
 * Declares a line item that, like the other report items, reads and writes itself as XML, draws on
 * a device context, copies and clones itself, keeps a hit region, and can be moved and held within
 * bounds. Besides the inherited anchor, it stores the far end, a pen width that starts at 1 and a
 * colour that starts at 0.
 */
#pragma once
// A straight line from the anchor point to (x2, y2).
#include "reports/lib/CReportItem.h"

class CReportLine : public CReportItem {
public:
    CReportLine();
    CReportLine(std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2, ReportColor color,
                std::int32_t penWidth);

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;
    void UpdateHitRegion(double zoom) override;
    void Move(std::int32_t dx, std::int32_t dy) override;
    void Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

    std::int32_t GetX2() const { return m_x2; }
    std::int32_t GetY2() const { return m_y2; }
    std::int32_t GetPenWidth() const { return m_penWidth; }
    ReportColor GetColor() const { return m_color; }

private:
    std::int32_t m_x2 = 0;
    std::int32_t m_y2 = 0;
    std::int32_t m_penWidth = 1;
    ReportColor m_color = 0;
};
