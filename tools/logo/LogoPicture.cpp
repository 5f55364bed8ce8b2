#include "LogoPicture.h"

#include "common/image/CJpegEncoder.h"

#include <QPainter>
#include <QPainterPath>

namespace zb {

namespace {

const QColor kTubeColor(0x1f, 0x4e, 0x8c);
const QColor kFlowColor(0x7a, 0x9c, 0xc6);

// A tube bent into a U, open at the bottom, between the two x positions.
QPainterPath BentTube(double left, double right, double top, double bottom)
{
    QPainterPath path;
    path.moveTo(left, bottom);
    path.lineTo(left, top + (right - left) / 2);
    path.arcTo(left, top, right - left, right - left, 180, -180);
    path.lineTo(right, bottom);
    return path;
}

}  // namespace

QImage DrawLogo()
{
    QImage image(kLogoWidth, kLogoHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inlet and outlet flange line, then the two tubes above it.
    painter.setPen(QPen(kTubeColor, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 110), QPointF(170, 110));
    painter.setPen(QPen(kTubeColor, 9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(BentTube(45, 145, 15, 110));
    painter.setPen(QPen(kFlowColor, 9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(BentTube(65, 125, 38, 110));

    // Flow lines of falling length, as a fluid leaving the meter.
    painter.setPen(Qt::NoPen);
    const double lengths[] = {270, 230, 190, 150};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(i % 2 == 0 ? kTubeColor : kFlowColor);
        painter.drawRoundedRect(QRectF(195, 22 + i * 24, lengths[i], 14), 7, 7);
    }
    return image;
}

std::vector<std::uint8_t> EncodeLogo(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // The encoder takes bottom-up rows of blue, green, red.
    std::vector<std::uint8_t> pixels(rowSize * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const uchar* line = image.constScanLine(y);
        std::uint8_t* row = pixels.data() + rowSize * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = line[x * 3 + 2];
            row[x * 3 + 1] = line[x * 3 + 1];
            row[x * 3 + 2] = line[x * 3];
        }
    }
    std::vector<std::uint8_t> jpeg;
    CJpegEncoder encoder(kLogoQuality);
    if (!encoder.Encode(pixels, width, height, jpeg))
        jpeg.clear();
    return jpeg;
}

}  // namespace zb
