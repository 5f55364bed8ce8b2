/*
 * Decodes an uncompressed BMP held in memory into a top-down RGB32 QImage. ReadLayout checks the
 * 40-byte information header and derives the width, row count and row order, the colour-table
 * size, where the pixels start and the row stride. It refuses any file whose pixels would reach
 * past the end of its bytes. ReadSkinBitmap then walks every row and converts palette, 24-bit or
 * bit-field pixels. The file header's own pixel offset is never read: the pixels are taken to
 * follow the colour table directly.
 */
#include "framework/SkinBitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zb {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// At most 8192 rows of 8192 32-bit pixels, which is 256 MiB, so the size products below stay far
// inside size_t.
constexpr int32_t kMaxDimension = 8192;  // far beyond any skin, keeps memory bounded

// Little-endian read. Bounds are not checked here: ReadLayout's size test covers every offset that
// the pixel loop reads.
uint32_t ReadU32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
    return value;
}

uint16_t ReadU16(std::string_view bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// One channel of a bit-field pixel scaled to 0..255.
int Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // Example: the 16-bit red mask 0x7C00 gives a shift of 10 and a maximum of 31. A field of 16
    // becomes 16 * 255 / 31 = 131, and a full 31 becomes 255.
    const int shift = std::countr_zero(mask);
    const uint64_t maximum = mask >> shift;
    return static_cast<int>(uint64_t{(pixel & mask) >> shift} * 255u / maximum);
}

struct Layout {
    int32_t width = 0;
    int32_t rows = 0;
    bool bottomUp = false;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    size_t colorCount = 0;
    size_t pixelOffset = 0;  // in the block after the file header
    size_t stride = 0;
};

