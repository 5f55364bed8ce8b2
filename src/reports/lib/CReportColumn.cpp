#include "reports/lib/CReportColumn.h"

#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportText.h"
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

CReportColumn::CReportColumn()
    : CReportItem("column")
{
}

CReportColumn::CReportColumn(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::string name)
    : CReportItem("column")
    , m_width(ClampReportValue(width))
    , m_height(ClampReportValue(height))
    , m_name(std::move(name))
{
    SetPosition(x, y);
    UpdateHitRegion(1.0);
}

CReportColumn::~CReportColumn() = default;

void CReportColumn::SetCellElement(std::unique_ptr<CReportItem> cell)
{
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
    SetCellElement(CreateReportElement(node->FirstChildElement(), GetParentPage()));
    UpdateHitRegion(1.0);
    return 1;
}

void CReportColumn::CopyTo(CReportElement* target) const
{
    CReportItem::CopyTo(target);
    auto* column = dynamic_cast<CReportColumn*>(target);
    if (column == nullptr) {
        return;
    }
    column->m_width = m_width;
    column->m_height = m_height;
    column->m_name = m_name;
    column->m_borderThickness = m_borderThickness;
    column->m_borderColor = m_borderColor;
    column->m_showBorderAlways = m_showBorderAlways;
    column->m_cellSpacing = m_cellSpacing;
    column->SetCellElement(m_cellElement != nullptr ? m_cellElement->Clone() : nullptr);
    column->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportColumn::Clone() const
{
    auto copy = std::make_unique<CReportColumn>();
    CopyTo(copy.get());
    return copy;
}

void CReportColumn::UpdateHitRegion(double zoom)
{
    SetBoxHitRegion(GetX(), GetY(), m_width, m_height, zoom);
}

void CReportColumn::Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    ConstrainBox(left, top, right, bottom, m_width, m_height);
}

std::string CReportColumn::CellVariable(const std::string& tableName, const std::string& columnName,
                                        std::int32_t row)
{
    const std::string rowText = std::to_string(row);
    return tableName.empty() ? columnName + "." + rowText : tableName + "." + columnName + "." + rowText;
}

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

void CReportColumn::Draw(zb::DeviceContext*, double, int, int)
{
}
