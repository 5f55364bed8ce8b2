#pragma once
// Greedy breaking of a paragraph into lines that fit a width, one rule for
// every text layout (the device context's DrawText, the PDF writer), so that
// a text breaks alike on the screen, the printer and the exported page.
#include <cstddef>
#include <vector>

namespace zb {

// A line as a range [begin, end) of the paragraph, without blanks at its end.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The lines of a paragraph of length units, broken at blanks so that each
// fits lineWidth: the blanks at a break are dropped, the paragraph's leading
// blanks stay with its first word. A word wider than the line stands alone,
// or with breakLongWords is broken where the line is full, before a unit
// where canBreakBefore holds, with at least one such piece a line. At most
// maxLines lines; at least one while maxLines > 0. isBlank(i) tells a blank,
// width(from, to) the width of the units [from, to), which grows with to.
template <typename IsBlank, typename CanBreakBefore, typename Width>
std::vector<LineSpan> WrapParagraph(std::size_t length, IsBlank isBlank, CanBreakBefore canBreakBefore, Width width,
                                    double lineWidth, bool breakLongWords, std::size_t maxLines)
{
    std::vector<LineSpan> lines;
    const auto trimmedEnd = [&](std::size_t from, std::size_t to) {
        while (to > from && isBlank(to - 1))
            --to;
        return to;
    };
    // The last break point in (from, to) before which [from, point) fits; the
    // first break point when none fits; to when there is no break point.
    const auto fullLineEnd = [&](std::size_t from, std::size_t to) {
        // [from, low - 1) fits (or is empty), [from, high) does not.
        std::size_t low = from + 1, high = to;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (width(from, middle) <= lineWidth)
                low = middle + 1;
            else
                high = middle;
        }
        std::size_t point = low - 1;
        while (point > from && !canBreakBefore(point))
            --point;
        if (point > from)
            return point;
        point = from + 1;
        while (point < to && !canBreakBefore(point))
            ++point;
        return point;
    };
    std::size_t lineStart = 0;
    std::size_t at = 0;
    bool lineHasText = false;
    while (at < length && lines.size() < maxLines) {
        std::size_t wordStart = at;
        while (wordStart < length && isBlank(wordStart))
            ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < length && !isBlank(wordEnd))
            ++wordEnd;
        std::size_t next = wordEnd;
        while (next < length && isBlank(next))
            ++next;
        if (lineHasText && width(lineStart, wordEnd) > lineWidth) {
            lines.push_back({lineStart, trimmedEnd(lineStart, at)});
            lineStart = wordStart;
        }
        // Here the word is alone on its line or fits beside the line's text.
        while (breakLongWords && lines.size() < maxLines && width(lineStart, wordEnd) > lineWidth) {
            const std::size_t end = fullLineEnd(lineStart, wordEnd);
            if (end >= wordEnd)
                break;
            lines.push_back({lineStart, end});
            lineStart = end;
        }
        lineHasText = lineHasText || wordEnd > wordStart;
        at = next;
    }
    if (lines.size() < maxLines)
        lines.push_back({lineStart, trimmedEnd(lineStart, length)});
    return lines;
}

}  // namespace zb
