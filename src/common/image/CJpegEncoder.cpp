#include "common/image/CJpegEncoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Annex K.1 and K.2: luminance and chrominance quantisation, row order.
constexpr uint8_t kLumaBase[64] = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99,
};
constexpr uint8_t kChromaBase[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

// Annex K.3 to K.6: code counts per length 1..16 and the symbols.
constexpr uint8_t kLumaDcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kChromaDcCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t kDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr uint8_t kLumaAcCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kLumaAcSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};
constexpr uint8_t kChromaAcCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t kChromaAcSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

constexpr uint8_t kEndOfBlock = 0x00;
constexpr uint8_t kZeroRun16 = 0xF0;

// The most a 16 x 16 unit can add to the stream: six blocks of 64 codes of
// at most 16 + 11 bits, every byte possibly stuffed.
constexpr size_t kMaxUnitBytes = 6 * 64 * 27 / 8 * 2 + 16;

constexpr std::array<uint8_t, 64> kZigzagOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Eight flag bytes (0 or 1) read as one 64-bit word and multiplied by this
// gather into the top byte of the product, the flag at the lowest address in
// bit 7 on a little-endian machine, in bit 0 on a big-endian one.
constexpr uint64_t kGatherFlags = 0x8040201008040201ull;

// For each row of the block, and each byte of its gathered flags: the bits
// of the zigzag positions those flags stand for.
constexpr std::array<std::array<uint64_t, 256>, 8> MakeZigzagBitTables()
{
    std::array<uint8_t, 64> zigzagPosition{};
    for (uint8_t k = 0; k < 64; ++k)
        zigzagPosition[kZigzagOrder[k]] = k;
    std::array<std::array<uint64_t, 256>, 8> tables{};
    for (int row = 0; row < 8; ++row) {
        for (int bits = 0; bits < 256; ++bits) {
            for (int column = 0; column < 8; ++column) {
                const int bit = std::endian::native == std::endian::little ? 7 - column : column;
                if (bits & (1 << bit))
                    tables[row][bits] |= uint64_t{1} << zigzagPosition[8 * row + column];
            }
        }
    }
    return tables;
}
constexpr auto kZigzagBitTables = MakeZigzagBitTables();

uint16_t ScaleForQuality(uint16_t quality)
{
    int q = quality;
    if (q == 0)
        q = 1;
    if (q > 100)
        q = 100;
    return static_cast<uint16_t>(q < 50 ? 5000 / q : 200 - 2 * q);
}

uint8_t ScaledTableValue(uint8_t base, int scale)
{
    const int value = (scale * base + 50) / 100;
    return static_cast<uint8_t>(std::clamp(value, 1, 255));
}

// The AAN scale factor pair of row u and column w, times 16384, rounded.
int32_t AanFactor(int u, int w)
{
    const auto s = [](int k) { return k == 0 ? 1.0 : std::numbers::sqrt2 * std::cos(k * std::numbers::pi / 16.0); };
    return static_cast<int32_t>(std::lround(16384.0 * s(u) * s(w)));
}

void PutByte(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value));
}

void PutWord(std::vector<uint8_t>& out, int value)
{
    PutByte(out, (value >> 8) & 0xFF);
    PutByte(out, value & 0xFF);
}

// (x * c) >> 8, arithmetic.
constexpr int32_t Mul8(int32_t x, int32_t c)
{
    return (x * c) >> 8;
}

}  // namespace

const std::array<uint8_t, 64> CJpegEncoder::kZigzag = kZigzagOrder;

