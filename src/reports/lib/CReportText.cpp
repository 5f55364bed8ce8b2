/*
 * Draws a template text: Draw expands the report variables, and DrawBody picks the font, shrinking
 * it when the element must fit, lays the text out in the unturned box and clips it to the turned
 * outline. ComputeCorners fills m_corners, which the hit region, markers and clip all read, so
 * Draw recomputes them at the drawing zoom first. ReadXml and CopyTo rebuild the hit region at
 * zoom 1.
 */
#include "reports/lib/CReportText.h"

#include "reports/lib/CReport.h"
#include "reports/lib/ReportDcObjects.h"
#include "reports/lib/ReportDrawing.h"

#include "reports/lib/ReportValueForms.h"
#include "reports/lib/ReportXml.h"
#include "reports/lib/WrappedTextFit.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A text of several lines breaks at blanks, and a word too long for its box
// at the box's edge rather than past it.
constexpr std::uint32_t kWrapped = zb::DT_NOPREFIX | zb::DT_WORDBREAK | zb::DT_EDITCONTROL;

// Values other than RIGHT and CENTER are written as LEFT.
const char* AlignName(std::int32_t align)
{
    switch (align) {
    case CReportText::RIGHT: return "RIGHT";
    case CReportText::CENTER: return "CENTER";
    default: return "LEFT";
    }
}

// The width of the text's widest line as DrawText lays it out.
std::int32_t WidestLine(zb::DeviceContext& dc, const std::string& text)
{
    // DT_CALCRECT only measures: the empty rectangle grows to the text's extent and nothing is
    // drawn.
    zb::Rect measured{0, 0, 0, 0};
    dc.DrawText(text, measured, zb::DT_CALCRECT | zb::DT_NOPREFIX);
    return measured.right - measured.left;
}

// Selects the font, smaller by whole logical units where the text's widest
// line would pass the width.
void SelectFontToFit(zb::DeviceContext& dc, zb::LogFont& font, const std::string& text, std::int32_t width)
{
    SelectFontIfChanged(dc, font);
    const std::int32_t widest = WidestLine(dc, text);
    // A text that already fits, or a width below 1, keeps the font as selected.
    if (widest <= width || width < 1) {
        return;
    }
    const std::int32_t sign = font.height < 0 ? -1 : 1;
    std::int32_t height = std::max(1, TruncToInt(std::abs(font.height) * (static_cast<double>(width) / widest)));
    // Width does not scale exactly with height, so each size is remeasured and lowered by one
    // until it fits or reaches 1.
    for (;;) {
        font.height = sign * height;
        dc.SelectFont(font);
        if (height == 1 || WidestLine(dc, text) <= width) {
            return;
        }
        --height;
    }
}

// As SelectFontToFit for the box; a single line keeps its baseline, so that
// it stays in line with the texts beside it.
void SelectFontToFitBox(zb::DeviceContext& dc, zb::LogFont& font, const std::string& text, zb::Rect& box, bool upright)
{
    SelectFontIfChanged(dc, font);
    // The ascent is taken before shrinking so that the drop of the baseline can be measured.
    const std::int32_t ascent = dc.GetTextMetrics().ascent;
    SelectFontToFit(dc, font, text, box.right - box.left);
    if (upright && text.find_first_of("\r\n") == std::string::npos) {
        // The top moves by the lost ascent in the direction the box's y runs: an ascent of 16
        // becoming 10 moves it 6 toward the bottom.
        const std::int32_t down = box.bottom >= box.top ? 1 : -1;
        box.top += down * (ascent - dc.GetTextMetrics().ascent);
    }
}

std::uint32_t FormatOf(LineLayout layout)
{
    return layout == LineLayout::AsTyped ? zb::DT_NOPREFIX : kWrapped;
}

std::string TextOf(LineLayout layout, const std::string& text)
{
    return layout == LineLayout::RunTogether ? LinesRunTogether(text) : text;
}

