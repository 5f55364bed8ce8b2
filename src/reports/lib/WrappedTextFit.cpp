/*
 * Chooses the font height and line layout for a text that shrinks and wraps to fit its box, using
 * a fits test the caller supplies. FitWrappedText first tries the full height as typed, then has
 * LargestFitting binary-search from least to full with wrapped lines, then with lines run
 * together, and finally below least. LinesRunTogether and WithoutEmptyLinesAtTheEnd reshape the
 * text the caller measures.
 */
#include "reports/lib/WrappedTextFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kLeastReadablePoints = 5.0;
// 254/72, about 3.53 template units per point.
constexpr double kUnitsPerPoint = 254.0 / 72.0;

// The largest height in [low, high] that fits, on the way down; a smaller
// font never needs more lines, so the heights that fit lie below those that
// do not.
std::optional<std::int32_t> LargestFitting(std::int32_t low, std::int32_t high, LineLayout layout,
                                           const std::function<bool(std::int32_t, LineLayout)>& fits)
{
    // Checking low first answers no at once when not even the smallest height fits, so the search
    // never starts.
    if (low > high || !fits(low, layout)) {
        return std::nullopt;
    }
    while (low < high) {
        // Rounding the middle up keeps the loop moving: with low 4 and high 5 it tests 5, and a
        // success sets low to 5.
        const std::int32_t middle = low + (high - low + 1) / 2;
        if (fits(middle, layout)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

std::int32_t LeastReadableEm(double zoom)
{
    // At zoom 1, 5 × 3.528 is 17.64, which rounds up to 18; the 1e-9 keeps a product a hair above
    // a whole number from rounding up one more.
    return static_cast<std::int32_t>(std::ceil(kLeastReadablePoints * kUnitsPerPoint * zoom - 1e-9));
}

WrappedTextFit FitWrappedText(std::int32_t full, std::int32_t least,
                              const std::function<bool(std::int32_t height, LineLayout layout)>& fits)
{
    // A full height of 0 or below becomes 1, and least is held within 1..full.
    full = std::max(full, 1);
    least = std::clamp(least, 1, full);
    if (fits(full, LineLayout::AsTyped)) {
        return {full, LineLayout::AsTyped};
    }
    for (const LineLayout layout : {LineLayout::Wrapped, LineLayout::RunTogether}) {
        if (const auto height = LargestFitting(least, full, layout, fits)) {
            return {*height, layout};
        }
    }
    // When least is 1 the range 1..0 is empty, and height 1 is used whether it fits or not.
    return {LargestFitting(1, least - 1, LineLayout::RunTogether, fits).value_or(1), LineLayout::RunTogether};
}

std::string LinesRunTogether(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n", at), text.size());
        joined.append(text.substr(at, lineEnd - at));
        at = lineEnd;
        if (at == text.size()) {
            break;
        }
        // Blanks before a break are dropped and the run of breaks and blanks after it is skipped,
        // so "a \n\n  b" becomes "a b".
        while (!joined.empty() && joined.back() == ' ') {
            joined.pop_back();
        }
        while (at < text.size() && (IsLineBreak(text[at]) || text[at] == ' ')) {
            ++at;
        }
        // No blank is added at either end: "\nb" gives "b" and "a\n" gives "a".
        if (!joined.empty() && at < text.size()) {
            joined += ' ';
        }
    }
    return joined;
}

std::string_view WithoutEmptyLinesAtTheEnd(std::string_view text)
{
    std::size_t shown = text.size();
    // In "ab  \n \n", shown stops after 'b', and the cut falls at the first break after it, giving
    // "ab  ".
    while (shown > 0 && (text[shown - 1] == ' ' || IsLineBreak(text[shown - 1]))) {
        --shown;
    }
    if (shown == 0) {
        return {};
    }
    // The blanks that end the last line shown stay with it.
    return text.substr(0, std::min(text.find_first_of("\r\n", shown), text.size()));
}
