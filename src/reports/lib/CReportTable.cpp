/*
 * Lays out a grid: each row is the table's row height tall, and each column is as wide as its own
 * width, starting at the table's anchor. The table owns its columns and passes them its page when
 * they are added, read or reparented. The owning page uses GetRowsPerPage, IsPaged and SetFirstRow
 * to split the data into pages. Draw numbers rows from the first row on and asks each column to
 * draw its cell.
 */
#include "reports/lib/CReportTable.h"

#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

#include <algorithm>

CReportTable::CReportTable() : CReportBox("table")
{ }

CReportTable::CReportTable(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t rowHeight, bool multipage, std::string name)
    : CReportBox("table", width, height),
      m_rowHeight(ClampReportValue(rowHeight)),
      m_multipage(multipage),
      m_name(std::move(name))
{
    SetPosition(x, y);
    UpdateHitRegion(1.0);
}

CReportTable::~CReportTable() = default;

void CReportTable::RemoveColumns()
{
    for (auto& column : m_columns) {
        column.reset();
    }
    m_columns.clear();
}

void CReportTable::SetParentPage(CReportPage* page)
{
    CReportItem::SetParentPage(page);
    // Columns are kept on the same page as the table.
    for (const auto& column : m_columns) {
        column->SetParentPage(page);
    }
}

void CReportTable::AppendColumn(std::unique_ptr<CReportColumn> column)
{
    if (column != nullptr) {
        // A null column is ignored; a new column takes the table's current page.
        column->SetParentPage(GetParentPage());
        m_columns.push_back(std::move(column));
    }
}

int CReportTable::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    SetIntAttribute(node, "rowheight", m_rowHeight);
    SetBoolAttribute(node, "multipage", m_multipage);
    node->SetAttribute("name", m_name.c_str());
    for (const auto& column : m_columns) {
        column->WriteXml(node->InsertNewChildElement("column"));
    }
    return 1;
}

int CReportTable::ReadXml(const tinyxml2::XMLElement* node)
{
    // Old columns are removed first, so a read replaces them even when the base read then fails.
    RemoveColumns();
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    // A row height below 1 is raised to 1, which keeps the divisions by it defined.
    m_rowHeight = std::max(ReadCoordinateAttribute(node, "rowheight"), 1);
    m_multipage = ReadBoolAttribute(node, "multipage");
    // Only <column> children are read; a column whose read fails is dropped without notice.
    for (const tinyxml2::XMLElement* child = node->FirstChildElement("column"); child != nullptr;
         child = child->NextSiblingElement("column")) {
        auto column = std::make_unique<CReportColumn>();
        column->SetParentPage(GetParentPage());
        if (column->ReadXml(child) != 0) {
            m_columns.push_back(std::move(column));
        }
    }
    m_name = ReadTextAttribute(node, "name");
    UpdateHitRegion(1.0);
    return 1;
}

void CReportTable::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    auto* table = dynamic_cast<CReportTable*>(target);
    if (table == nullptr) {
        return;
    }
    table->RemoveColumns();
    table->m_rowHeight = m_rowHeight;
    table->m_multipage = m_multipage;
    table->m_firstRow = m_firstRow;
    table->m_name = m_name;
    for (const auto& column : m_columns) {
        std::unique_ptr<CReportItem> copy = column->Clone();
        // Clone yields a CReportItem; it is cast back to CReportColumn and attached through
        // AppendColumn, which gives it the target's page.
        table->AppendColumn(std::unique_ptr<CReportColumn>(static_cast<CReportColumn*>(copy.release())));
    }
    table->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportTable::Clone() const
{
    return CloneAs<CReportTable>();
}

std::int32_t CReportTable::GetRowsPerPage() const
{
    if (m_rowHeight < 1) {
        return 1;
    }
    // Counts the whole rows that fit in the height, at least 1: height 500 with row height 60
    // gives 8, and height 30 gives 1.
    return std::max(m_height / m_rowHeight, 1);
}

std::int32_t CReportTable::GetShownRows() const
{
    const std::int32_t rows = GetRowsPerPage();
    const CReportPage* page = GetParentPage();
    if (page == nullptr || page->GetHeight() <= 0 || m_rowHeight < 1) {
        return rows;  // no bottom to stop at
    }
    const std::int64_t room = std::int64_t{page->GetHeight()} - GetY();
    // Counts the rows whose top lies above the page bottom, by ceiling division. Page height 2970,
    // y 2800 and row height 60 leave room 170, so 3 rows start on the page. A y at or past the
    // page height gives 0.
    const std::int64_t startingAbove = room <= 0 ? 0 : (room + m_rowHeight - 1) / m_rowHeight;
    return static_cast<std::int32_t>(std::min<std::int64_t>(rows, startingAbove));
}

std::string CReportTable::ColumnKey(const CReportColumn& column) const
{
    // An unnamed table uses the bare column name; table "orders" with column "qty" gives
    // "orders.qty".
    return m_name.empty() ? column.GetName() : m_name + "." + column.GetName();
}

void CReportTable::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    if (dc == nullptr || IsDisplayed() == 0 || m_width <= 0 || m_height <= 0) {
        return;
    }
    // Rows that start below the device are never seen either.
    const std::int32_t deviceBottom = dc->GetDeviceCaps(zb::VERTRES);
    const std::int32_t rows = GetShownRows();
    for (std::int32_t i = 0; i < rows; ++i) {
        const std::int64_t top = std::int64_t{GetY()} + std::int64_t{i} * m_rowHeight;
        // Rows are drawn in order, so the first row whose top maps below VERTRES ends the loop.
        if (dc->LPtoDP(zb::Point{0, ScaleY(ClampReportValue(top), zoom)}).y > deviceBottom) {
            break;
        }
        const std::int64_t bottom = top + m_rowHeight;
        std::int64_t left = GetX();
        for (const auto& column : m_columns) {
            const std::int64_t right = left + column->GetWidth();
            const ReportRect cell{ClampReportValue(left), ClampReportValue(top), ClampReportValue(right),
                                  ClampReportValue(bottom)};
            // Row numbers count from 1 after the first row: with m_firstRow 40, the first drawn
            // row is row 41.
            column->DrawCell(cell, m_name, ClampReportValue(std::int64_t{m_firstRow} + i + 1), dc, zoom, showMarkers,
                             showRegion);
            // Each column starts where the previous one ended; the edges are summed in 64 bits and
            // clamped per cell.
            left = right;
        }
    }
    // Markers mark the table's box, not the drawn rows.
    if (showMarkers != 0) {
        const std::int32_t left = ScaleX(GetX(), zoom);
        const std::int32_t top = ScaleY(GetY(), zoom);
        const std::int32_t right = ScaleX(ClampReportValue(std::int64_t{GetX()} + m_width), zoom);
        const std::int32_t bottom = ScaleY(ClampReportValue(std::int64_t{GetY()} + m_height), zoom);
        DrawMarker(dc, left, top);
        DrawMarker(dc, right, top);
        DrawMarker(dc, right, bottom);
        DrawMarker(dc, left, bottom);
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
