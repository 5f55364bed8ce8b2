#pragma once
// Measures graph texts at scale 1 on a display context. Laying out graphs
// measures the same few texts (tick labels, the gap label) in the same few
// fonts again and again, and resolving a font to its face is costly, so the
// extents are remembered per font and text for the thread's lifetime. A
// display context is only made when a text is new.
#include "common/graph/CGraphPicture.h"
#include "platform/gdi/DeviceContext.h"

#include <optional>

class GraphTextMeasure {
public:
    // As CGraphPicture::GetTextExtent: the extent at scale 1, (0, 0) without a font.
    zb::Size Extent(const CGraphPicture& picture, const GraphText& text);

private:
    zb::Size Measure(const zb::LogFont& font, const std::string& text);

    std::optional<zb::DeviceContext> m_display;
    std::optional<zb::LogFont> m_selected;
};
