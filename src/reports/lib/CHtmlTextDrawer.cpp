/*
 * Draws a small HTML subset (br, b, i, u, s, p with align, a, font with size, color and face) into
 * a box of a device context, or measures the box it needs. Draw saves the context and runs RunPass
 * twice. The measuring pass records each line's start, baseline and height in m_lines, and the
 * drawing pass replays those records and writes the text. RunPass splits the markup into tags,
 * which HandleTag applies on a stack of saved styles, and text, which AddText breaks into fitting
 * words or characters for OutputRun. NewLine closes a line.
 */
#include "reports/lib/CHtmlTextDrawer.h"

#include "reports/lib/ReportDrawing.h"
#include "reports/lib/ReportValueForms.h"

#include "platform/gdi/SysColor.h"
#include "platform/registry/Registry.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::int32_t kAlignLeft = 0;
constexpr std::int32_t kAlignRight = 2;
constexpr std::int32_t kAlignCenter = 6;

// The value of an attribute in a tag's text: the name's first occurrence
// anywhere, then the text between the next two single quotes.
bool FindAttribute(const std::string& tag, std::string_view name, std::string& value)
{
    // The name may match inside another name or value; the value is then taken from the quotes
    // that follow that match.
    const std::size_t at = tag.find(name);
    if (at == std::string::npos) {
        return false;
    }
    const std::size_t open = tag.find('\'', at + name.size());
    if (open == std::string::npos) {
        return false;
    }
    const std::size_t close = tag.find('\'', open + 1);
    if (close == std::string::npos) {
        return false;
    }
    value = tag.substr(open + 1, close - open - 1);
    return true;
}

// The tag without its first `length` characters and leading blanks.
std::string TagRest(const std::string& tag, std::size_t length)
{
    // For "p align='right'" with length 1 this gives "align='right'".
    const std::size_t start = tag.find_first_not_of(' ', std::min(length, tag.size()));
    return start == std::string::npos ? std::string() : tag.substr(start);
}

// Length of the UTF-8 character starting at text[at].
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    std::size_t length = 1;
    // The character runs on through continuation bytes (top bits 10), so a two-byte "é" gives 2.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace

CHtmlTextDrawer::CHtmlTextDrawer(std::string markup) : m_markup(std::move(markup)), m_linkColor(GetLinkColor())
{ }

zb::COLORREF CHtmlTextDrawer::GetLinkColor()
{
    const std::optional<std::string> value = zb::Registry::QueryString(
        zb::RegistryHive::CurrentUser, "Software\\Microsoft\\Internet Explorer\\Settings", "Anchor Color");
    if (value) {
        const std::string text = value->substr(0, 64);
        const std::size_t first = text.find(',');
        const std::size_t last = text.rfind(',');
        // Two distinct commas are needed: "0,0,255" gives red 0, green 0 and blue 255, each read
        // as the leading integer of its field.
        if (first != std::string::npos && first < last) {
            return zb::RGB(ParseReportInt(text.substr(0, first)),
                           ParseReportInt(text.substr(first + 1, last - first - 1)),
                           ParseReportInt(text.substr(last + 1)));
        }
    }
    // Without the value or its two commas, links are magenta.
    return zb::RGB(255, 0, 255);
}

zb::COLORREF CHtmlTextDrawer::ParseHtmlColor(std::string_view text)
{
    return ParseReportColor(text);
}

