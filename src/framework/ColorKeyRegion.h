#pragma once
// The shape of a picture with a key colour: every horizontal run of pixels
// that are not of the key colour, scanned over at most `size` (clipped to the
// picture). Shapes the splash window (green key) and skin pieces (magenta).
#include <QImage>
#include <QRegion>
#include <QSize>

namespace zb {

QRegion ColorKeyRegion(const QImage& image, QRgb keyColor, QSize size);
inline QRegion ColorKeyRegion(const QImage& image, QRgb keyColor)
{
    return ColorKeyRegion(image, keyColor, image.size());
}

}  // namespace zb
