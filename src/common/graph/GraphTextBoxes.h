#pragma once
// Where a target draws a graph picture's texts, as boxes in the picture's
// design units, so that a layout keeps texts apart at the size they are
// seen. The screen and images draw each text in its picture font scaled
// with the drawing. A report draws it in the report font of its name
// (CGraphRenderer::ToReportXml), at the template's size however small the
// box that the picture is fitted into, and places upward text by rules of
// its own.
#include "common/graph/CGraphPicture.h"

#include <array>
#include <cstdint>

class GraphTextMeasure;

// A text's cell (its width by its ascent and descent); right and bottom
// exclusive, y down.
struct GraphTextBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    // One above the other, or side by side at least the gap apart: cells
    // hold room above and below their digits, but hardly any beside them.
    bool StandsApartFrom(const GraphTextBox& other, double gap) const
    {
        return bottom <= other.top || other.bottom <= top || right + gap <= other.left || other.right + gap <= left;
    }
};

class GraphTextBoxes {
public:
    // Em heights by picture font index; 0 where the font is drawn at the
    // picture's own height.
    using FontHeights = std::array<double, CGraphPicture::kFontCount>;

    // As the screen and images draw texts.
    GraphTextBoxes() = default;
    // As a report draws the picture fitted into width x height report units,
    // its fonts at these em heights in report units.
    static GraphTextBoxes Report(const FontHeights& reportEmHeights, int32_t width, int32_t height);

    // Texts at angle 90 ending at their reference point (align 2) rise from
    // below it; texts at any other angle are taken as upright.
    GraphTextBox Box(const CGraphPicture& picture, const GraphText& text, GraphTextMeasure& measure) const;

private:
    FontHeights m_heights{};  // drawn em heights in design units
    double m_reportScale = 0.0;  // report units per design unit; 0 off a report
};
