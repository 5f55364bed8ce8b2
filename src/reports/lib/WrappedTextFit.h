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

// How the lines of a text are laid out in its box: as typed, one a line
// break (so that a text that needs no wrapping stands as it always stood);
// wrapped at blanks and, a word too long, at the box's edge; or wrapped with
// its lines run together.
enum class LineLayout { AsTyped, Wrapped, RunTogether };

// A font height (an em or a cell height, whichever the caller counts in) and
// the layout of the lines.
struct WrappedTextFit {
    std::int32_t height = 0;
    LineLayout layout = LineLayout::AsTyped;
};

// The text as typed if it fits the box at the full height; else the largest
// height from full down to least at which fits(height, layout) holds with
// the text's lines wrapped; a text of more lines than the box holds even then
// has its lines run together, from full down to least; and where that is
// still too much, as a last resort, below least down to 1, so that no word
// is lost.
WrappedTextFit FitWrappedText(std::int32_t full, std::int32_t least,
                              const std::function<bool(std::int32_t height, LineLayout layout)>& fits);

// The text with each line break, and the blanks beside it, as one blank;
// none at its ends.
std::string LinesRunTogether(std::string_view text);

// The text without the lines at its end that show nothing (empty or only
// blanks) and the line break before them, which need no room in a box.
std::string_view WithoutEmptyLinesAtTheEnd(std::string_view text);
