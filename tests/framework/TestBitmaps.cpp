/*
 * Serialises a QImage into the bytes of a Windows BMP file. Headers writes the 14-byte file header
 * and the 40-byte info header, and the two makers append an optional colour table and the pixel
 * rows. Put16 and Put32 write all multi-byte fields little-endian. Each row is padded to a
 * multiple of four bytes, and a negative height marks top-down row order.
 */
#include "framework/TestBitmaps.h"

#include <cstdint>
#include <map>
#include <stdexcept>

namespace zb::test {
namespace {

// Writes the low byte first: 0x12345678 becomes 78 56 34 12.
void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

std::string Headers(int width, int height, uint16_t bitCount, uint32_t colors, size_t pixelBytes)
{
    std::string out = "BM";
    // Pixel data starts after both headers and the 4-byte colour entries: an 8-bit file with 3
    // colours gets offset 14 + 40 + 12 = 66, and a 24-bit file gets 54.
    const uint32_t offset = 14 + 40 + 4 * colors;
    Put32(out, static_cast<uint32_t>(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height is stored as its two's-complement bit pattern, which readers take as a
    // top-down file.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bitCount);
    Put32(out, 0);  // BI_RGB
    Put32(out, static_cast<uint32_t>(pixelBytes));
    // Horizontal and vertical resolution fields; the count of colours used follows, then zero
    // important colours.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colors);
    Put32(out, 0);
    return out;
}

}  // namespace

std::string MakeBitmapFile24(const QImage& image, bool bottomUp)
{
    const int width = image.width();
    const int rows = image.height();
    // Each row holds 3 bytes per pixel, rounded up to a multiple of four: width 5 gives 15 bytes,
    // padded to 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string out = Headers(width, bottomUp ? rows : -rows, 24, 0, stride * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // A bottom-up file stores the last image row first.
        const int y = bottomUp ? rows - 1 - row : row;
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // BMP pixels are stored blue, green, red; alpha is dropped, and the zeroed tail of the
            // line is the row padding.
            line[static_cast<size_t>(x) * 3] = static_cast<char>(qBlue(pixel));
            line[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(qGreen(pixel));
            line[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(qRed(pixel));
        }
        out += line;
    }
    return out;
}

std::string MakeBitmapFile8(const QImage& image)
{
    // Maps each colour to its index in order of first appearance, scanning rows from top to
    // bottom.
    std::map<QRgb, uint8_t> palette;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque so that colours differing only in alpha share one entry;
            // the lookup below must apply the same mask.
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (!palette.contains(pixel)) {
                // A 257th distinct colour cannot fit an 8-bit index.
                if (palette.size() == 256)
                    throw std::invalid_argument("more than 256 colours");
                palette.emplace(pixel, static_cast<uint8_t>(palette.size()));
            }
        }
    }
    // One byte per pixel, padded to a multiple of four: width 5 gives a stride of 8.
    const size_t stride = (static_cast<size_t>(image.width()) + 3) / 4 * 4;
    std::string out = Headers(image.width(), -image.height(), 8, static_cast<uint32_t>(palette.size()),
                              stride * static_cast<size_t>(image.height()));
    std::string table(palette.size() * 4, '\0');
    // The map iterates in colour order, so each entry is placed by its index, not by its iteration
    // position.
    for (const auto& [color, index] : palette) {
        table[index * 4u] = static_cast<char>(qBlue(color));
        table[index * 4u + 1] = static_cast<char>(qGreen(color));
        table[index * 4u + 2] = static_cast<char>(qRed(color));
    }
    out += table;
    for (int y = 0; y < image.height(); ++y) {
        std::string line(stride, '\0');
        for (int x = 0; x < image.width(); ++x)
            line[static_cast<size_t>(x)] = static_cast<char>(palette.at(image.pixel(x, y) | 0xFF000000u));
        out += line;
    }
    return out;
}

}  // namespace zb::test
