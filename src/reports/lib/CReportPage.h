#pragma once
// One page of a report: its size, orientation, borders, background and the
// positioned elements on it, in document order.
#include "reports/lib/CReportElement.h"
#include "reports/lib/CReportItem.h"
#include "reports/lib/ReportTypes.h"

#include <memory>
#include <vector>

class CReportPage : public CReportElement {
public:
    CReportPage();
    ~CReportPage() override;
    CReportPage(const CReportPage&) = delete;
    CReportPage& operator=(const CReportPage&) = delete;

    // Geometry back to A4 portrait without borders, and no children. The
    // background colour keeps its value.
    void Reset();

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportPage> Clone() const;

    // Makes an element of the node (parent page this) and appends it; 0 when
    // the node is of no element kind or fails to read.
    int AddElement(const tinyxml2::XMLElement* node);
    void AppendItem(std::unique_ptr<CReportItem> item);

    // How many print pages the page's multipage tables need (at least 1).
    std::int32_t GetPageCount() const;
    // Elements on the page, table columns included.
    std::size_t CountElements() const;
    // Selects the index-th slice of rows of every multipage table.
    void SetPageIndex(std::int32_t index);

    const std::vector<std::unique_ptr<CReportItem>>& GetChildren() const { return m_children; }
    CReport* GetOwner() const { return m_owner; }
    void SetOwner(CReport* owner) { m_owner = owner; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    void SetSize(std::int32_t width, std::int32_t height);
    // 0 portrait, 1 landscape.
    std::int32_t GetOrientation() const { return m_orientation; }
    void SetOrientation(std::int32_t orientation) { m_orientation = orientation; }
    bool IsLandscape() const { return m_orientation == 1; }
    std::int32_t GetLeftBorder() const { return m_leftBorder; }
    std::int32_t GetTopBorder() const { return m_topBorder; }
    void SetBorders(std::int32_t left, std::int32_t top);
    ReportColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(ReportColor color) { m_backgroundColor = color; }

private:
    std::vector<std::unique_ptr<CReportItem>> m_children;
    CReport* m_owner = nullptr;
    std::int32_t m_width = 2100;
    std::int32_t m_height = 2970;
    std::int32_t m_orientation = 0;
    std::int32_t m_leftBorder = 0;
    std::int32_t m_topBorder = 0;
    ReportColor m_backgroundColor = MakeReportColor(255, 255, 255);
};
