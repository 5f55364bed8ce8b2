/*
 * Holds one report page and the items on it, owned through unique pointers in document order.
 * ReadXml resets the page, reads its attributes and builds each child element through AddElement.
 * WriteXml writes the attributes and one child element per item. Tables drive pagination:
 * GetPageCount asks the owning report for each column's row count, and SetPageIndex moves every
 * multipage table to the first row of the chosen page.
 */
#include "reports/lib/CReportPage.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportElementFactory.h"
#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

#include <algorithm>

CReportPage::CReportPage() : CReportElement("page")
{ }

CReportPage::~CReportPage()
{
    Reset();
}

void CReportPage::Reset()
{
    m_width = 2100;
    m_height = 2970;
    m_orientation = 0;
    m_leftBorder = 0;
    m_topBorder = 0;
    // Front first, as the children were made; without shifting the rest.
    for (auto& child : m_children) {
        child.reset();
    }
    m_children.clear();
}

void CReportPage::SetSize(std::int32_t width, std::int32_t height)
{
    m_width = ClampReportValue(width);
    m_height = ClampReportValue(height);
}

void CReportPage::SetBorders(std::int32_t left, std::int32_t top)
{
    m_leftBorder = ClampReportValue(left);
    m_topBorder = ClampReportValue(top);
}

int CReportPage::WriteXml(tinyxml2::XMLElement* node) const
{
    if (CReportElement::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    // Only orientation 1 is written as LANDSCAPE; any other value is written as PORTRAIT.
    node->SetAttribute("orientation", IsLandscape() ? "LANDSCAPE" : "PORTRAIT");
    node->SetAttribute("backgroundcolor", FormatReportColor(m_backgroundColor, true).c_str());
    SetIntAttribute(node, "leftborder", m_leftBorder);
    SetIntAttribute(node, "topborder", m_topBorder);
    for (const auto& child : m_children) {
        // The child's type name becomes the element name, which ReadXml later passes to AddElement
        // to make the item again.
        tinyxml2::XMLElement* childNode = node->InsertNewChildElement(child->GetTypeName().c_str());
        child->WriteXml(childNode);
    }
    return 1;
}

int CReportPage::ReadXml(const tinyxml2::XMLElement* node)
{
    // Reset comes first, so even when the base read fails the page is left at its defaults with no
    // children.
    Reset();
    if (CReportElement::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    // The comparison ignores letter case: "landscape" gives 1, and a missing or any other value
    // gives 0.
    m_orientation = AsciiToUpper(ReadTextAttribute(node, "orientation")) == "LANDSCAPE" ? 1 : 0;
    const std::string background = ReadTextAttribute(node, "backgroundcolor");
    m_backgroundColor = background.empty() ? MakeReportColor(255, 255, 255) : ParseReportColor(background);
    m_leftBorder = ReadCoordinateAttribute(node, "leftborder");
    m_topBorder = ReadCoordinateAttribute(node, "topborder");
    for (const tinyxml2::XMLElement* child = node->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (AddElement(child) == 0 && m_owner != nullptr) {
            m_owner->NoteDroppedElement("<" + std::string(child->Name()) + "> at line " +
                                        std::to_string(child->GetLineNum()));
        }
    }
    return 1;
}

void CReportPage::CopyTo(CReportElement* target) const
{
    CReportElement::CopyTo(target);
    auto* page = dynamic_cast<CReportPage*>(target);
    if (page == nullptr) {
        return;
    }
    // The target is reset first, so its old children are dropped rather than merged with the
    // copies.
    page->Reset();
    page->m_owner = m_owner;
    page->m_width = m_width;
    page->m_height = m_height;
    page->m_orientation = m_orientation;
    page->m_backgroundColor = m_backgroundColor;
    page->m_leftBorder = m_leftBorder;
    page->m_topBorder = m_topBorder;
    for (const auto& child : m_children) {
        std::unique_ptr<CReportItem> copy = child->Clone();
        // Each clone is attached to the target page and its hit region rebuilt at zoom 1 before it
        // is stored.
        copy->SetParentPage(page);
        copy->UpdateHitRegion(1.0);
        page->m_children.push_back(std::move(copy));
    }
}

std::unique_ptr<CReportPage> CReportPage::Clone() const
{
    auto page = std::make_unique<CReportPage>();
    CopyTo(page.get());
    return page;
}

int CReportPage::AddElement(const tinyxml2::XMLElement* node)
{
    std::unique_ptr<CReportItem> item = CreateReportElement(node, this);
    if (item == nullptr) {
        return 0;
    }
    m_children.push_back(std::move(item));
    return 1;
}

void CReportPage::AppendItem(std::unique_ptr<CReportItem> item)
{
    // A null item is ignored. Otherwise it is attached to this page and given a zoom-1 hit region,
    // as CopyTo does for clones.
    if (item != nullptr) {
        item->SetParentPage(this);
        item->UpdateHitRegion(1.0);
        m_children.push_back(std::move(item));
    }
}

std::size_t CReportPage::CountElements() const
{
    std::size_t count = m_children.size();
    for (const auto& child : m_children) {
        // Each table counts once as a child and once more per column; a page with a text item and
        // a three-column table gives 2 + 3 = 5.
        if (const auto* table = dynamic_cast<const CReportTable*>(child.get())) {
            count += table->GetColumns().size();
        }
    }
    return count;
}

std::int32_t CReportPage::GetPageCount() const
{
    if (m_owner == nullptr) {
        return 1;
    }
    std::int32_t pages = 1;
    for (const auto& child : m_children) {
        const auto* table = dynamic_cast<const CReportTable*>(child.get());
        if (table == nullptr || !table->IsPaged()) {
            continue;
        }
        const std::int32_t rowsPerPage = table->GetRowsPerPage();
        for (const auto& column : table->GetColumns()) {
            const std::int32_t rows = m_owner->GetRowCount(table->ColumnKey(*column));
            if (rows > 0) {
                // Ceiling division: 45 rows at 20 rows per page gives 2 + 1 = 3 pages.
                // GetRowsPerPage is at least 1, so the divisor is never zero; columns with no rows
                // leave the count alone.
                pages = std::max(pages, rows / rowsPerPage + (rows % rowsPerPage != 0 ? 1 : 0));
            }
        }
    }
    return pages;
}

void CReportPage::SetPageIndex(std::int32_t index)
{
    for (const auto& child : m_children) {
        auto* table = dynamic_cast<CReportTable*>(child.get());
        if (table != nullptr && table->IsPaged()) {
            // The product is taken in 64 bits before clamping; index 2 with 20 rows per page
            // starts the table at row 40.
            table->SetFirstRow(ClampReportValue(std::int64_t{index} * table->GetRowsPerPage()));
        }
    }
}

void CReportPage::Draw(zb::DeviceContext* dc, double zoom, int, int showRegion)
{
    if (dc == nullptr) {
        return;
    }
    // The background spans from the origin to the scaled width and to minus the scaled height,
    // each rounded by adding 0.5 before TruncToInt.
    dc->FillSolidRect(0, 0, TruncToInt(m_width * zoom + 0.5), TruncToInt(-m_height * zoom + 0.5), m_backgroundColor);
    for (const auto& child : m_children) {
        // Children are drawn in document order, so later items paint over earlier ones; markers
        // are off for them while the region flag is passed on.
        child->Draw(dc, zoom, 0, showRegion);
    }
}
