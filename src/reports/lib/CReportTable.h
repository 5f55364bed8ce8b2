#pragma once
// Rows of values from the report variables: a fixed row height and columns
// whose cell element is the pattern of every row. A multipage table spreads
// its rows over as many print pages as its longest column needs.
#include "reports/lib/CReportBox.h"

#include <memory>
#include <string>
#include <vector>

class CReportColumn;

class CReportTable : public CReportBox {
public:
    CReportTable();
    CReportTable(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t rowHeight,
                 bool multipage, std::string name);
    ~CReportTable() override;

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;

    void SetParentPage(CReportPage* page) override;

    void RemoveColumns();
    void AppendColumn(std::unique_ptr<CReportColumn> column);

    // Rows on one page: height / rowheight, but at least one.
    std::int32_t GetRowsPerPage() const;
    // The rows drawn on a print page: the rows per page that start above the
    // page's bottom (all of them on a page without height).
    std::int32_t GetShownRows() const;
    // A multipage table with a row height of at least 1.
    bool IsPaged() const { return m_multipage && m_rowHeight >= 1; }
    // The variable base of a column: "table.column", or the column name alone.
    std::string ColumnKey(const CReportColumn& column) const;

    std::int32_t GetRowHeight() const { return m_rowHeight; }
    bool IsMultipage() const { return m_multipage; }
    const std::string& GetName() const { return m_name; }
    std::int32_t GetFirstRow() const { return m_firstRow; }
    void SetFirstRow(std::int32_t firstRow) { m_firstRow = firstRow; }
    const std::vector<std::unique_ptr<CReportColumn>>& GetColumns() const { return m_columns; }

private:
    std::int32_t m_rowHeight = 0;
    bool m_multipage = false;
    std::string m_name;
    std::int32_t m_firstRow = 0;
    std::vector<std::unique_ptr<CReportColumn>> m_columns;
};
