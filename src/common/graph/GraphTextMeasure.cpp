#include "common/graph/GraphTextMeasure.h"

GraphTextMeasure::GraphTextMeasure() : m_display(zb::DeviceContext::CreateDisplay())
{
    m_display.SetMapMode(zb::MM_TEXT);
}

zb::Size GraphTextMeasure::Extent(const CGraphPicture& picture, const GraphText& text)
{
    const std::optional<zb::LogFont> font = picture.CreateFont(text, 1.0);
    if (!font)
        return {};
    if (m_selected != font) {
        m_display.SelectFont(*font);
        m_selected = font;
    }
    return m_display.GetTextExtent(text.text);
}
