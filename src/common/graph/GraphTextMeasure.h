#pragma once
// Measures graph texts on one display context, selecting a font only when it
// changes: laying out a graph measures many texts in few fonts, and each new
// font costs a font lookup.
#include "common/graph/CGraphPicture.h"
#include "platform/gdi/DeviceContext.h"

#include <optional>

class GraphTextMeasure {
public:
    GraphTextMeasure();

    // As CGraphPicture::GetTextExtent: the extent at scale 1, (0, 0) without a font.
    zb::Size Extent(const CGraphPicture& picture, const GraphText& text);

private:
    zb::DeviceContext m_display;
    std::optional<zb::LogFont> m_selected;
};