void CHtmlTextDrawer::Draw(zb::DeviceContext* dc, zb::Rect& rect, bool calculateOnly)
{
    // With no context nothing is drawn and rect is left as it is.
    if (dc == nullptr) {
        return;
    }
    m_target = dc;
    // A negative viewport height flips the y axis, and every vertical step below is multiplied by
    // this sign so that lines still follow one another down the page.
    m_ySign = dc->GetViewportExt().cy < 0 ? -1 : 1;
    if (m_physicalResolution) {
        m_resolutionX = PhysicalDpiX(*dc);
        m_resolutionY = PhysicalDpiY(*dc);
    } else {
        m_resolutionX = dc->GetDeviceCaps(zb::LOGPIXELSX);
        m_resolutionY = dc->GetDeviceCaps(zb::LOGPIXELSY);
    }
    // An empty rect asks for the size within the whole device area, its height carrying the y
    // sign.
    if (calculateOnly && rect == zb::Rect{}) {
        rect = {0, 0, dc->GetDeviceCaps(zb::HORZRES), dc->GetDeviceCaps(zb::VERTRES) * m_ySign};
    }
    // Everything the drawer changes (font, colours, alignment, clip) is put back.
    const int saved = dc->SaveDC();
    if (!calculateOnly) {
        // The clip region is in device units, so the corners are converted and then ordered with
        // min and max, whatever the axes' directions.
        const zb::Point corners[2] = {dc->LPtoDP(zb::Point{rect.left, rect.top}),
                                      dc->LPtoDP(zb::Point{rect.right, rect.bottom})};
        const zb::Region clip =
            zb::Region::FromRect(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                                 std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
        dc->ExtSelectClipRgn(&clip, zb::RGN_COPY);
    }
    m_rect = rect;
    m_current.font = dc->GetCurrentFont();
    m_current.font.width = 0;
    m_current.font.outPrecision = 4;  // OUT_TT_PRECIS
    m_current.font.clipPrecision = 0;
    m_current.font.quality = 0;
    m_current.color = zb::GetSysColor(zb::COLOR_WINDOWTEXT);
    m_current.align = kAlignLeft;
    m_lines.clear();

    // The size asked for needs every line; a drawing stops at the box's bottom.
    m_stopAtBottom = !calculateOnly;
    // The measuring pass lays out every line; only then can the drawing pass place right-aligned
    // and centred lines.
    m_measuring = true;
    RunPass();
    if (calculateOnly) {
        // The size is the widest line by the bottom of the last line, counted from the box's top.
        rect = {0, 0, m_widestLine, m_nextLineTop};
    } else {
        m_measuring = false;
        RunPass();
    }
    dc->RestoreDC(saved);
    m_target = nullptr;
}

void CHtmlTextDrawer::RunPass()
{
    // Index -1, so the first BeginLine of the drawing pass takes record 0.
    m_lineIndex = -1;
    m_linesExhausted = false;
    m_nextLineTop = m_rect.top;
    m_widestLine = 0;
    m_lineOpen = false;
    SelectCurrentFont();
    m_target->MoveTo(m_rect.left, m_rect.top);
    m_target->SetTextAlign(zb::TA_BASELINE);
    m_target->SetBkMode(zb::TRANSPARENT);

    // Line ends become breaks and CRs are dropped, so "a\r\nb" draws as two lines.
    std::string text = ReplaceAll(ReplaceAll(m_markup, "\n", "<br>"), "\r", "");
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t lt = rest.find('<');
        const std::size_t gt = rest.find('>');
        // A '<' with no '>' after it, or a '>' before the first '<', makes all the rest plain
        // text: "1 > 0 <b>x</b>" is drawn literally, tags and all.
        if (lt == std::string_view::npos || gt == std::string_view::npos || lt >= gt) {
            AddText(rest);
            rest = {};
        } else if (lt == 0) {
            // Lower-cased, so "<B>" works and attribute values are compared in lower case too.
            HandleTag(zb::AsciiToLower(rest.substr(1, gt - 1)));
            rest.remove_prefix(gt + 1);
        } else {
            AddText(rest.substr(0, lt));
            rest.remove_prefix(lt);
        }
    }
    // The last line has no closing break; closing it here records it.
    if (m_lineOpen) {
        NewLine();
    }
}

void CHtmlTextDrawer::PushStyle()
{
    // Past kMaxStyleDepth the push is skipped, yet its closing tag still pops, restoring an outer
    // style.
    if (m_styleStack.size() < kMaxStyleDepth) {
        m_styleStack.push_back(m_current);
    }
}

void CHtmlTextDrawer::PopStyle()
{
    if (!m_styleStack.empty()) {
        m_current = m_styleStack.back();
        m_styleStack.pop_back();
    }
}

void CHtmlTextDrawer::ApplyFont()
{
    // A closed line needs no selection: BeginLine selects the current font when the next line
    // opens.
    if (m_lineOpen) {
        SelectCurrentFont();
    }
}

void CHtmlTextDrawer::SelectCurrentFont()
{
    SelectFontIfChanged(*m_target, m_current.font);
}

void CHtmlTextDrawer::ApplyFontAndColor()
{
    ApplyFont();
    if (m_lineOpen) {
        m_target->SetTextColor(m_current.color);
    }
}

