/*
 * Turns htmltext markup into a list of styled runs and lays them out. Parse walks the markup with
 * NextTag. Every tag starts a new run that copies the current style and then changes it, and
 * stacks of paragraph alignments and font styles are restored at the closing tags. RemoveEmptyRuns
 * then folds empty runs into breaks. SplitWords cuts runs into one run per word, each keeping its
 * leading blank. LayoutLines measures the runs through the caller's function to wrap, trim, align
 * and place them on baselines; each step works on the list the previous step leaves.
 */
#include "pdf/CPdfHtmlText.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/LeadingInteger.h"
#include "platform/text/Trim.h"
#include "reports/lib/ReportValueForms.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// Trimmed around the inner text of a tag.
constexpr std::string_view kWhiteSpace = " \t\r\n";

// The value of attribute word: the text between the first "'" after the
// word's first occurrence and the next "'".
bool AttributeValue(const std::string& attributes, std::string_view word, std::string& value)
{
    // Example: for "face='Arial' size='3'" and word "size", the quotes after size give "3".
    const size_t at = attributes.find(word);
    if (at == std::string::npos)
        return false;
    const size_t open = attributes.find('\'', at);
    if (open == std::string::npos)
        return false;
    const size_t close = attributes.find('\'', open + 1);
    if (close == std::string::npos)
        return false;
    value = attributes.substr(open + 1, close - open - 1);
    return true;
}

std::int32_t ClampToInt(std::int64_t value)
{
    // Layout keeps positions in 64 bits; the 32-bit run fields saturate at the int limits instead
    // of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// What a p or font tag saved of the style before it, for the matching closing tag to restore; p
// uses only align, and font uses only face, size and color.
struct StyleMark {
    std::int32_t align = 0;
    std::string face;
    std::int32_t size = 0;
    std::uint32_t color = 0;
};

}  // namespace

void CPdfHtmlText::ClearRuns()
{
    m_runs.clear();
    m_source.clear();
}

bool CPdfHtmlText::NextTag(std::string& source, std::string& tag, std::string& attributes, std::string& text)
{
    std::string_view rest = source;
    const bool result = NextTag(rest, tag, attributes, text);
    // Erases from the string exactly the characters the view overload consumed, so source keeps
    // the unread rest.
    source.erase(0, source.size() - rest.size());
    return result;
}

bool CPdfHtmlText::NextTag(std::string_view& source, std::string& tag, std::string& attributes, std::string& text)
{
    tag.clear();
    attributes.clear();
    text.clear();
    if (source.empty())
        return false;
    const size_t lt = source.find('<');
    const size_t gt = source.find('>');
    // Text with no complete tag, or with a '>' before the first '<', comes back whole as text with
    // an empty tag, which ends Parse's loop.
    if (lt == std::string_view::npos || gt == std::string_view::npos || gt < lt) {
        text = source;
        source = {};
        return true;
    }
    // Example: "ab<Font size='3'>cd" gives text "ab", tag "font" and attributes "size='3'", and
    // leaves "cd"; an empty "<>" gives an empty tag.
    text = source.substr(0, lt);
    const std::string inner(zb::Trim(source.substr(lt + 1, gt - lt - 1), kWhiteSpace));
    source.remove_prefix(gt + 1);
    const size_t blank = inner.find(' ');
    tag = zb::AsciiToLower(inner.substr(0, blank));
    if (blank != std::string::npos)
        attributes = inner.substr(blank + 1);
    return true;
}

void CPdfHtmlText::ApplyFontAttributes(const std::string& attributes, CPdfHtmlRun& run) const
{
    // The HTML font sizes 1..7 map to these point sizes; e.g. size='3' gives 12.
    static constexpr std::array<std::int32_t, 7> kHtmlSizes = {8, 10, 12, 14, 16, 20, 26};
    std::string value;
    if (AttributeValue(attributes, "size", value)) {
        // A "pt" suffix gives points directly, so "9pt" sets 9; without it, values outside 1..7
        // leave the size unchanged.
        if (value.size() > 2 && value.ends_with("pt")) {
            run.m_size = zb::ParseLeadingInteger(value.substr(0, value.size() - 2));
        } else {
            const std::int32_t n = zb::ParseLeadingInteger(value);
            if (n >= 1 && n <= 7)
                run.m_size = kHtmlSizes[static_cast<size_t>(n - 1)];
        }
    }
    // Only seven-character values are passed to ParseReportColor; others leave the color
    // unchanged.
    if (AttributeValue(attributes, "color", value) && value.size() == 7)
        run.m_color = ParseReportColor(value);
    if (AttributeValue(attributes, "face", value))
        run.m_face = value;
}

