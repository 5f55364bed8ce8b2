#pragma once
// The base of the elements that fill a box from their anchor (text, HTML text,
// rectangle, picture, table, column): the box's width and height in template
// units, copied with the element, its hit region and the rule that keeps it
// inside the page.
#include "reports/lib/CReportItem.h"

#include <memory>
#include <string_view>

class CReportBox : public CReportItem {
public:
    void CopyTo(CReportElement* target) const override;
    // The hit region is the box.
    void UpdateHitRegion(double zoom) override;
    void Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }

protected:
    explicit CReportBox(std::string_view typeName);
    // The size is clamped to the template's range.
    CReportBox(std::string_view typeName, std::int32_t width, std::int32_t height);

    // A new element of the derived kind with this one's content.
    template <class Box> std::unique_ptr<CReportItem> CloneAs() const
    {
        auto copy = std::make_unique<Box>();
        CopyTo(copy.get());
        return copy;
    }

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
