/*
 * Draws a CGraphPicture three ways, all placing points through FitScale and Map: Draw onto a
 * DeviceContext, RenderImage by running Draw into a QImage and encoding it through CDibBitmap as
 * BMP or JPEG, and ToReportXml as line and text elements in report units. Draw puts back the map
 * mode, pen, font and background mode it changes, so callers' contexts are left as found. Truncate
 * holds every mapped coordinate within 2^29, so sums of coordinates cannot overflow int32.
 */
#include "common/graph/CGraphRenderer.h"

#include "common/image/CDibBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SysColor.h"
#include "platform/text/AsciiCase.h"

#include <QImage>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// Mapped coordinates stay within this, far from int32 overflow in any later sum.
constexpr double kCoordinateLimit = 1 << 29;

// "&" first, so the entities added later stay intact.
std::string EscapeReportText(std::string_view text)
{
    // The input is scanned, not the output, so the entities appended are never escaped again;
    // quotes stay as they are because the text is element content.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '<')
            escaped += "&lt;";
        else
            escaped += c;
    }
    return escaped;
}

int32_t Truncate(double value)
{
    // Clamped before the cast, since converting a double outside int32 range is undefined.
    return static_cast<int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

double CGraphRenderer::FitScale(int32_t width, int32_t height)
{
    // For 1000 x 600 the width gives 1.25, but 600 x 1.25 = 750 exceeds 600, so the scale becomes
    // 1.0 and the right 200 stay empty; for 799 x 599, 600 x 0.99875 truncates to 599, which fits,
    // so the width's scale stays.
    double scale = static_cast<double>(width) / CGraphPicture::kDesignWidth;
    if (std::trunc(CGraphPicture::kDesignHeight * scale) > height)
        scale = static_cast<double>(height) / CGraphPicture::kDesignHeight;
    return scale;
}

const char* CGraphRenderer::ReportFontName(uint8_t font)
{
    switch (font) {
    case 1: return "GraphMarker";
    case 2: return "GraphAxis";
    case 3: return "GraphHeader";
    case 4: return "GraphScale";
    default: return "";
    }
}

// Upward text that ends at its reference point starts 1.15 text widths below it.
int32_t CGraphRenderer::ReportUpwardStart(const CGraphPicture& picture, const GraphText& text)
{
    // For a text 100 units wide at y 50: 1.15 x 100 + 0.5 = 115.5, truncated to 115, gives 165.
    return Truncate(text.y + std::trunc(1.15 * picture.GetTextExtent(text).cx + 0.5));
}

int32_t CGraphRenderer::Map(int32_t origin, double value, double scale)
{
    // Origin 10, value 3, scale 1.5: 4.5 + 0.5 = 5, giving 15. Negative products round toward
    // zero: -2.4 + 0.5 truncates to -1.
    return Truncate(origin + static_cast<double>(Truncate(value * scale + 0.5)));
}

void CGraphRenderer::Draw(zb::DeviceContext& dc, int32_t left, int32_t top, int32_t width, int32_t height,
                          const CGraphPicture& picture) const
{
    // The whole rectangle is filled even where the fitted picture leaves part of it empty.
    dc.FillRect({left, top, left + width, top + height}, zb::Brush::Solid(zb::GetSysColor(zb::COLOR_WINDOW)));
    // MM_TEXT makes one logical unit one device pixel, the unit Map's results are in.
    const int previousMapMode = dc.SetMapMode(zb::MM_TEXT);
    const double scale = FitScale(width, height);

    for (const GraphLine& line : picture.Lines()) {
        // The pen width is used unscaled; the previous pen goes back after each line, so no
        // picture pen outlives the call.
        const zb::Pen previousPen = dc.SelectPen(zb::Pen::Solid(line.penWidth, line.color));
        dc.MoveTo(Map(left, line.x, scale), Map(top, line.y, scale));
        dc.LineTo(Map(left, line.x2, scale), Map(top, line.y2, scale));
        dc.SelectPen(previousPen);
    }

    const int previousBkMode = dc.SetBkMode(zb::TRANSPARENT);
    const zb::LogFont previousFont = dc.GetCurrentFont();
    for (const GraphText& text : picture.Texts()) {
        // A text without a font of its own is drawn in the context's font.
        const zb::LogFont font = picture.CreateFont(text, scale).value_or(previousFont);
        // Selecting only on a change saves a font selection per text when neighbours share a font.
        if (!(font == dc.GetCurrentFont()))
            dc.SelectFont(font);  // texts in a row mostly share their font
        dc.SetTextColor(text.color);
        dc.SetTextAlign(static_cast<uint32_t>(text.align));
        dc.TextOut(Map(left, text.x, scale), Map(top, text.y, scale), text.text);
    }
    // Restored only if a text changed it.
    if (!(previousFont == dc.GetCurrentFont()))
        dc.SelectFont(previousFont);
    dc.SetBkMode(previousBkMode);
    dc.SetMapMode(previousMapMode);
}

bool CGraphRenderer::RenderImage(std::vector<uint8_t>& bytes, int32_t width, int32_t height, std::string_view imageType,
                                 int32_t quality, const CGraphPicture& picture) const
{
    // Checked before allocating; the int64 product cannot overflow, and 8192 x 8192 passes the
    // side limits but fails the pixel limit.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        int64_t{width} * height > kMaxImagePixels)
        return false;
    QImage image(width, height, QImage::Format_RGB32);
    // A null image means it could not be allocated.
    if (image.isNull())
        return false;
    {
        zb::DeviceContext dc(&image);
        Draw(dc, 0, 0, width, height, picture);
    }  // the painter ends here, so the image holds the drawing

    CDibBitmap dib;
    // The image's pixels and row stride are handed over; on failure bytes stays untouched.
    if (!dib.SetBitmap({image.constBits(), width, height, static_cast<int32_t>(image.bytesPerLine())}, 24))
        return false;
    // Any other type, "jpg" or "PNG" alike, is encoded as JPEG.
    if (zb::EqualsIgnoreAsciiCase(imageType, "BMP")) {
        bytes = dib.SaveBmpToMemory();
        return true;
    }
    return dib.SaveJpegToMemory(bytes, quality);
}

std::string CGraphRenderer::ToReportXml(int32_t x, int32_t y, int32_t width, int32_t height,
                                        const CGraphPicture& picture) const
{
    // Here x, y, width and height are report units, so every mapped value comes out in report
    // units.
    const double scale = FitScale(width, height);
    std::string xml;
    char buffer[256];
    for (const GraphLine& line : picture.Lines()) {
        std::snprintf(buffer, sizeof buffer,
                      "<line x='%d' y='%d' x2='%d' y2='%d' color='#%02x%02x%02x' penwidth='%d' />\n",
                      Map(x, line.x, scale), Map(y, line.y, scale), Map(x, line.x2, scale), Map(y, line.y2, scale),
                      zb::GetRValue(line.color), zb::GetGValue(line.color), zb::GetBValue(line.color),
                      Map(0, line.penWidth, scale));
        xml += buffer;
    }
    for (const GraphText& text : picture.Texts()) {
        int32_t left = Map(x, text.x, scale);
        int32_t top = Map(y, text.y, scale);
        // Each text gets a box 2000 wide and 1000 high: centred text shifts it left by 1000,
        // right-aligned text by the full 2000, so the reference point lands at the box's centre or
        // right edge.
        int32_t boxHeight = 1000;
        const char* alignWord = "LEFT";
        if (text.align == 6) {
            left -= 1000;
            alignWord = "CENTER";
        } else if (text.align == 2 && text.angle == 90) {
            left -= kReportUpwardShift;
            top = Map(y, ReportUpwardStart(picture, text), scale);
            boxHeight = 2000;
        } else if (text.align == 2) {
            left -= 2000;
            alignWord = "RIGHT";
        }
        std::snprintf(buffer, sizeof buffer,
                      "<text x='%d' y='%d' width='%d' height='%d' color='#%02x%02x%02x' fontname='%s' align='%s' "
                      "angle='%" PRId64 "'>",
                      left, top, 2000, boxHeight, zb::GetRValue(text.color), zb::GetGValue(text.color),
                      zb::GetBValue(text.color), ReportFontName(text.font), alignWord, int64_t{text.angle} * 10);
        xml += buffer;
        xml += EscapeReportText(text.text);
        xml += "</text>\n";
    }
    return xml;
}