// Entropy-coder output: bits appended most significant first; every whole
// byte goes out, a 0xFF byte followed by a stuffed 0x00. The caller reserves
// room for a unit before coding it, so the bytes need no bound check. A
// plain value, so the coder can keep a copy in registers while it works.
class CJpegEncoder::BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(&out), m_next(out.data() + out.size()) { }

    void Reserve(size_t bytes)
    {
        const auto position = static_cast<size_t>(m_next - m_out->data());
        if (m_out->size() - position < bytes) {
            m_out->resize(std::max(m_out->size() * 2, position + bytes));
            m_next = m_out->data() + position;
        }
    }

    // value holds length bits, length 1..32.
    void Put(uint32_t value, int length)
    {
        m_bits = (m_bits << length) | value;
        m_count += length;
        if (m_count >= 32)
            FlushWord();
    }

    // Pads pending bits with 1-bits to a whole byte and trims the output.
    void Finish()
    {
        while (m_count >= 8)
            PutByte();
        if (m_count > 0) {
            m_bits = (m_bits << 7) | 0x7F;
            m_count += 7;
            PutByte();
        }
        m_count = 0;
        m_out->resize(static_cast<size_t>(m_next - m_out->data()));
    }

private:
    void PutByte()
    {
        m_count -= 8;
        const auto byte = static_cast<uint8_t>(m_bits >> m_count);
        *m_next++ = byte;
        if (byte == 0xFF)
            *m_next++ = 0;
    }

    // Writes the oldest 32 pending bits; four bytes at once when none is 0xFF.
    void FlushWord()
    {
        const auto word = static_cast<uint32_t>(m_bits >> (m_count - 32));
        const uint32_t inverted = ~word;
        const bool hasFF = ((inverted - 0x01010101u) & ~inverted & 0x80808080u) != 0;
        if (hasFF) {
            for (int n = 0; n < 4; ++n)
                PutByte();
            return;
        }
        const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                                  static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
        std::memcpy(m_next, bytes, 4);
        m_next += 4;
        m_count -= 32;
    }

    std::vector<uint8_t>* m_out;
    uint8_t* m_next;
    uint64_t m_bits = 0;
    int m_count = 0;  // pending bits, below 32 between calls
};

CJpegEncoder::CJpegEncoder() : CJpegEncoder(50)
{ }

CJpegEncoder::CJpegEncoder(int32_t quality) : m_quality(static_cast<uint16_t>(quality))
{
    BuildTables();
}

void CJpegEncoder::BuildTables()
{
    for (int32_t i = 0; i < 256; ++i) {
        m_colour[0][i] = 19595 * i;
        m_colour[1][i] = 38470 * i;
        m_colour[2][i] = 7471 * i + 32768;
        m_colour[3][i] = -11059 * i;
        m_colour[4][i] = -21709 * i;
        m_colour[5][i] = 32768 * i + 8421375;
        m_colour[6][i] = 32768 * i + 8421375;
        m_colour[7][i] = -27439 * i;
        m_colour[8][i] = -5329 * i;
    }
    // Cb in the high half, Cr in the low one, each product raised by
    // kChromaBias so no half goes negative or spills into the other.
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i) {
            const auto cb = static_cast<uint32_t>(m_colour[3 + channel][i] + kChromaBias);
            const auto cr = static_cast<uint32_t>(m_colour[6 + channel][i] + kChromaBias);
            m_chromaPairs[channel][i] = uint64_t{cb} << 32 | cr;
        }
    }

    m_scale = ScaleForQuality(m_quality);
    for (int k = 0; k < 64; ++k) {
        m_lumaTable[k] = ScaledTableValue(kLumaBase[k], m_scale);
        m_chromaTable[k] = ScaledTableValue(kChromaBase[k], m_scale);
        const int32_t factor = AanFactor(k / 8, k % 8);
        m_lumaDivisors[k] = static_cast<uint16_t>((m_lumaTable[k] * factor + 1024) >> 11);
        m_chromaDivisors[k] = static_cast<uint16_t>((m_chromaTable[k] * factor + 1024) >> 11);
        m_lumaReciprocals[k] = (1u << 31) / m_lumaDivisors[k] + 1;
        m_chromaReciprocals[k] = (1u << 31) / m_chromaDivisors[k] + 1;
    }

    m_lumaDc = MakeHuffmanTable(kLumaDcCounts, kDcSymbols);
    m_lumaAc = MakeHuffmanTable(kLumaAcCounts, kLumaAcSymbols);
    m_chromaDc = MakeHuffmanTable(kChromaDcCounts, kDcSymbols);
    m_chromaAc = MakeHuffmanTable(kChromaAcCounts, kChromaAcSymbols);
}

