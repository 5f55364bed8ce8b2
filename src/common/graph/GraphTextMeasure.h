#pragma once
// Measures graph texts on a display context, at scale 1 unless told. Laying out graphs
// measures the same few texts (tick labels, the gap label) in the same few
// fonts again and again, and resolving a font to its face is costly, so the
// extents are remembered per font and text for the thread's lifetime. A
// display context is only made when a text is new.
#include "common/graph/CGraphPicture.h"
#include "platform/gdi/DeviceContext.h"

#include <optional>

class GraphTextMeasure {
public:
    // As CGraphPicture::GetTextExtent: the extent in the text's font at the
    // scale (CGraphPicture::CreateFont), (0, 0) without a font.
    zb::Size Extent(const CGraphPicture& picture, const GraphText& text, double scale = 1.0);

private:
    zb::Size Measure(const zb::LogFont& font, const std::string& text);

    std::optional<zb::DeviceContext> m_display;
    std::optional<zb::LogFont> m_selected;
};
