#pragma once
// A device-independent bitmap: information header, colour table and pixel
// rows (bottom-up, each row padded to 4 bytes), with its BMP file bytes and
// JPEG bytes. It carries a drawn graph from the painter's image to file
// bytes; loading a BMP file is the way back.
//
// BMP bytes, little-endian, n = colour count:
//   0   "BM"
//   2   uint32 file size = 54 + 4n + biSizeImage
//   6   uint16 0, uint16 0
//   10  uint32 offset of the pixels = 54 + 4n
//   14  the 40-byte information header
//   54  n colour-table entries (blue, green, red, 0)
//   54 + 4n  the pixel rows
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// The bitmap information header, field for field.
struct DibInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows bottom-up
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct DibColour {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

// A drawn image to copy from: top-down rows of 32-bit pixels stored as blue,
// green, red and one unused byte (the layout of a 32-bit display bitmap).
struct DibSourceImage {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
};

class CDibBitmap {
public:
    static constexpr uint32_t kBiRgb = 0;
    static constexpr uint32_t kBiBitfields = 3;
    static constexpr size_t kFileHeaderSize = 14;
    static constexpr size_t kInfoHeaderSize = 40;
    static constexpr int32_t kPixelsPerMeter = 2851;  // about 72 dots per inch
    // The largest pixel block this class makes or reads (sides stay in int32 too).
    static constexpr uint64_t kMaxImageBytes = uint64_t{1} << 28;

    CDibBitmap() = default;

    // Back to empty: no pixels, the header and colour table all zero.
    void Reset();

    // Copies the image into a new bitmap of depth 24 or 32 bits per pixel (a
    // negative depth keeps the source's 32). False, leaving the object empty,
    // for a missing or malformed image, another depth or a size too large.
    bool SetBitmap(const DibSourceImage& image, int32_t depth);

    // Takes a header, colour table and pixels as a BMP file holds them. False,
    // leaving the object empty, for a header it cannot hold or pixels too short.
    bool SetFromHeaderAndPixels(const DibInfoHeader& header, std::span<const DibColour> colours,
                                std::span<const uint8_t> pixels);

    // The BMP file bytes. An empty object gives 54 bytes with an all-zero
    // information header.
    std::vector<uint8_t> SaveBmpToMemory() const;
    bool Save(const std::filesystem::path& path) const;

    // Reads BMP file bytes; false on a short or malformed file.
    bool LoadFromMemory(std::span<const uint8_t> bytes);
    bool Load(const std::filesystem::path& path);

    // JPEG bytes at the quality; false, leaving out alone, unless the bitmap
    // holds 24-bit pixels and the encoding succeeds.
    bool SaveJpegToMemory(std::vector<uint8_t>& out, int32_t quality) const;

    const DibInfoHeader& Header() const { return m_header; }
    int32_t Depth() const { return m_header.biBitCount; }
    int32_t Width() const { return m_header.biWidth; }
    int32_t Height() const { return m_header.biHeight; }
    std::span<const uint8_t> Pixels() const { return m_bits; }
    std::span<const DibColour> ColourTable() const { return {m_colours.data(), static_cast<size_t>(m_colourCount)}; }
    int32_t ColourCount() const { return m_colourCount; }

    // ((width x depth + 31) / 32) x 4.
    static uint64_t RowSize(int64_t width, int32_t depth);
    // The colour-table size of a depth and compression, limited to clrUsed when that is set.
    static int32_t ColourTableSize(int32_t depth, uint32_t compression, uint32_t clrUsed);

private:
    DibInfoHeader m_header;
    std::array<DibColour, 256> m_colours{};
    int32_t m_colourCount = 0;
    std::vector<uint8_t> m_bits;
};