// Selects the font at which the text's lines fit the box (FitWrappedText)
// and returns their layout.
LineLayout SelectFontToFitLines(zb::DeviceContext& dc, zb::LogFont& font, const std::string& text, const zb::Rect& box,
                                double zoom)
{
    SelectFontIfChanged(dc, font);
    const std::int32_t sign = font.height < 0 ? -1 : 1;
    // The least em in the measure of the font's height: an em, or a cell.
    const zb::TextMetrics metrics = dc.GetTextMetrics();
    // A negative height is an em already; a positive one is a cell, so the em minimum is scaled by
    // height over height minus internal leading.
    const double perEm =
        sign < 0 ? 1.0 : static_cast<double>(metrics.height) / std::max(1, metrics.height - metrics.internalLeading);
    const auto least = static_cast<std::int32_t>(std::ceil(LeastReadableEm(zoom) * perEm));
    const std::int32_t width = box.right - box.left;
    const std::int32_t height = std::abs(box.bottom - box.top);
    const std::string together = LinesRunTogether(text);
    // Selects one size and measures the text at the box's width; it fits when the measured height
    // and width both stay within the box.
    const auto fits = [&](std::int32_t size, LineLayout layout) {
        font.height = sign * size;
        SelectFontIfChanged(dc, font);
        zb::Rect measured{0, 0, width, 0};
        dc.DrawText(layout == LineLayout::RunTogether ? together : text, measured, FormatOf(layout) | zb::DT_CALCRECT);
        return std::abs(measured.bottom - measured.top) <= height && measured.right - measured.left <= width;
    };
    // FitWrappedText gets the current size, the minimum and this test, and returns the height and
    // layout, which are then selected.
    const WrappedTextFit fit = FitWrappedText(std::abs(font.height), least, fits);
    font.height = sign * fit.height;
    SelectFontIfChanged(dc, font);
    return fit.layout;
}

}  // namespace

CReportText::CReportText() : CReportBox("text")
{ }

void CReportText::SetSize(std::int32_t width, std::int32_t height)
{
    m_width = ClampReportValue(width);
    m_height = ClampReportValue(height);
}

int CReportText::WriteXml(tinyxml2::XMLElement* node) const
{
    // If the base item writes nothing, 0 is returned and no text attribute is written.
    if (CReportItem::WriteXml(node) == 0) {
        return 0;
    }
    SetIntAttribute(node, "width", m_width);
    SetIntAttribute(node, "height", m_height);
    node->SetAttribute("fontname", m_fontName.c_str());
    SetBoolAttribute(node, "multiline", m_multiline);
    if (m_shrinkToFit) {
        SetBoolAttribute(node, "shrinktofit", true);
    }
    SetColorAttribute(node, "color", m_color);
    node->SetAttribute("align", AlignName(m_align));
    // The angle is kept in tenths of a degree, so finer angles are lost through ReadXml.
    SetIntAttribute(node, "angle", TruncToInt(m_angle * 10.0 + 0.5));
    WriteBodyText(node, m_text);
    return 1;
}

int CReportText::ReadXml(const tinyxml2::XMLElement* node)
{
    if (CReportItem::ReadXml(node) == 0) {
        return 0;
    }
    m_width = ReadCoordinateAttribute(node, "width");
    m_height = ReadCoordinateAttribute(node, "height");
    m_fontName = ReadTextAttribute(node, "fontname");
    m_multiline = ReadBoolAttribute(node, "multiline");
    m_shrinkToFit = ReadBoolAttribute(node, "shrinktofit");
    m_color = ReadColorAttribute(node, "color");
    // Align reads in any letter case; an unknown value is LEFT.
    const std::string align = AsciiToUpper(ReadTextAttribute(node, "align"));
    m_align = align == "RIGHT" ? RIGHT : (align == "CENTER" ? CENTER : LEFT);
    m_angle = ReadIntAttribute(node, "angle") / 10.0;
    m_text = ReadBodyText(node);
    UpdateHitRegion(1.0);
    return 1;
}

void CReportText::CopyTo(CReportElement* target) const
{
    CReportBox::CopyTo(target);
    // A target of another kind gets only what CReportBox copies.
    auto* text = dynamic_cast<CReportText*>(target);
    if (text == nullptr) {
        return;
    }
    text->m_text = m_text;
    text->m_multiline = m_multiline;
    text->m_shrinkToFit = m_shrinkToFit;
    text->m_align = m_align;
    text->m_angle = m_angle;
    text->m_fontName = m_fontName;
    text->m_color = m_color;
    text->UpdateHitRegion(1.0);
}

std::unique_ptr<CReportItem> CReportText::Clone() const
{
    return CloneAs<CReportText>();
}

void CReportText::ComputeCorners(double zoom)
{
    // The far edges are summed in 64 bits and clamped, so x plus width cannot overflow.
    const std::int32_t right = ClampReportValue(std::int64_t{GetX()} + m_width);
    const std::int32_t bottom = ClampReportValue(std::int64_t{GetY()} + m_height);
    m_corners[0] = {ScaleX(GetX(), zoom), ScaleY(GetY(), zoom)};
    m_corners[1] = {ScaleX(right, zoom), ScaleY(GetY(), zoom)};
    m_corners[2] = {ScaleX(right, zoom), ScaleY(bottom, zoom)};
    m_corners[3] = {ScaleX(GetX(), zoom), ScaleY(bottom, zoom)};
    // Corners 1 to 3 turn by 360 minus the angle about corner 0, the top-left, which stays in
    // place.
    for (const int corner : {3, 2, 1}) {
        RotatePoint(m_corners[0].x, m_corners[0].y, m_corners[static_cast<std::size_t>(corner)], 360.0 - m_angle);
    }
}

