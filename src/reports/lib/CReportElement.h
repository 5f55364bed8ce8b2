#pragma once
// The base of every report template element: its type name, number,
// sortorder and display condition.
#include "reports/lib/ReportForward.h"

#include <cstdint>
#include <string>
#include <string_view>

class CReportElement {
public:
    explicit CReportElement(std::string_view typeName = "base");
    virtual ~CReportElement() = default;

    const std::string& GetTypeName() const { return m_typeName; }

    std::int16_t GetNumber() const { return m_number; }
    void SetNumber(std::int16_t number) { m_number = number; }
    std::int32_t GetSortOrder() const { return m_sortOrder; }
    void SetSortOrder(std::int32_t sortOrder) { m_sortOrder = sortOrder; }
    const std::string& GetDisplayCondition() const { return m_displayCondition; }
    void SetDisplayCondition(std::string condition) { m_displayCondition = std::move(condition); }

    // Sets sortorder and displaycondition on the node; returns 1.
    virtual int WriteXml(tinyxml2::XMLElement* node) const;
    // 0 for a null node or a tag other than the type name; else reads the two
    // attributes and returns 1.
    virtual int ReadXml(const tinyxml2::XMLElement* node);
    virtual void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion);
    virtual void CopyTo(CReportElement* target) const;

    // Whether the display condition holds for the report that owns the page.
    int IsDisplayed() const;
    int EvaluateTerm(std::string_view term) const;

    bool operator<(const CReportElement& other) const { return m_sortOrder < other.m_sortOrder; }
    bool operator>(const CReportElement& other) const { return m_sortOrder > other.m_sortOrder; }

protected:
    CReportElement(const CReportElement&) = default;
    CReportElement& operator=(const CReportElement&) = default;

    // The report whose variables the condition reads; null when there is none.
    virtual const CReport* ConditionReport() const { return nullptr; }

private:
    std::string m_typeName;
    std::int16_t m_number = -1;
    std::int32_t m_sortOrder = -1;
    std::string m_displayCondition;
};
