#include "framework/ColorKeyRegion.h"

#include <QRect>

#include <algorithm>
#include <utility>
#include <vector>

namespace zb {
namespace {

using Runs = std::vector<std::pair<int, int>>;  // [start, end) columns

Runs RowRuns(const QImage& image, int y, int width, QRgb key)
{
    Runs runs;
    int start = 0;
    for (int x = 0; x < width; ++x) {
        if ((image.pixel(x, y) | 0xFF000000u) != key)
            continue;  // alpha plays no part
        if (start != x)
            runs.emplace_back(start, x);
        start = x + 1;
    }
    if (start != width)
        runs.emplace_back(start, width);
    return runs;
}

}  // namespace

QRegion ColorKeyRegion(const QImage& image, QRgb keyColor, QSize size)
{
    const int width = std::min(size.width(), image.width());
    const int height = std::min(size.height(), image.height());
    const QRgb key = keyColor | 0xFF000000u;
    QRegion region;
    // Rows with the same runs are joined into one band, which keeps the
    // region small for the usual frame pictures.
    Runs band;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (const auto& [left, right] : band)
            region += QRect(left, bandTop, right - left, bandBottom - bandTop);
    };
    for (int y = 0; y < height; ++y) {
        Runs runs = RowRuns(image, y, width, key);
        if (y > 0 && runs == band)
            continue;
        flush(y);
        band = std::move(runs);
        bandTop = y;
    }
    flush(height);
    return region;
}

}  // namespace zb