void CHtmlTextDrawer::HandleTag(const std::string& tag)
{
    if (tag.empty()) {
        return;
    }
    if (tag == "br") {
        NewLine();
    } else if (tag == "b" || tag == "i" || tag == "u" || tag == "s") {
        PushStyle();
        if (tag == "b") {
            m_current.font.weight = zb::FW_BOLD;
        } else if (tag == "i") {
            m_current.font.italic = true;
        } else if (tag == "u") {
            m_current.font.underline = true;
        } else {
            m_current.font.strikeOut = true;
        }
        ApplyFont();
    } else if (tag == "/b" || tag == "/i" || tag == "/u" || tag == "/s") {
        // Closing italic also adds the overhang of the italic font, always 0 here.
        PopStyle();
        ApplyFont();
    } else if (tag[0] == 'p') {
        NewLine();
        PushStyle();
        const std::string rest = TagRest(tag, 1);
        std::string align;
        if (FindAttribute(rest, "align", align)) {
            if (align == "left") {
                m_current.align = kAlignLeft;
            } else if (align == "right") {
                m_current.align = kAlignRight;
            } else if (align == "center") {
                m_current.align = kAlignCenter;
            }
        }
    } else if (tag == "/p") {
        NewLine();
        PopStyle();
    } else if (tag[0] == 'a') {
        PushStyle();
        m_current.font.underline = true;
        m_current.color = m_linkColor;
        ApplyFontAndColor();
    } else if (tag == "/a") {
        PopStyle();
        ApplyFontAndColor();
    } else if (tag.size() >= 4 && tag.compare(0, 4, "font") == 0) {
        const std::string rest = TagRest(tag, 4);
        PushStyle();
        std::string value;
        if (FindAttribute(rest, "size", value)) {
            // "12pt" gives 12 points; at least three characters are needed, so "pt" alone is read
            // as an HTML size.
            if (value.size() >= 3 && value.compare(value.size() - 2, 2, "pt") == 0) {
                m_current.font.height = PointsToHeight(ParseReportInt(value.substr(0, value.size() - 2)));
            } else {
                static constexpr std::int32_t kHtmlSizes[] = {8, 10, 12, 14, 16, 20, 26};
                const std::int32_t size = ParseReportInt(value);
                // HTML sizes 1 to 7 map through the table: size 3 gives 12 points; other sizes
                // keep the height.
                if (size >= 1 && size <= 7) {
                    m_current.font.height = PointsToHeight(kHtmlSizes[size - 1]);
                }
            }
        }
        // Only a seven-character value such as "#rrggbb" is taken as a colour.
        if (FindAttribute(rest, "color", value) && value.size() == 7) {
            m_current.color = ParseHtmlColor(value);
        }
        if (FindAttribute(rest, "face", value) && value.size() >= 2 && value.size() <= 31) {
            m_current.font.faceName = value;
        }
        // A font tag drops bold, italic, underline and strike-out, so in "<b><font>x</font></b>"
        // the x is not bold.
        m_current.font.weight = zb::FW_NORMAL;
        m_current.font.italic = false;
        m_current.font.underline = false;
        m_current.font.strikeOut = false;
        ApplyFontAndColor();
    } else if (tag == "/font") {
        PopStyle();
        ApplyFontAndColor();
    }
}

std::int32_t CHtmlTextDrawer::PointsToHeight(double points) const
{
    if (m_target == nullptr) {
        return 0;
    }
    // Keep fonts below a metre, however large the size asked for.
    return std::max(PointsToLogicalHeight(*m_target, points, m_zoom, m_resolutionY), -10000);
}

std::int32_t CHtmlTextDrawer::TextWidth(std::string_view text) const
{
    return m_target->GetTextExtent(text).cx;
}

std::size_t CHtmlTextDrawer::FittingPrefix(std::string_view word, std::int64_t available) const
{
    // Widths grow with the prefix: search the longest prefix that fits by
    // doubling, then halving, so a long word costs little per line.
    const auto prefixEnd = [&](std::size_t characters) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < characters && end < word.size(); ++i) {
            end += CharacterLength(word, end);
        }
        return end;
    };
    const auto fits = [&](std::size_t characters) {
        return TextWidth(word.substr(0, prefixEnd(characters))) <= available;
    };
    std::size_t good = 0;
    std::size_t step = 1;
    while (true) {
        const std::size_t probe = good + step;
        // prefixEnd stops at the word's end, so a probe past it means every character fitted; an
        // empty word returns 0 at once.
        if (prefixEnd(probe) == prefixEnd(good)) {
            return word.size();  // past the end: the whole word fits
        }
        if (!fits(probe)) {
            break;
        }
        good = probe;
        step *= 2;
    }
    // For ten characters of which six fit, the probes are 1, 3 and 7, then 5 and 6, and the prefix
    // is six characters; when not even one fits, the result is 0.
    std::size_t bad = good + step;
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        if (fits(middle)) {
            good = middle;
        } else {
            bad = middle;
        }
    }
    return prefixEnd(good);
}

