#pragma once
// The base of every positioned element: its parent page, its anchor point in
// template units (tenths of a millimetre, y downward), its hit region and the
// conversion of template coordinates to drawing coordinates.
#include "reports/lib/CReportElement.h"
#include "reports/lib/ReportTypes.h"

#include <memory>

class CReportItem : public CReportElement {
public:
    ~CReportItem() override = default;

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void CopyTo(CReportElement* target) const override;

    // A new element of the same kind with the same content.
    virtual std::unique_ptr<CReportItem> Clone() const = 0;
    virtual void UpdateHitRegion(double zoom);
    virtual void Move(std::int32_t dx, std::int32_t dy);
    virtual void Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    CReportPage* GetParentPage() const { return m_parentPage; }
    // Tables and columns pass the page on to what they hold.
    virtual void SetParentPage(CReportPage* page) { m_parentPage = page; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    void SetPosition(std::int32_t x, std::int32_t y);
    const ReportRegion& GetHitRegion() const { return m_hitRegion; }
    ReportColor GetRegionFrameColor() const { return m_regionFrameColor; }

    // Template coordinate to drawing coordinate (MM_LOMETRIC, y upward):
    // borders added, zoomed, cut toward zero. Unchanged without a parent page.
    std::int32_t ScaleX(std::int32_t x, double zoom) const;
    std::int32_t ScaleY(std::int32_t y, double zoom) const;

    // The hit polygon of a line of the given pen width, at the zoom.
    int MakeLineRegion(ReportRegion& region, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t penWidth, double zoom) const;
    static ReportPolygon LinePolygon(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                     std::int32_t penWidth);

    static void DrawMarker(zb::DeviceContext* dc, std::int32_t x, std::int32_t y);

protected:
    explicit CReportItem(std::string_view typeName);
    CReportItem(const CReportItem&) = delete;
    CReportItem& operator=(const CReportItem&) = delete;

    const CReport* ConditionReport() const override;
    // The owner report of the parent page, or null.
    CReport* OwnerReport() const;

    // The rule of boxed elements: the anchor as for every item, then a size
    // of 0 or less fills the bounds and the box is cut at the right and bottom.
    void ConstrainBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t& width,
                      std::int32_t& height);
    // The hit region of the box (x, y, width, height) at the zoom.
    void SetBoxHitRegion(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, double zoom);
    void SetHitRegion(ReportRegion region) { m_hitRegion = std::move(region); }
    // Frames the hit region recomputed at the zoom, as asked by showRegion.
    void FrameHitRegion(zb::DeviceContext* dc, double zoom);

private:
    CReportPage* m_parentPage = nullptr;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    ReportRegion m_hitRegion;
    ReportColor m_regionFrameColor = MakeReportColor(255, 153, 69);
};