// Canonical codes: each symbol in turn takes the next code of its length;
// the code doubles whenever the length grows.
CJpegEncoder::HuffmanTable CJpegEncoder::MakeHuffmanTable(const uint8_t (&counts)[16], std::span<const uint8_t> symbols)
{
    HuffmanTable table;
    std::copy(std::begin(counts), std::end(counts), table.counts.begin());
    table.symbols.assign(symbols.begin(), symbols.end());
    uint32_t code = 0;
    size_t next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int n = 0; n < counts[length - 1] && next < symbols.size(); ++n, ++next) {
            table.codes[symbols[next]] = code++;
            table.lengths[symbols[next]] = static_cast<uint8_t>(length);
        }
        code <<= 1;
    }
    return table;
}

bool CJpegEncoder::Encode(std::span<const uint8_t> pixels, int32_t width, int32_t height, std::vector<uint8_t>& out)
{
    if (pixels.data() == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    if (pixels.size() < rowSize * static_cast<size_t>(height))
        return false;

    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    std::vector<uint8_t> stream;
    stream.reserve(4096 + rowSize * static_cast<size_t>(height) / 8);
    WriteHeaders(stream);
    if (!EncodeUnits(pixels, stream))
        return false;
    PutByte(stream, 0xFF);
    PutByte(stream, 0xD9);
    out = std::move(stream);
    return true;
}

void CJpegEncoder::WriteHeaders(std::vector<uint8_t>& out) const
{
    static constexpr uint8_t kStartAndJfif[] = {
        0xFF, 0xD8,  // SOI
        0xFF, 0xE0, 0x00, 0x10, 'J',  'F', 'I', 'F', 0,  // APP0
        0x01, 0x01,  // version 1.1
        0x01, 0x01, 0x2C, 0x01, 0x2C,  // 300 x 300 dots per inch
        0x00, 0x00,  // no thumbnail
    };
    out.insert(out.end(), std::begin(kStartAndJfif), std::end(kStartAndJfif));

    for (int id = 0; id < 2; ++id) {
        const std::array<uint8_t, 64>& table = id == 0 ? m_lumaTable : m_chromaTable;
        PutWord(out, 0xFFDB);
        PutWord(out, 0x43);
        PutByte(out, id);
        for (const uint8_t index : kZigzag)
            PutByte(out, table[index]);
    }

    PutWord(out, 0xFFC0);
    PutWord(out, 0x11);
    PutByte(out, 8);
    PutWord(out, m_height);
    PutWord(out, m_width);
    PutByte(out, 3);
    for (const uint8_t byte : {0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01})
        PutByte(out, byte);

    WriteHuffmanSegment(out, 0x00, m_lumaDc);
    WriteHuffmanSegment(out, 0x10, m_lumaAc);
    WriteHuffmanSegment(out, 0x01, m_chromaDc);
    WriteHuffmanSegment(out, 0x11, m_chromaAc);

    PutWord(out, 0xFFDA);
    PutWord(out, 0x0C);
    PutByte(out, 3);
    for (const uint8_t byte : {0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00})
        PutByte(out, byte);
}

void CJpegEncoder::WriteHuffmanSegment(std::vector<uint8_t>& out, uint8_t classAndId, const HuffmanTable& table)
{
    PutWord(out, 0xFFC4);
    PutWord(out, 19 + static_cast<int>(table.symbols.size()));
    PutByte(out, classAndId);
    out.insert(out.end(), table.counts.begin(), table.counts.end());
    out.insert(out.end(), table.symbols.begin(), table.symbols.end());
}

bool CJpegEncoder::EncodeUnits(std::span<const uint8_t> pixels, std::vector<uint8_t>& out)
{
    // One strip of units at a time, converted to planes once: whole rows
    // convert faster than unit by unit, and the blocks load as plain copies.
    const size_t lumaStride = (static_cast<size_t>(m_width) + 15) / 16 * 16;
    const size_t chromaStride = lumaStride / 2;
    std::vector<int16_t> luma(16 * lumaStride);
    std::vector<int16_t> cb(8 * chromaStride);
    std::vector<int16_t> cr(8 * chromaStride);
    int32_t predictors[3] = {0, 0, 0};
    BitWriter writer(out);
    Block block;

    for (int unitTop = 0; unitTop < m_height; unitTop += 16) {
        ConvertStrip(pixels.data(), unitTop, luma.data(), cb.data(), cr.data());
        for (size_t unitLeft = 0; unitLeft < lumaStride; unitLeft += 16) {
            // Y0, Y1, Y2, Y3, Cb, Cr.
            const int16_t* const sources[6] = {
                luma.data() + unitLeft,
                luma.data() + unitLeft + 8,
                luma.data() + 8 * lumaStride + unitLeft,
                luma.data() + 8 * lumaStride + unitLeft + 8,
                cb.data() + unitLeft / 2,
                cr.data() + unitLeft / 2,
            };
            writer.Reserve(kMaxUnitBytes);
            for (int n = 0; n < 6; ++n) {
                const bool isLuma = n < 4;
                LoadBlock(sources[n], isLuma ? lumaStride : chromaStride, block);
                const bool hasAc = ForwardDct(block);
                const int count = hasAc ? 64 : 1;
                Quantise(block, count, isLuma ? m_lumaDivisors : m_chromaDivisors,
                         isLuma ? m_lumaReciprocals : m_chromaReciprocals);
                const uint64_t nonZero = hasAc ? NonZeroMask(block) : 0;
                const int component = isLuma ? 0 : n - 3;
                if (!CodeBlock(writer, block, nonZero, predictors[component], isLuma ? m_lumaDc : m_chromaDc,
                               isLuma ? m_lumaAc : m_chromaAc))
                    return false;
            }
        }
    }
    writer.Reserve(8);
    writer.Finish();
    return true;
}

// Y, Cb and Cr less 128 of the 16 image rows from unitTop: luma for every
// pixel, chroma for the top-left pixel of every 2 x 2 group. Columns beyond
// the right edge repeat the row's last pixel, rows below the image its last row.
void CJpegEncoder::ConvertStrip(const uint8_t* pixels, int unitTop, int16_t* luma, int16_t* cb, int16_t* cr) const
{
    const int width = m_width;
    const int height = m_height;
    const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    const size_t lumaStride = (static_cast<size_t>(width) + 15) / 16 * 16;
    const size_t chromaStride = lumaStride / 2;
    const auto& rToY = m_colour[0];
    const auto& gToY = m_colour[1];
    const auto& bToY = m_colour[2];
    const auto lumaOf = [&](const uint8_t* p) {
        return static_cast<int16_t>(((rToY[p[2]] + gToY[p[1]] + bToY[p[0]]) >> 16) - 128);
    };
    // Both chroma values from one sum; the three biases are whole multiples
    // of 65536 and come off after the shift.
    const auto& redToChroma = m_chromaPairs[0];
    const auto& greenToChroma = m_chromaPairs[1];
    const auto& blueToChroma = m_chromaPairs[2];
    constexpr int32_t kBiasAndCentre = 3 * (kChromaBias >> 16) + 128;
    const auto chromaOf = [&](const uint8_t* p, int16_t& cbOut, int16_t& crOut) {
        const uint64_t sum = redToChroma[p[2]] + greenToChroma[p[1]] + blueToChroma[p[0]];
        cbOut = static_cast<int16_t>(static_cast<int32_t>(sum >> 48) - kBiasAndCentre);
        crOut = static_cast<int16_t>(static_cast<int32_t>((sum >> 16) & 0xFFFF) - kBiasAndCentre);
    };

    for (int j = 0; j < 16; ++j) {
        const int y = std::min(unitTop + j, height - 1);
        const uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * rowSize;
        const uint8_t* last = row + 3 * static_cast<size_t>(width - 1);

        int16_t* lumaRow = luma + static_cast<size_t>(j) * lumaStride;
        std::fill(lumaRow + width, lumaRow + lumaStride, lumaOf(last));
        if (j % 2 != 0) {
            for (int x = 0; x < width; ++x)
                lumaRow[x] = lumaOf(row + 3 * x);
            continue;
        }

        // Even rows: luma and chroma in one walk over pairs of pixels.
        int16_t* cbRow = cb + static_cast<size_t>(j / 2) * chromaStride;
        int16_t* crRow = cr + static_cast<size_t>(j / 2) * chromaStride;
        const int pairs = width / 2;
        for (int x = 0; x < pairs; ++x) {
            const uint8_t* pixel = row + 6 * x;
            lumaRow[2 * x] = lumaOf(pixel);
            lumaRow[2 * x + 1] = lumaOf(pixel + 3);
            chromaOf(pixel, cbRow[x], crRow[x]);
        }
        int sampled = pairs;
        if (width % 2 != 0) {
            lumaRow[width - 1] = lumaOf(last);
            chromaOf(last, cbRow[pairs], crRow[pairs]);
            ++sampled;
        }
        int16_t lastCb = 0, lastCr = 0;
        chromaOf(last, lastCb, lastCr);
        std::fill(cbRow + sampled, cbRow + chromaStride, lastCb);
        std::fill(crRow + sampled, crRow + chromaStride, lastCr);
    }
}

void CJpegEncoder::LoadBlock(const int16_t* source, size_t stride, Block& block)
{
    for (int row = 0; row < 8; ++row, source += stride)
        std::copy(source, source + 8, block.begin() + 8 * row);
}

// AAN forward DCT, rows then columns; the results carry eight times the AAN
// scale factors, which the divisors take out.
bool CJpegEncoder::ForwardDct(Block& block)
{
    // A flat block (most of a drawn graph) has only its DC term: 64 times the sample.
    if (std::all_of(block.begin() + 1, block.end(), [first = block[0]](int32_t v) { return v == first; })) {
        block[0] *= 64;
        return false;
    }
    const auto pass = [](int32_t* d, int stride) {
        const int32_t t0 = d[0] + d[7 * stride], t7 = d[0] - d[7 * stride];
        const int32_t t1 = d[stride] + d[6 * stride], t6 = d[stride] - d[6 * stride];
        const int32_t t2 = d[2 * stride] + d[5 * stride], t5 = d[2 * stride] - d[5 * stride];
        const int32_t t3 = d[3 * stride] + d[4 * stride], t4 = d[3 * stride] - d[4 * stride];

        const int32_t e0 = t0 + t3, e3 = t0 - t3, e1 = t1 + t2, e2 = t1 - t2;
        d[0] = e0 + e1;
        d[4 * stride] = e0 - e1;
        const int32_t z1 = Mul8(e2 + e3, 181);
        d[2 * stride] = e3 + z1;
        d[6 * stride] = e3 - z1;

        const int32_t o0 = t4 + t5, o1 = t5 + t6, o2 = t6 + t7;
        const int32_t z5 = Mul8(o0 - o2, 98);
        const int32_t z2 = Mul8(o0, 139) + z5;
        const int32_t z4 = Mul8(o2, 334) + z5;
        const int32_t z3 = Mul8(o1, 181);
        const int32_t z11 = t7 + z3, z13 = t7 - z3;
        d[5 * stride] = z13 + z2;
        d[3 * stride] = z13 - z2;
        d[stride] = z11 + z4;
        d[7 * stride] = z11 - z4;
    };
    for (int row = 0; row < 8; ++row)
        pass(block.data() + 8 * row, 1);
    for (int column = 0; column < 8; ++column)
        pass(block.data() + column, 8);
    return true;
}

// (|c| + d / 2) / d with the sign of c; the division as a multiplication by
// the reciprocal, exact while (|c| + d / 2) x d stays below 2^31 (it stays
// below 2^27 here). Branch-free in row order, so the compiler can vectorise it.
void CJpegEncoder::Quantise(Block& block, int count, const std::array<uint16_t, 64>& divisors,
                            const std::array<uint32_t, 64>& reciprocals)
{
    for (int k = 0; k < count; ++k) {
        const int32_t c = block[k];
        const int32_t sign = c >> 31;
        const auto magnitude = static_cast<uint32_t>((c ^ sign) - sign) + divisors[k] / 2u;
        const auto q = static_cast<int32_t>((uint64_t{magnitude} * reciprocals[k]) >> 31);
        block[k] = (q ^ sign) - sign;
    }
}

// Bit k set when the coefficient at zigzag position k is not zero. The
// comparisons run in row order, which the compiler vectorises; each row's
// flags then become a byte that indexes its table.
uint64_t CJpegEncoder::NonZeroMask(const Block& block)
{
    std::array<uint8_t, 64> flags;
    for (int k = 0; k < 64; ++k)
        flags[k] = block[k] != 0 ? 1 : 0;
    uint64_t mask = 0;
    for (int row = 0; row < 8; ++row) {
        uint64_t eight;
        std::memcpy(&eight, flags.data() + 8 * row, sizeof eight);
        mask |= kZigzagBitTables[row][(eight * kGatherFlags) >> 56];
    }
    return mask;
}

// One block: the DC difference and the AC run lengths in zigzag order. A symbol the tables
// lack fails the block (it cannot happen with 8-bit samples).
bool CJpegEncoder::CodeBlock(BitWriter& writer, const Block& block, uint64_t nonZero, int32_t& predictor,
                             const HuffmanTable& dc, const HuffmanTable& ac)
{
    // A copy the compiler can keep in registers: the writer's own state could
    // alias the bytes it stores.
    BitWriter local = writer;
    // The code of symbol followed by the size low bits of value (of value - 1 when negative).
    const auto putValue = [&local](const HuffmanTable& table, int symbol, int32_t value, int size) {
        const int length = table.lengths[symbol];
        if (length == 0)
            return false;
        const auto bits = static_cast<uint32_t>(value + (value >> 31)) & ((1u << size) - 1);
        local.Put((table.codes[symbol] << size) | bits, length + size);
        return true;
    };
    const auto sizeOf = [](int32_t value) {
        const int32_t sign = value >> 31;
        return std::bit_width(static_cast<uint32_t>((value ^ sign) - sign));
    };

    const int32_t diff = block[0] - predictor;
    predictor = block[0];
    const int dcSize = sizeOf(diff);
    if (dcSize > 15 || !putValue(dc, dcSize, diff, dcSize))
        return false;

    nonZero &= ~uint64_t{1};
    int previous = 0;
    while (nonZero != 0) {
        const int k = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        int run = k - previous - 1;
        for (; run > 15; run -= 16) {
            if (!putValue(ac, kZeroRun16, 0, 0))
                return false;
        }
        const int32_t value = block[kZigzag[k]];
        const int size = sizeOf(value);
        if (size > 15 || !putValue(ac, run * 16 + size, value, size))
            return false;
        previous = k;
    }
    if (previous < 63 && !putValue(ac, kEndOfBlock, 0, 0))
        return false;
    writer = local;
    return true;
}
