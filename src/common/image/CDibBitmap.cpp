/*
 * Moves a bitmap between three forms: a top-down 32-bit drawn image, the object's own header,
 * colour table and bottom-up padded rows, and BMP file bytes. SetBitmap fills the object from a
 * drawn image. LoadFromMemory and Load parse file bytes and pass the result to
 * SetFromHeaderAndPixels, which checks the header and sizes the pixel block. SaveBmpToMemory and
 * Save write the same layout back. Each setter and loader calls Reset first, so a failure leaves
 * the object empty, never half filled.
 */
#include "common/image/CDibBitmap.h"

#include "common/datatable/LittleEndian.h"
#include "common/image/CJpegEncoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"

// Low byte first, matching the little-endian 32-bit helpers used for the other header fields.
void StoreUInt16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t LoadUInt16(const uint8_t* in)
{
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

// The byte offsets follow the 40-byte information header, field by field; LoadInfoHeader reads the
// same offsets back.
void StoreInfoHeader(uint8_t* out, const DibInfoHeader& h)
{
    zb::StoreUInt32LittleEndian(out, h.biSize);
    zb::StoreInt32LittleEndian(out + 4, h.biWidth);
    zb::StoreInt32LittleEndian(out + 8, h.biHeight);
    StoreUInt16(out + 12, h.biPlanes);
    StoreUInt16(out + 14, h.biBitCount);
    zb::StoreUInt32LittleEndian(out + 16, h.biCompression);
    zb::StoreUInt32LittleEndian(out + 20, h.biSizeImage);
    zb::StoreInt32LittleEndian(out + 24, h.biXPelsPerMeter);
    zb::StoreInt32LittleEndian(out + 28, h.biYPelsPerMeter);
    zb::StoreUInt32LittleEndian(out + 32, h.biClrUsed);
    zb::StoreUInt32LittleEndian(out + 36, h.biClrImportant);
}

DibInfoHeader LoadInfoHeader(const uint8_t* in)
{
    DibInfoHeader h;
    h.biSize = zb::LoadUInt32LittleEndian(in);
    h.biWidth = zb::LoadInt32LittleEndian(in + 4);
    h.biHeight = zb::LoadInt32LittleEndian(in + 8);
    h.biPlanes = LoadUInt16(in + 12);
    h.biBitCount = LoadUInt16(in + 14);
    h.biCompression = zb::LoadUInt32LittleEndian(in + 16);
    h.biSizeImage = zb::LoadUInt32LittleEndian(in + 20);
    h.biXPelsPerMeter = zb::LoadInt32LittleEndian(in + 24);
    h.biYPelsPerMeter = zb::LoadInt32LittleEndian(in + 28);
    h.biClrUsed = zb::LoadUInt32LittleEndian(in + 32);
    h.biClrImportant = zb::LoadUInt32LittleEndian(in + 36);
    return h;
}

// Only these depths have a RowSize and colour-table rule here; any other depth is refused before
// sizing.
bool IsSupportedDepth(int32_t depth)
{
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// The pixel block size of a width, height and depth, or 0 when it is out of bounds.
uint64_t ImageBytes(int32_t width, int32_t height, int32_t depth)
{
    // A zero or negative side gives 0, which every caller treats as failure; a negative height
    // (top-down rows) is refused too.
    if (width <= 0 || height <= 0)
        return 0;
    const uint64_t bytes = CDibBitmap::RowSize(width, depth) * static_cast<uint64_t>(height);
    // Above kMaxImageBytes the size also counts as 0, so biSizeImage's uint32 cast and the
    // allocations stay bounded.
    return bytes <= CDibBitmap::kMaxImageBytes ? bytes : 0;
}

}  // namespace

uint64_t CDibBitmap::RowSize(int64_t width, int32_t depth)
{
    // Rows pad to whole 32-bit words; for example width 5 at 24 bits gives (120 + 31) / 32 = 4
    // words, so 16 bytes, one of them padding.
    return static_cast<uint64_t>((width * depth + 31) / 32) * 4;
}

int32_t CDibBitmap::ColourTableSize(int32_t depth, uint32_t compression, uint32_t clrUsed)
{
    int32_t size = 0;
    switch (depth) {
    case 1: size = 2; break;
    case 4: size = 16; break;
    case 8: size = 256; break;
    case 16:
    // With bitfields compression the three entries hold the colour masks; plain 16- and 32-bit
    // images have no table.
    case 32: size = compression == kBiBitfields ? 3 : 0; break;
    default: break;
    }
    // clrUsed only shrinks the table: at depth 8, clrUsed 16 gives 16 entries, but clrUsed 300
    // keeps 256.
    if (clrUsed != 0 && clrUsed < static_cast<uint32_t>(size))
        size = static_cast<int32_t>(clrUsed);
    return size;
}

void CDibBitmap::Reset()
{
    m_header = DibInfoHeader{};
    m_colours.fill(DibColour{});
    m_colourCount = 0;
    m_bits.clear();
    // shrink_to_fit releases the old pixel memory rather than keeping its capacity.
    m_bits.shrink_to_fit();
}

bool CDibBitmap::SetBitmap(const DibSourceImage& image, int32_t depth)
{
    Reset();
    // A negative depth becomes 32, the source's own depth.
    if (depth < 0)
        depth = 32;
    if (depth != 24 && depth != 32)
        return false;
    const uint64_t bytes = ImageBytes(image.width, image.height, depth);
    // Each source row must hold width pixels of 4 bytes each, or the copy below would read past
    // the row.
    if (image.bits == nullptr || bytes == 0 || image.bytesPerLine < 4 * static_cast<int64_t>(image.width))
        return false;

    m_header.biSize = kInfoHeaderSize;
    m_header.biWidth = image.width;
    m_header.biHeight = image.height;
    m_header.biPlanes = 1;
    m_header.biBitCount = static_cast<uint16_t>(depth);
    m_header.biCompression = kBiRgb;
    m_header.biSizeImage = static_cast<uint32_t>(bytes);
    m_header.biXPelsPerMeter = kPixelsPerMeter;
    m_header.biYPelsPerMeter = kPixelsPerMeter;
    // Zero-filled, so the padding bytes at the end of each 24-bit row stay 0.
    m_bits.assign(bytes, 0);

    const size_t rowSize = RowSize(image.width, depth);
    const size_t pixelSize = static_cast<size_t>(depth / 8);
    for (int32_t row = 0; row < image.height; ++row) {
        // DIB rows run bottom-up, the source's top-down.
        const uint8_t* from = image.bits + static_cast<size_t>(image.height - 1 - row) * image.bytesPerLine;
        uint8_t* to = m_bits.data() + static_cast<size_t>(row) * rowSize;
        // At 32 bits the DIB row size is exactly 4 x width, so a whole row copies as is.
        if (depth == 32) {
            std::memcpy(to, from, 4 * static_cast<size_t>(image.width));
            continue;
        }
        // At 24 bits each pixel keeps blue, green and red and drops the source's fourth byte.
        for (int32_t x = 0; x < image.width; ++x, from += 4, to += pixelSize) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}

bool CDibBitmap::SetFromHeaderAndPixels(const DibInfoHeader& header, std::span<const DibColour> colours,
                                        std::span<const uint8_t> pixels)
{
    Reset();
    const int32_t depth = header.biBitCount;
    const bool compressionFits =
        header.biCompression == kBiRgb || (header.biCompression == kBiBitfields && (depth == 16 || depth == 32));
    // Only the 40-byte header is accepted, and bitfields only at 16 or 32 bits.
    if (header.biSize != kInfoHeaderSize || !IsSupportedDepth(depth) || !compressionFits)
        return false;
    const uint64_t bytes = ImageBytes(header.biWidth, header.biHeight, depth);
    const int32_t colourCount = ColourTableSize(depth, header.biCompression, header.biClrUsed);
    // Pixels or colours beyond what the header needs are ignored; too few fail the call.
    if (bytes == 0 || pixels.size() < bytes || colours.size() < static_cast<size_t>(colourCount))
        return false;

    m_header = header;
    m_header.biSizeImage = static_cast<uint32_t>(bytes);  // what the pixel block really holds
    m_colourCount = colourCount;
    std::copy_n(colours.begin(), colourCount, m_colours.begin());
    m_bits.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    return true;
}

std::vector<uint8_t> CDibBitmap::SaveBmpToMemory() const
{
    const size_t tableBytes = 4 * static_cast<size_t>(m_colourCount);
    // The pixels start after the 14-byte file header, the 40-byte information header and 4 bytes
    // per colour entry.
    const size_t offBits = kFileHeaderSize + kInfoHeaderSize + tableBytes;
    // Value-initialised, so bytes 6 to 9 of the file header stay 0.
    std::vector<uint8_t> bytes(offBits + m_bits.size());
    uint8_t* out = bytes.data();
    StoreUInt16(out, kBmpSignature);
    zb::StoreUInt32LittleEndian(out + 2, static_cast<uint32_t>(bytes.size()));
    zb::StoreUInt32LittleEndian(out + 10, static_cast<uint32_t>(offBits));
    StoreInfoHeader(out + kFileHeaderSize, m_header);
    uint8_t* table = out + kFileHeaderSize + kInfoHeaderSize;
    for (int32_t i = 0; i < m_colourCount; ++i, table += 4) {
        table[0] = m_colours[i].blue;
        table[1] = m_colours[i].green;
        table[2] = m_colours[i].red;
        table[3] = m_colours[i].reserved;
    }
    std::copy(m_bits.begin(), m_bits.end(), out + offBits);
    return bytes;
}

bool CDibBitmap::Save(const std::filesystem::path& path) const
{
    const std::vector<uint8_t> bytes = SaveBmpToMemory();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The stream's state after close, so a failed open, write or close all give false.
    return static_cast<bool>(file);
}

bool CDibBitmap::LoadFromMemory(std::span<const uint8_t> bytes)
{
    Reset();
    // Shorter than the two headers, or not starting with the signature, is refused before any
    // field is read.
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || LoadUInt16(bytes.data()) != kBmpSignature)
        return false;
    const uint32_t fileSize = zb::LoadUInt32LittleEndian(bytes.data() + 2);
    const uint32_t offBits = zb::LoadUInt32LittleEndian(bytes.data() + 10);
    const DibInfoHeader header = LoadInfoHeader(bytes.data() + kFileHeaderSize);
    if (header.biSize != kInfoHeaderSize)
        return false;

    const int32_t colourCount = ColourTableSize(header.biBitCount, header.biCompression, header.biClrUsed);
    const size_t tableOffset = kFileHeaderSize + kInfoHeaderSize;
    // The colour table must lie wholly inside the bytes; its size comes from the unchecked header,
    // and ColourTableSize gives 0 for an unsupported depth.
    if (bytes.size() < tableOffset + 4 * static_cast<size_t>(colourCount))
        return false;
    std::vector<DibColour> colours(static_cast<size_t>(colourCount));
    for (int32_t i = 0; i < colourCount; ++i) {
        const uint8_t* entry = bytes.data() + tableOffset + 4 * static_cast<size_t>(i);
        colours[i] = {entry[0], entry[1], entry[2], entry[3]};
    }

    const uint64_t imageBytes =
        IsSupportedDepth(header.biBitCount) ? ImageBytes(header.biWidth, header.biHeight, header.biBitCount) : 0;
    // An unsupported depth or size gives imageBytes 0 and fails here; an offset past the stated
    // file size fails too.
    if (imageBytes == 0 || fileSize < offBits)
        return false;
    // The file may hold fewer pixel bytes than the size needs; the rest stays 0.
    const uint64_t stored = std::min<uint64_t>(fileSize - offBits, imageBytes);
    // The stored pixel bytes must also lie within the bytes actually given, whatever the stated
    // file size says.
    if (offBits > bytes.size() || bytes.size() - offBits < stored)
        return false;
    std::vector<uint8_t> pixels(imageBytes, 0);
    std::copy_n(bytes.begin() + offBits, stored, pixels.begin());
    // SetFromHeaderAndPixels checks the header again and resets the object, so a refusal there
    // also leaves it empty.
    return SetFromHeaderAndPixels(header, colours, pixels);
}

bool CDibBitmap::Load(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Reset here matches the empty state that LoadFromMemory leaves on its own failures.
        Reset();
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadFromMemory(bytes);
}

bool CDibBitmap::SaveJpegToMemory(std::vector<uint8_t>& out, int32_t quality) const
{
    // The encoder reads 3-byte pixels in 4-byte padded rows, the 24-bit DIB layout; any other
    // depth is refused.
    if (m_header.biBitCount != 24)
        return false;
    CJpegEncoder encoder(quality);
    return encoder.Encode(m_bits, m_header.biWidth, m_header.biHeight, out);
}
