#pragma once
// The sizes at which a report template draws the texts of the graphs it is
// given: its fonts named after the graph picture's fonts
// (CGraphRenderer::ReportFontName) have sizes of their own, whatever the box
// that a graph is fitted into.
#include "common/graph/GraphTextBoxes.h"

#include <string_view>

// The em heights in report units, by picture font index, of the template's
// graph fonts (the first font of each name, as the report takes it); 0 where
// the template has none or cannot be read. A size given as a cell height
// counts as the em, which is a little smaller.
GraphTextBoxes::FontHeights ReportGraphFontHeights(std::string_view templateText);
