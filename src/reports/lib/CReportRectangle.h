#pragma once
// A box with a border and an optional fill, which may be turned about its
// top-left corner.
#include "reports/lib/CReportBox.h"

#include <array>

class CReportRectangle : public CReportBox {
public:
    CReportRectangle();
    CReportRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, ReportColor borderColor,
                     std::int32_t borderWidth, ReportColor fillColor, double angle);

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;
    void UpdateHitRegion(double zoom) override;

    // The corners in template units (top-left, top-right, bottom-right,
    // bottom-left), turned by the angle about the top-left corner.
    void GetCorners();
    const std::array<ReportPoint, 4>& GetCornerPoints() const { return m_corners; }

    std::int32_t GetBorderWidth() const { return m_borderWidth; }
    ReportColor GetBorderColor() const { return m_borderColor; }
    // kTransparentColor for no fill.
    ReportColor GetFillColor() const { return m_fillColor; }
    bool IsTransparent() const { return m_fillColor == kTransparentColor; }
    double GetAngle() const { return m_angle; }

private:
    std::int32_t m_borderWidth = 1;
    ReportColor m_borderColor = 0;
    ReportColor m_fillColor = kTransparentColor;
    double m_angle = 0.0;
    std::array<ReportPoint, 4> m_corners{};
};