void CReportText::UpdateHitRegion(double zoom)
{
    ComputeCorners(zoom);
    SetHitRegion({ReportPolygon(m_corners.begin(), m_corners.end())});
}

std::int32_t CReportText::GetAlignOffset(std::int32_t textWidth, std::int32_t boxWidth) const
{
    // In 64 bits the difference cannot overflow: in a box of 100, a line of 40 starts at 60
    // right-aligned and at 30 centred.
    const std::int64_t box = boxWidth < 0 ? m_width : boxWidth;
    switch (m_align) {
    case RIGHT: return ClampReportValue(box - textWidth);
    case CENTER: return ClampReportValue((box - textWidth) / 2);
    default: return 0;
    }
}

std::int32_t CReportText::GetEscapement() const
{
    // An angle of 30 gives 3300; an angle of 0 gives 3600.
    return TruncToInt(3600.0 - m_angle * 10.0 + 0.5);
}

void CReportText::Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion)
{
    CReport* report = OwnerReport();
    // Nothing is drawn without a context or owner report, when the element is hidden, or for a box
    // narrower or lower than 1.
    if (dc == nullptr || report == nullptr || IsDisplayed() == 0 || m_width < 1 || m_height < 1) {
        return;
    }
    ComputeCorners(zoom);
    const std::string text = report->ExpandTemplateText(m_text);
    if (!text.empty()) {  // an empty table cell, say, draws nothing
        DrawBody(*dc, *report, text, zoom);
    }
    if (showMarkers != 0) {
        for (const std::size_t i : {3u, 0u, 2u, 1u}) {
            DrawMarker(dc, m_corners[i].x, m_corners[i].y);
        }
    }
    if (showRegion != 0) {
        FrameHitRegion(dc, zoom);
    }
}

void CReportText::DrawBody(zb::DeviceContext& dc, const CReport& report, const std::string& text, double zoom)
{
    // The pen, brush and font the body selects are put back when restore goes out of scope.
    const ReportDcObjects restore(dc);
    // The escapement is an angle in the y-up space of MM_LOMETRIC, where it
    // turns clockwise as seen; the device context counts counter-clockwise.
    const std::int32_t escapement = dc.GetViewportExt().cy < 0 ? (3600 - GetEscapement()) % 3600 : GetEscapement();
    // The box is unturned, in drawing coordinates; the turn comes from the escapement handed to
    // the font.
    zb::Rect box{ScaleX(GetX(), zoom), ScaleY(GetY(), zoom),
                 ScaleX(ClampReportValue(std::int64_t{GetX()} + m_width), zoom),
                 ScaleY(ClampReportValue(std::int64_t{GetY()} + m_height), zoom)};
    zb::LogFont font;
    LineLayout layout = m_multiline ? LineLayout::Wrapped : LineLayout::AsTyped;
    // Trailing empty lines are dropped only for wrapped shrinking, so they do not count against
    // the box's height.
    const std::string shown = m_shrinkToFit && m_multiline ? std::string(WithoutEmptyLinesAtTheEnd(text)) : text;
    // If the report cannot select the font, no fitting runs and the layout stays as m_multiline
    // chose it.
    if (report.SelectFont(&dc, m_fontName, font, escapement, zoom)) {
        if (m_shrinkToFit && m_multiline) {
            layout = SelectFontToFitLines(dc, font, shown, box, zoom);
        } else if (m_shrinkToFit) {
            SelectFontToFitBox(dc, font, shown, box, m_angle == 0.0);
        } else {
            SelectFontIfChanged(dc, font);
        }
    }
    std::uint32_t format = FormatOf(layout) | zb::DT_NOCLIP;
    if (m_align == RIGHT) {
        format |= zb::DT_RIGHT;
    } else if (m_align == CENTER) {
        format |= zb::DT_CENTER;
    }
    // The text is laid out in its unturned box and clipped to the turned one.
    std::array<zb::Point, 4> clip{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Clip regions take device coordinates, so the turned corners are converted first.
        clip[i] = dc.LPtoDP(ToGdiPoint(m_corners[i]));
    }
    const zb::Region clipRegion = zb::Region::FromPolygon(clip, zb::WINDING);
    dc.SelectClipRgn(&clipRegion);
    dc.SetTextAlign(0);
    dc.SetTextColor(m_color);
    dc.DrawText(TextOf(layout, shown), box, format);
    // The clip is removed so later drawing on the context is not cut to this outline.
    dc.SelectClipRgn(nullptr);
}