bool CPdfHtmlText::Parse(const std::string& markup)
{
    ClearRuns();
    m_source = markup;
    std::vector<StyleMark> paragraphs, fonts;
    CPdfHtmlRun first;
    // The first run takes the default style, and current always names the run that the next piece
    // of text fills.
    first.CopyFrom(m_defaultStyle);
    m_runs.push_back(first);
    auto current = std::prev(m_runs.end());

    std::string_view source = markup;
    std::string tag, attributes, text;
    while (NextTag(source, tag, attributes, text)) {
        // The text before each tag belongs to the current run; the final piece, with an empty tag,
        // stores its text and ends the loop.
        current->m_text = text;
        if (tag.empty())
            break;
        // Every tag, known or not, inserts a run right after the current one with the current
        // style; the branches below change either that run's style or the current run's break.
        CPdfHtmlRun next;
        next.CopyFrom(*current);
        next.m_text.clear();
        const auto added = m_runs.insert(std::next(current), next);
        if (tag == "br") {
            current->m_breakAfter = 1;
        } else if (tag == "b" || tag == "/b") {
            // An opening tag sets the flag and a closing tag clears it on the new run; nesting is
            // not counted, so "<b><b>x</b>y" leaves y plain.
            added->m_bold = tag == "b";
        } else if (tag == "i" || tag == "/i") {
            added->m_italic = tag == "i";
        } else if (tag == "u" || tag == "/u") {
            added->m_underline = tag == "u";
        } else if (tag == "p") {
            current->m_breakAfter = 1;  // also after a closing tag's empty run
            // Saves the alignment in force before the paragraph, for its /p to restore.
            paragraphs.push_back({current->m_align, {}, 0, 0});
            if (attributes.starts_with("align")) {
                // Skips the six characters of "align=" and trims quotes, so align='center' and
                // align="center" both give CENTER; other values keep the copied alignment.
                const std::string_view value =
                    std::string_view(attributes).substr(std::min<size_t>(6, attributes.size()));
                const std::string align = zb::AsciiToUpper(zb::Trim(value, "'\""));
                if (align == "LEFT")
                    added->m_align = CPdfHtmlRun::ALIGN_LEFT;
                else if (align == "RIGHT")
                    added->m_align = CPdfHtmlRun::ALIGN_RIGHT;
                else if (align == "CENTER")
                    added->m_align = CPdfHtmlRun::ALIGN_CENTER;
            }
        } else if (tag == "/p") {
            // An unmatched /p sets left alignment (0).
            added->m_align = paragraphs.empty() ? 0 : paragraphs.back().align;
            if (!paragraphs.empty())
                paragraphs.pop_back();
            current->m_breakAfter = 1;
        } else if (tag == "font") {
            // Saves the face, size and color in force before this tag; align is unused for fonts.
            fonts.push_back({0, current->m_face, current->m_size, current->m_color});
            ApplyFontAttributes(attributes, *added);
        } else if (tag == "/font" && !fonts.empty()) {
            // A closing tag without its opening one changes nothing, as in print.
            const StyleMark mark = fonts.back();
            fonts.pop_back();
            added->m_face = mark.face;
            added->m_size = mark.size;
            added->m_color = mark.color;
        }
        // The new run becomes the one the next text fills.
        current = added;
    }
    RemoveEmptyRuns();
    return true;
}

void CPdfHtmlText::RemoveEmptyRuns()
{
    // Runs with text stay. An empty run with a break hands its break to the run before it, unless
    // that run already breaks, and then stays as a blank line; e.g. "a<br><br>b" keeps one empty
    // run between "a" and "b".
    for (auto run = m_runs.begin(); run != m_runs.end();) {
        if (!run->m_text.empty()) {
            ++run;
            continue;
        }
        // Breaks before any text add no space, as in print.
        if (run->m_breakAfter && run != m_runs.begin()) {
            if (std::prev(run)->m_breakAfter) {
                ++run;  // stays as an empty line
                continue;
            }
            std::prev(run)->m_breakAfter = 1;
        }
        run = m_runs.erase(run);
    }
}

