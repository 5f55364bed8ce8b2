/*
 * Implements a table column. Its cell template, border and spacing settings are read, written and
 * copied here. DrawCell places the column on one cell rectangle, shrunk by the spacing, and
 * records the table and row; Draw then clones the cell template into that box, puts the cell's
 * variable name in place of "COLUMN_VARIABLE", draws the clone and, when the cell has content or
 * borders are forced, draws the border. DrawCell then restores the column's position, size and
 * row. A table or column is never accepted as a cell template.
 */
#include "reports/lib/CReportColumn.h"

#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportText.h"
#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportElementFactory.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

namespace {

// A table or column inside a cell would multiply the drawing work per row;
// such a cell is dropped like a tag of no element kind.
bool IsAllowedCell(const CReportItem& cell)
{
    return cell.GetTypeName() != "table" && cell.GetTypeName() != "column";
}

}  // namespace

CReportColumn::CReportColumn() : CReportBox("column")
{ }

CReportColumn::CReportColumn(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string name)
    : CReportBox("column", width, height), m_name(std::move(name))
{
    // The hit region is built at zoom 1 once the position and size are set.
    SetPosition(x, y);
    UpdateHitRegion(1.0);
}

CReportColumn::~CReportColumn() = default;

void CReportColumn::SetCellElement(std::unique_ptr<CReportItem> cell)
{
    // A null or refused cell leaves the column with no cell template. A kept cell is given the
    // column's page at once, and SetParentPage keeps it in step later.
    m_cellElement = (cell != nullptr && IsAllowedCell(*cell)) ? std::move(cell) : nullptr;
    if (m_cellElement != nullptr) {
        m_cellElement->SetParentPage(GetParentPage());
    }
}

void CReportColumn::SetParentPage(CReportPage* page)
{
    CReportItem::SetParentPage(page);
    if (m_cellElement != nullptr) {
        m_cellElement->SetParentPage(page);
    }
}

int CReportColumn::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    node->SetAttribute("name", m_name.c_str());
    node->SetAttribute("borderthickness", FormatReportFourValues(m_borderThickness).c_str());
    SetColorAttribute(node, "bordercolor", m_borderColor);
    SetBoolAttribute(node, "showborderalways", m_showBorderAlways);
    node->SetAttribute("cellspacing", FormatReportFourValues(m_cellSpacing).c_str());
    // The cell is written as the single child element, named by its type, which ReadXml reads back
    // as the first child.
    if (m_cellElement != nullptr) {
        m_cellElement->WriteXml(node->InsertNewChildElement(m_cellElement->GetTypeName().c_str()));
    }
    return 1;
}

int CReportColumn::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_name = ReadTextAttribute(node, "name");
    m_borderThickness = ParseReportFourValues(ReadTextAttribute(node, "borderthickness"));
    m_borderColor = ReadColorAttribute(node, "bordercolor");
    m_showBorderAlways = ReadBoolAttribute(node, "showborderalways");
    m_cellSpacing = ParseReportFourValues(ReadTextAttribute(node, "cellspacing"));
    // Only the first child element becomes the cell. The hit region is recomputed after the width
    // is read.
    SetCellElement(CreateReportElement(node->FirstChildElement(), GetParentPage()));
    UpdateHitRegion(1.0);
    return 1;
}

void CReportColumn::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    auto* column = dynamic_cast<CReportColumn*>(target);
    if (column == nullptr) {
        return;
    }
    column->m_name = m_name;
    column->m_borderThickness = m_borderThickness;
    column->m_borderColor = m_borderColor;
    column->m_showBorderAlways = m_showBorderAlways;
    column->m_cellSpacing = m_cellSpacing;
    // Clone gives the target its own cell template, so copies never share one; SetCellElement
    // attaches it to the target's page.
    column->SetCellElement(m_cellElement != nullptr ? m_cellElement->Clone() : nullptr);
    column->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportColumn::Clone() const
{
    return CloneAs<CReportColumn>();
}

// For table "t", column "qty" and row 3 this gives "t.qty.3", or "qty.3" without a table. That is
// the form SetVariable counts rows from, with base "t.qty".
std::string CReportColumn::CellVariable(const std::string& tableName, const std::string& columnName, std::int32_t row)
{
    const std::string rowText = std::to_string(row);
    return tableName.empty() ? columnName + "." + rowText : tableName + "." + columnName + "." + rowText;
}

