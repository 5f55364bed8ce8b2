/*
 * Implements the box base. Its constructors clamp the size, CopyTo adds the width and height on
 * top of the item's copy when the target is also a box, and the hit region and the page constraint
 * both work from the anchor and that size.
 */
#include "reports/lib/CReportBox.h"

#include "reports/lib/ReportValueForms.h"

CReportBox::CReportBox(std::string_view typeName) : CReportItem(typeName)
{ }

CReportBox::CReportBox(std::string_view typeName, std::int32_t width, std::int32_t height)
    : CReportItem(typeName), m_width(ClampReportValue(width)), m_height(ClampReportValue(height))
{ }

void CReportBox::CopyTo(CReportElement* target) const
{
    CReportItem::CopyTo(target);
    // A target that is not a box gets only the item's fields.
    if (auto* box = dynamic_cast<CReportBox*>(target); box != nullptr) {
        box->m_width = m_width;
        box->m_height = m_height;
    }
}

void CReportBox::UpdateHitRegion(double zoom)
{
    SetBoxHitRegion(GetX(), GetY(), m_width, m_height, zoom);
}

void CReportBox::Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    ConstrainBox(left, top, right, bottom, m_width, m_height);
}
