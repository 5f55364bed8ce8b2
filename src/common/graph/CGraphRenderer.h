#pragma once
// Turns a graph picture into drawing on a device context, into BMP or JPEG
// file bytes and into report drawing elements. All three map the 800 x 600
// design space onto the target with one fit: scale = width / 800, or
// height / 600 when that would overflow the height; anchored at the top left
// (the rest of a wider or taller target stays empty), points rounded half up.
// Pen widths are device pixels and are not scaled when drawn.
#include "common/graph/CGraphPicture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb {
class DeviceContext;
}

class CGraphRenderer {
public:
    // The largest image RenderImage makes: each side and the pixel count.
    static constexpr int32_t kMaxImageSide = 8192;
    static constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;

    // Fills the rectangle with the window colour and draws the picture in it.
    void Draw(zb::DeviceContext& dc, int32_t left, int32_t top, int32_t width, int32_t height,
              const CGraphPicture& picture) const;

    // The picture drawn into a new width x height image, as BMP file bytes when
    // the type reads "BMP" in any case, else as JPEG bytes at the quality.
    // False, leaving bytes alone, for a side below 1 or an image beyond the
    // bounds above, or when the image cannot be made.
    bool RenderImage(std::vector<uint8_t>& bytes, int32_t width, int32_t height, std::string_view imageType,
                     int32_t quality, const CGraphPicture& picture) const;

    // The picture as report drawing elements ("<line .../>" and
    // "<text ...>...</text>", one per line) for the rectangle at (x, y) of
    // width x height in the report's units.
    std::string ToReportXml(int32_t x, int32_t y, int32_t width, int32_t height, const CGraphPicture& picture) const;

    // The fit's scale for a target of width x height.
    static double FitScale(int32_t width, int32_t height);

    // The report font that draws a picture font (ToReportXml): "GraphMarker",
    // "GraphAxis", "GraphHeader", "GraphScale" for 1 to 4, else "".
    static const char* ReportFontName(uint8_t font);
    // A report draws an upward text that ends at its reference point (align
    // 2, angle 90) from this many report units left of it, upward from the
    // design y that ReportUpwardStart answers.
    static constexpr int32_t kReportUpwardShift = 5;
    static int32_t ReportUpwardStart(const CGraphPicture& picture, const GraphText& text);
    // origin + (value x scale + 0.5, truncated), held to a range that stays far from int32 overflow.
    static int32_t Map(int32_t origin, double value, double scale);
};
