/*
 * Implements the base element's XML round trip, copying and display test. Subclasses call
 * WriteXml, ReadXml and CopyTo first and stop when they return 0. IsDisplayed and EvaluateTerm get
 * the report from the virtual ConditionReport; the base returns none, so it passes every
 * condition.
 */
#include "reports/lib/CReportElement.h"

#include "reports/lib/ReportCondition.h"
#include "reports/lib/ReportXml.h"

#include <tinyxml2.h>

CReportElement::CReportElement(std::string_view typeName) : m_typeName(typeName)
{ }

int CReportElement::WriteXml(tinyxml2::XMLElement* node) const
{
    if (node == nullptr) {
        return 0;
    }
    SetIntAttribute(node, "sortorder", m_sortOrder);
    node->SetAttribute("displaycondition", m_displayCondition.c_str());
    return 1;
}

int CReportElement::ReadXml(const tinyxml2::XMLElement* node)
{
    // The tag must equal the type name given at construction. A node of another element kind is
    // rejected here, so every subclass that reads through this chain returns 0 as well.
    if (node == nullptr || m_typeName != node->Name()) {
        return 0;
    }
    m_sortOrder = ReadIntAttribute(node, "sortorder");
    m_displayCondition = ReadTextAttribute(node, "displaycondition");
    return 1;
}

void CReportElement::Draw(zb::DeviceContext*, double, int, int)
{ }

void CReportElement::CopyTo(CReportElement* target) const
{
    if (target == nullptr) {
        return;
    }
    // The type name is not copied; the target keeps the one it was built with.
    target->m_number = m_number;
    target->m_sortOrder = m_sortOrder;
    target->m_displayCondition = m_displayCondition;
}

int CReportElement::IsDisplayed() const
{
    const CReport* report = ConditionReport();
    if (report == nullptr) {
        return 1;  // every term of an unowned element holds
    }
    return EvaluateReportCondition(m_displayCondition, *report) ? 1 : 0;
}

int CReportElement::EvaluateTerm(std::string_view term) const
{
    const CReport* report = ConditionReport();
    if (report == nullptr) {
        return 1;
    }
    return EvaluateReportTerm(term, *report) ? 1 : 0;
}
