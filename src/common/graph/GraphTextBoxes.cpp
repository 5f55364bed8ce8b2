#include "common/graph/GraphTextBoxes.h"

#include "common/graph/CGraphRenderer.h"
#include "common/graph/GraphTextMeasure.h"

namespace {

// Fonts come in whole pixels: a text is measured at this many times its
// drawn height and scaled back, so that the rounding does not count.
constexpr double kFineMeasure = 8.0;

struct Extent {
    double width = 0.0;
    double height = 0.0;
};

}  // namespace

GraphTextBoxes GraphTextBoxes::Report(const FontHeights& reportEmHeights, int32_t width, int32_t height)
{
    GraphTextBoxes boxes;
    const double scale = CGraphRenderer::FitScale(width, height);
    if (!(scale > 0.0))
        return boxes;
    boxes.m_reportScale = scale;
    for (size_t font = 0; font < reportEmHeights.size(); ++font)
        boxes.m_heights[font] = reportEmHeights[font] > 0.0 ? reportEmHeights[font] / scale : 0.0;
    return boxes;
}

GraphTextBox GraphTextBoxes::Box(const CGraphPicture& picture, const GraphText& text, GraphTextMeasure& measure) const
{
    const int32_t own = picture.GetFontHeight(text.font);
    const double drawn = text.font < m_heights.size() ? m_heights[text.font] : 0.0;
    Extent extent;
    if (drawn > 0.0 && own > 0) {
        const zb::Size fine = measure.Extent(picture, text, kFineMeasure * drawn / own);
        extent = {fine.cx / kFineMeasure, fine.cy / kFineMeasure};
    } else {
        const zb::Size size = measure.Extent(picture, text);
        extent = {static_cast<double>(size.cx), static_cast<double>(size.cy)};
    }

    const double x = text.x;
    const double y = text.y;
    if (text.angle == 90 && text.align == 2) {
        // The cell lies right of the reference point, the text's top to the left.
        if (m_reportScale > 0.0) {
            const double left = x - CGraphRenderer::kReportUpwardShift / m_reportScale;
            const double start = CGraphRenderer::ReportUpwardStart(picture, text);
            return {left, start - extent.width, left + extent.height, start};
        }
        return {x, y, x + extent.height, y + extent.width};
    }
    double left = x;
    if (text.align == 6)
        left -= extent.width / 2;
    else if (text.align == 2)
        left -= extent.width;
    return {left, y, left + extent.width, y + extent.height};
}