bool CPdfHtmlText::SplitWords()
{
    // Cuts from the end, so "one two three" becomes "one", " two" and " three"; each word keeps
    // its leading blank for measuring, and only the last piece keeps the run's break.
    for (auto run = m_runs.begin(); run != m_runs.end(); ++run) {
        for (;;) {
            const std::string& text = run->m_text;
            // A text under three characters never splits, and a blank at position 0 or as the last
            // character is never a cut point, so a trailing blank stays with its word.
            if (text.size() < 3)
                break;
            const size_t blank = text.find_last_of(' ', text.size() - 2);
            if (blank == std::string::npos || blank < 1)
                break;
            CPdfHtmlRun word;
            word.CopyFrom(*run);
            word.m_text = text.substr(blank);
            word.m_breakAfter = run->m_breakAfter;
            run->m_text.erase(blank);
            run->m_breakAfter = 0;
            m_runs.insert(std::next(run), word);
        }
    }
    return true;
}

bool CPdfHtmlText::LayoutLines(std::int32_t width, std::int32_t height, MeasureFunction measure, void* context)
{
    if (!measure)
        return false;
    // Pass 1: lines, down to the first line that starts below the box (with
    // a height): the runs from there on are never seen and are dropped.
    std::int64_t x = 0;
    std::int32_t line = 0;
    std::int64_t lineTop = 0;
    std::int32_t lineHeight = 0;
    const auto endLine = [&] {
        x = 0;
        ++line;
        lineTop += lineHeight;
        lineHeight = 0;
    };
    for (auto run = m_runs.begin(); run != m_runs.end(); ++run) {
        const PdfRunSize size = measure(run->m_text, &*run, context);
        // Wraps before a run that would pass width unless it is the first on its line, so a word
        // wider than the box still gets a line of its own.
        if (x + size.width > width && x != 0)
            endLine();
        if (height > 0 && lineTop >= height) {
            m_runs.erase(run, m_runs.end());
            break;
        }
        run->m_line = line;
        run->m_x = ClampToInt(x);
        // For now m_y holds the run's height; the line pass replaces it with the baseline.
        run->m_y = size.height;
        lineHeight = std::max(lineHeight, size.height);
        // A break ends the line also after a run that wrapped, so that a
        // paragraph or <br> never runs on into the next text.
        if (run->m_breakAfter)
            endLine();
        else
            x += size.width;
    }
    // Passes 2 and 3, line by line.
    std::int64_t nextTop = 0;
    // The runs of one line are consecutive, since pass 1 numbers lines in list order.
    for (auto first = m_runs.begin(); first != m_runs.end();) {
        auto end = std::next(first);
        while (end != m_runs.end() && end->m_line == first->m_line)
            ++end;
        auto last = std::prev(end);

        bool trimmed = false;
        // One leading blank of the line's first word and one trailing blank of its last are
        // dropped, then the line is remeasured so its x positions start at 0 again.
        if (first->m_text.starts_with(' ')) {
            first->m_text.erase(0, 1);
            trimmed = true;
        }
        if (last->m_text.ends_with(' ')) {
            last->m_text.pop_back();
            trimmed = true;
        }
        if (trimmed) {
            std::int64_t runX = 0;
            for (auto run = first; run != end; ++run) {
                const PdfRunSize size = measure(run->m_text, &*run, context);
                run->m_x = ClampToInt(runX);
                run->m_y = size.height;
                runX += size.width;
            }
        }

        // The line is as high as its highest run, whose ascent places the baseline.
        auto highest = first;
        for (auto run = first; run != end; ++run)
            if (run->m_y > highest->m_y)
                highest = run;
        // Example: a line at top 40 whose highest run is 30 high with ascent 24 gets baseline 64,
        // and the next line starts at 70; with ascent -1 the baseline is the line's bottom, 70.
        const std::int32_t lineHeight = highest->m_y;
        const std::int32_t ascent = measure(highest->m_text, &*highest, context).ascent;
        const std::int64_t lineTop = nextTop;
        nextTop += lineHeight;
        const std::int64_t baseline = ascent < 0 ? nextTop : lineTop + ascent;
        const std::int64_t lastRight = std::int64_t{last->m_x} + measure(last->m_text, &*last, context).width;
        const std::int64_t freeSpace = width - lastRight;
        // The first run's alignment decides the whole line; e.g. width 1000 and a last right edge
        // of 600 shift the line by 200 when centered and by 400 when right-aligned.
        const std::int64_t shift = first->m_align == CPdfHtmlRun::ALIGN_LEFT ? 0
            : first->m_align == CPdfHtmlRun::ALIGN_CENTER                    ? freeSpace / 2
                                                                             : freeSpace;
        for (auto run = first; run != end; ++run) {
            run->m_x = ClampToInt(run->m_x + shift);
            run->m_y = ClampToInt(baseline);
        }
        first = end;
    }
    return true;
}
