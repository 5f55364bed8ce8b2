#pragma once
// One column of a table: its width, name, cell borders and spacing, and the
// cell element that is copied into every row.
#include "reports/lib/CReportBox.h"

#include <array>
#include <memory>
#include <string>

class CReportColumn : public CReportBox {
public:
    CReportColumn();
    CReportColumn(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string name);
    ~CReportColumn() override;

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;

    // Draws the cell of one row in the rectangle (template units).
    void DrawCell(const ReportRect& cell, const std::string& tableName, std::int32_t row, zb::DeviceContext* dc,
                  double zoom, int showMarkers, int showRegion);
    // The variable name of a cell: "table.column.row", or "column.row".
    static std::string CellVariable(const std::string& tableName, const std::string& columnName, std::int32_t row);
    // A copy of the cell element placed in the inner cell rectangle with
    // COLUMN_VARIABLE replaced; content tells whether the cell draws anything
    // that earns it its borders. Null without a cell element.
    std::unique_ptr<CReportItem> MakeCellCopy(const ReportRect& inner, const std::string& variable,
                                              bool& content) const;

    const std::string& GetName() const { return m_name; }
    // Left, top, right, bottom.
    const std::array<std::int32_t, 4>& GetBorderThickness() const { return m_borderThickness; }
    ReportColor GetBorderColor() const { return m_borderColor; }
    bool GetShowBorderAlways() const { return m_showBorderAlways; }
    // Left, top, right, bottom.
    const std::array<std::int32_t, 4>& GetCellSpacing() const { return m_cellSpacing; }
    const CReportItem* GetCellElement() const { return m_cellElement.get(); }
    void SetCellElement(std::unique_ptr<CReportItem> cell);
    void SetParentPage(CReportPage* page) override;

private:
    std::string m_name;
    std::array<std::int32_t, 4> m_borderThickness{1, 1, 1, 1};
    ReportColor m_borderColor = 0;
    bool m_showBorderAlways = false;
    std::array<std::int32_t, 4> m_cellSpacing{0, 0, 0, 0};
    std::unique_ptr<CReportItem> m_cellElement;
    std::string m_currentTableName;
    std::int32_t m_currentRow = 0;
};