// The clone is moved to inner's top-left corner and constrained to inner. The type name is
// compared in upper case. Lines, rectangles and pictures always count as content; text and HTML
// text count only when not empty after the replacement; any other kind never does.
std::unique_ptr<CReportItem> CReportColumn::MakeCellCopy(const ReportRect& inner, const std::string& variable,
                                                         bool& content) const
{
    content = false;
    if (m_cellElement == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CReportItem> copy = m_cellElement->Clone();
    copy->Move(inner.left, inner.top);
    copy->Constrain(inner.left, inner.top, inner.right, inner.bottom);
    const std::string type = AsciiToUpper(copy->GetTypeName());
    if (type == "LINE" || type == "RECTANGLE" || type == "PICTURE") {
        content = true;
    } else if (type == "TEXT") {
        // The static casts rest on the type name: a "TEXT" item is taken to be a CReportText, and
        // an "HTMLTEXT" item a CReportHtmlText.
        auto* text = static_cast<CReportText*>(copy.get());
        text->SetText(ReplaceAll(text->GetText(), "COLUMN_VARIABLE", variable));
        content = !text->GetText().empty();
    } else if (type == "HTMLTEXT") {
        auto* html = static_cast<CReportHtmlText*>(copy.get());
        html->SetMarkup(ReplaceAll(html->GetMarkup(), "COLUMN_VARIABLE", variable));
        content = !html->GetMarkup().empty();
    }
    return copy;
}

void CReportColumn::DrawCell(const ReportRect& cell, const std::string& tableName, std::int32_t row,
                             zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    const std::int32_t savedX = GetX();
    const std::int32_t savedY = GetY();
    const std::int32_t savedWidth = m_width;
    const std::int32_t savedHeight = m_height;
    // With cell {100, 200, 400, 260} and spacing {5, 5, 5, 5} the column sits at (105, 205) and is
    // 290 wide and 50 high. The sums are done in 64 bits and then clamped, so they cannot
    // overflow.
    SetPosition(ClampReportValue(std::int64_t{cell.left} + m_cellSpacing[0]),
                ClampReportValue(std::int64_t{cell.top} + m_cellSpacing[1]));
    m_width = ClampReportValue(std::int64_t{cell.right} - cell.left - m_cellSpacing[0] - m_cellSpacing[2]);
    m_height = ClampReportValue(std::int64_t{cell.bottom} - cell.top - m_cellSpacing[1] - m_cellSpacing[3]);
    // Draw reads these to build the cell's variable name. They are reset afterwards, so a plain
    // Draw uses no table and row 0.
    m_currentTableName = tableName;
    m_currentRow = row;
    Draw(dc, zoom, showMarkers, showRegion);
    SetPosition(savedX, savedY);
    m_width = savedWidth;
    m_height = savedHeight;
    m_currentTableName.clear();
    m_currentRow = 0;
}

void CReportColumn::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    if (dc == nullptr || IsDisplayed() == 0) {
        return;
    }
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    bool content = false;
    const ReportRect inner{x, y, ClampReportValue(std::int64_t{x} + m_width),
                           ClampReportValue(std::int64_t{y} + m_height)};
    if (std::unique_ptr<CReportItem> cell =
            MakeCellCopy(inner, CellVariable(m_currentTableName, m_name, m_currentRow), content)) {
        cell->UpdateHitRegion(zoom);
        cell->Draw(dc, zoom, showMarkers, showRegion);
    }
    // The border lies outside the box by the spacing, which puts it back on the cell rectangle:
    // 105 - 5 gives a left edge of 100.
    const std::int32_t left = ScaleX(ClampReportValue(std::int64_t{x} - m_cellSpacing[0]), zoom);
    const std::int32_t top = ScaleY(ClampReportValue(std::int64_t{y} - m_cellSpacing[1]), zoom);
    const std::int32_t right = ScaleX(ClampReportValue(std::int64_t{x} + m_width + m_cellSpacing[2]), zoom);
    const std::int32_t bottom = ScaleY(ClampReportValue(std::int64_t{y} + m_height + m_cellSpacing[3]), zoom);
    if (content || m_showBorderAlways) {
        // Border widths are device-context units, the same at every zoom.
        const zb::Pen previous = dc->GetCurrentPen();
        // The thickness and spacing arrays run left, top, right, bottom, so the sides here take
        // entries 0, 2, 1 and 3. A side with thickness 0 or less is skipped, and the previous pen
        // is restored afterwards.
        const struct {
            std::int32_t thickness;
            zb::Point from;
            zb::Point to;
        } sides[] = {
            {m_borderThickness[0], {left, bottom}, {left, top}},
            {m_borderThickness[2], {right, bottom}, {right, top}},
            {m_borderThickness[1], {left, top}, {right, top}},
            {m_borderThickness[3], {left, bottom}, {right, bottom}},
        };
        for (const auto& side : sides) {
            if (side.thickness > 0) {
                dc->SelectPen(zb::Pen::Solid(side.thickness, m_borderColor));
                dc->MoveTo(side.from.x, side.from.y);
                dc->LineTo(side.to.x, side.to.y);
            }
        }
        dc->SelectPen(previous);
    }
    if (showMarkers != 0) {
        // Markers go at the four corners of the border frame, not of the inner box.
        DrawMarker(dc, left, top);
        DrawMarker(dc, right, top);
        DrawMarker(dc, right, bottom);
        DrawMarker(dc, left, bottom);
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}