void CHtmlTextDrawer::BeginLine()
{
    if (m_measuring) {
        // The product is at least 0 once the next line's top has reached or passed the bottom in
        // the direction the lines run.
        if (m_stopAtBottom && (std::int64_t{m_nextLineTop} - m_rect.bottom) * m_ySign >= 0) {
            m_linesExhausted = true;  // lines below the box are never seen
            return;
        }
        m_lineHeight = 0;
        m_lineAscent = 0;
        m_currentX = 0;
        m_baseline = 0;
    } else {
        ++m_lineIndex;
        if (m_lineIndex >= static_cast<std::int32_t>(m_lines.size())) {
            m_linesExhausted = true;  // the drawing pass never draws past the measured lines
            return;
        }
        const LineRecord& line = m_lines[static_cast<std::size_t>(m_lineIndex)];
        m_currentX = line.startX;
        m_baseline = line.baseline;
    }
    m_lineOpen = true;
    SelectCurrentFont();
    m_target->SetTextColor(m_current.color);
    m_target->SetTextAlign(zb::TA_BASELINE);
}

void CHtmlTextDrawer::AddText(std::string_view text)
{
    // One iteration per word or per line, never a recursion per line; the
    // next blank is searched once per word, not once per line of a long word.
    std::size_t blank = text.find(' ');
    while (!text.empty()) {
        if (!m_lineOpen) {
            BeginLine();
        }
        if (m_linesExhausted) {
            return;
        }
        // The measuring pass counts x from 0 at the box's left, the drawing pass in the box's own
        // coordinates, where NewLine's recorded startX already holds the left edge and alignment.
        const std::int32_t leftLimit = m_measuring ? 0 : m_rect.left;
        const std::int32_t rightLimit = m_measuring ? m_rect.right - m_rect.left : m_rect.right;
        std::string_view word = text.substr(0, blank);
        const std::size_t fitting = FittingPrefix(word, std::int64_t{rightLimit} - m_currentX);
        if (fitting < word.size()) {
            // Only a word at a line's start is broken; one after other text moves whole to the
            // next line.
            if (m_currentX <= leftLimit) {
                // A word wider than the line is broken between characters,
                // at least one character per line.
                const std::size_t length = fitting > 0 ? fitting : CharacterLength(word, 0);
                OutputRun(text.substr(0, length));
                text.remove_prefix(length);
                if (blank != std::string_view::npos) {
                    // The blank's offset stays relative to the shortened text.
                    blank -= length;
                }
            }
            NewLine();
            continue;
        }
        if (blank != std::string_view::npos) {
            // The blank goes with its word, so its width is measured and drawn in the same run.
            word = text.substr(0, blank + 1);
            text.remove_prefix(blank + 1);
            blank = text.find(' ');
        } else {
            text = {};
        }
        OutputRun(word);
    }
}

void CHtmlTextDrawer::OutputRun(std::string_view text)
{
    const zb::Size extent = m_target->GetTextExtent(text);
    const zb::TextMetrics metrics = m_target->GetTextMetrics();
    if (!m_measuring) {
        m_target->TextOut(m_currentX, m_baseline, text);
    }
    m_currentX = TruncToInt(static_cast<double>(m_currentX) + extent.cx);
    // The tallest run gives the line its height and ascent; the baseline lies one ascent below the
    // line's top.
    if (extent.cy > m_lineHeight) {
        m_lineHeight = extent.cy;
        m_lineAscent = metrics.ascent;
    }
}

void CHtmlTextDrawer::NewLine()
{
    if (m_lineOpen && m_measuring) {
        m_widestLine = std::max(m_widestLine, m_currentX);
        std::int32_t startX = m_rect.left;
        if (m_current.align == kAlignRight) {
            startX = TruncToInt(static_cast<double>(m_rect.right) - m_currentX);
        } else if (m_current.align == kAlignCenter) {
            startX = TruncToInt((static_cast<double>(m_rect.left) + m_rect.right - m_currentX) / 2);
        }
        LineRecord line;
        line.startX = startX;
        line.top = m_nextLineTop;
        line.endX = TruncToInt(static_cast<double>(startX) + m_currentX);
        line.bottom = TruncToInt(m_nextLineTop + static_cast<double>(m_lineHeight) * m_ySign);
        line.baseline = TruncToInt(m_nextLineTop + static_cast<double>(m_lineAscent) * m_ySign);
        m_lines.push_back(line);
        m_nextLineTop = line.bottom;
    } else if (!m_lineOpen && m_measuring && !m_lines.empty()) {
        const LineRecord& last = m_lines.back();
        m_nextLineTop = TruncToInt(static_cast<double>(m_nextLineTop) + last.bottom - last.top);
    }
    m_lineOpen = false;
}
