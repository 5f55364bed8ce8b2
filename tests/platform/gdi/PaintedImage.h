#pragma once
// Small helpers for reading what a DeviceContext painted on a QImage.
#include <QImage>
#include <QRect>

#include "platform/gdi/GdiTypes.h"

namespace zb::test {

inline QImage MakeImage(int width, int height, double dpi = 96.0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

inline bool IsInk(QRgb rgb)
{
    return qGray(rgb) < 160;
}

// The bounding box of all pixels darker than mid grey; empty when there are none.
inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace zb::test