bool ReadLayout(std::string_view dib, Layout& layout, std::string& error)
{
    if (dib.size() < kInfoHeaderSize || ReadU32(dib, 0) != kInfoHeaderSize) {
        error = "not a 40-byte bitmap information header";
        return false;
    }
    layout.width = static_cast<int32_t>(ReadU32(dib, 4));
    const auto height = static_cast<int32_t>(ReadU32(dib, 8));
    layout.bitCount = ReadU16(dib, 14);
    layout.compression = ReadU32(dib, 16);
    const uint32_t colorsUsed = ReadU32(dib, 32);
    // INT32_MIN is refused because negating it for the row count would overflow. A negative height
    // marks a top-down file.
    if (layout.width <= 0 || height == 0 || height == INT32_MIN || layout.width > kMaxDimension ||
        height > kMaxDimension || height < -kMaxDimension) {
        error = "bad bitmap size";
        return false;
    }
    layout.bottomUp = height > 0;
    layout.rows = height > 0 ? height : -height;
    constexpr std::array<uint16_t, 6> kBitCounts = {1, 4, 8, 16, 24, 32};
    if (std::find(kBitCounts.begin(), kBitCounts.end(), layout.bitCount) == kBitCounts.end()) {
        error = "unsupported bits per pixel";
        return false;
    }
    const bool bitfields = layout.compression == kBiBitfields && (layout.bitCount == 16 || layout.bitCount == 32);
    if (layout.compression != kBiRgb && !bitfields) {
        error = "compressed bitmaps are not supported";
        return false;
    }
    // For palette formats, colorsUsed 0 means a full table of 2^bitCount entries. For 8 bits that
    // is 256 entries of 4 bytes, so the pixels start at 40 + 1024.
    if (layout.bitCount <= 8) {
        const size_t full = size_t{1} << layout.bitCount;
        if (colorsUsed > full) {
            error = "colour table too large";
            return false;
        }
        layout.colorCount = colorsUsed ? colorsUsed : full;
        layout.pixelOffset = kInfoHeaderSize + 4 * layout.colorCount;
    } else {
        if (colorsUsed > 256) {
            error = "colour table too large";
            return false;
        }
        // Deeper formats may still carry up to 256 table entries. Bit-field files add their three
        // 4-byte masks after the header, and these are counted in the offset.
        layout.pixelOffset = kInfoHeaderSize + 4 * size_t{colorsUsed} + (bitfields ? 12 : 0);
    }
    // Rows are padded to whole 32-bit words. Example: a width of 3 at 24 bits is 72 bits, rounded
    // up to 96, so 12 bytes per row.
    layout.stride = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    // This single check keeps every read in the pixel loop inside dib, including the palette
    // lookups, since the table lies before pixelOffset.
    if (dib.size() < layout.pixelOffset + layout.stride * static_cast<size_t>(layout.rows)) {
        error = "bitmap file shorter than its pixels";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SkinBitmap> ReadSkinBitmap(std::string_view fileBytes, std::string& error)
{
    // More than 14 bytes are required, so that something of the information header follows the
    // "BM" file header.
    if (fileBytes.size() <= kFileHeaderSize || !fileBytes.starts_with("BM")) {
        error = "not a bitmap file";
        return std::nullopt;
    }
    const std::string_view dib = fileBytes.substr(kFileHeaderSize);
    Layout layout;
    if (!ReadLayout(dib, layout, error))
        return std::nullopt;

    // These defaults apply when the file gives no masks: 5-5-5 for 16 bits and 8-8-8 for 32 bits.
    // BI_BITFIELDS files replace them with their own masks at offsets 40 to 51, which lie inside
    // the checked size.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 5-5-5 for 16 bits
    if (layout.bitCount == 32)
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    if (layout.compression == kBiBitfields)
        masks[0] = ReadU32(dib, 40), masks[1] = ReadU32(dib, 44), masks[2] = ReadU32(dib, 48);

    QImage image(layout.width, layout.rows, QImage::Format_RGB32);
    if (image.isNull()) {
        error = "out of memory";
        return std::nullopt;
    }
    for (int32_t row = 0; row < layout.rows; ++row) {
        const size_t rowStart = layout.pixelOffset + layout.stride * static_cast<size_t>(row);
        // A bottom-up file stores the lowest picture row first, so file row 0 goes to image line
        // rows - 1.
        const int y = layout.bottomUp ? layout.rows - 1 - row : row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < layout.width; ++x) {
            const size_t bit = static_cast<size_t>(x) * layout.bitCount;
            const size_t at = rowStart + bit / 8;
            QRgb color = 0;
            if (layout.bitCount <= 8) {
                const auto byte = static_cast<uint8_t>(dib[at]);
                // Pixels fill a byte from its high bits. Example: at 1 bit per pixel, x = 3 has
                // bit % 8 = 3 and a shift of 8 - 1 - 3 = 4.
                const unsigned shift = 8 - layout.bitCount - static_cast<unsigned>(bit % 8);
                const size_t index = (byte >> shift) & ((1u << layout.bitCount) - 1);
                // An index past a short colour table leaves the pixel black.
                if (index < layout.colorCount) {
                    const uint32_t entry = ReadU32(dib, kInfoHeaderSize + 4 * index);  // B G R 0
                    color = qRgb((entry >> 16) & 0xFF, (entry >> 8) & 0xFF, entry & 0xFF);
                }
            } else if (layout.bitCount == 24) {
                // 24-bit pixels are stored in the order blue, green, red.
                color = qRgb(static_cast<uint8_t>(dib[at + 2]), static_cast<uint8_t>(dib[at + 1]),
                             static_cast<uint8_t>(dib[at]));
            } else {
                const uint32_t pixel = layout.bitCount == 16 ? ReadU16(dib, at) : ReadU32(dib, at);
                color = qRgb(Channel(pixel, masks[0]), Channel(pixel, masks[1]), Channel(pixel, masks[2]));
            }
            line[x] = color;
        }
    }
    // The file's row order is returned with the picture so that rectangles given in that order can
    // be mapped into the top-down image (see SkinDefinition::ImageRect).
    return SkinBitmap{image, layout.bottomUp};
}

}  // namespace zb
