#pragma once
// How a text that wraps in its box and shrinks to fit it is sized: one rule
// for the printer and the PDF writer, so that both break its lines alike.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The least em, 5 points, that a wrapped text shrinks to while it stays
// readable, in template units at the zoom, whole units rounded up.
std::int32_t LeastReadableEm(double zoom);

// A font height (an em or a cell height, whichever the caller counts in) and
// whether the text keeps its line breaks or has its lines run together.
struct WrappedTextFit {
    std::int32_t height = 0;
    bool linesRunTogether = false;
};

// The largest height from full down to least at which fits(height, false)
// holds: the text's own lines wrapped fit the box. A text of more lines than
// the box holds even then has its lines run together (fits(height, true)),
// from full down to least; and where that is still too much, as a last
// resort, below least down to 1, so that no word is lost.
WrappedTextFit FitWrappedText(std::int32_t full, std::int32_t least,
                              const std::function<bool(std::int32_t height, bool linesRunTogether)>& fits);

// The text with each line break, and the blanks beside it, as one blank;
// none at its ends.
std::string LinesRunTogether(std::string_view text);
