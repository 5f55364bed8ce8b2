#pragma once
// Baseline JPEG (sequential DCT, Huffman coding, 8-bit samples) with a JFIF
// header, written from the pixels of a 24-bit device-independent bitmap.
//
// All integer arithmetic: colour conversion by table lookup, the
// Arai-Agui-Nakajima fast DCT with divisors that absorb its scale factors,
// 4:2:0 chroma taken from the top-left pixel of every 2 x 2 group, and the
// example quantisation and Huffman tables of the JPEG standard's Annex K,
// the quantisation tables scaled by the quality.
//
// Stream: SOI, APP0 (JFIF 1.1, 300 dpi), DQT luma, DQT chroma, SOF0 (Y 2x2,
// Cb 1x1, Cr 1x1), DHT DC0, AC0, DC1, AC1, SOS, scan, EOI.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CJpegEncoder {
public:
    // Quality 50.
    CJpegEncoder();
    // The low 16 bits of quality count; 0 is taken as 1, above 100 as 100.
    explicit CJpegEncoder(int32_t quality);

    // pixels: bottom-up rows of blue, green, red bytes, each row padded to a
    // multiple of 4 bytes. The whole stream replaces the contents of out,
    // which grows as needed. False, leaving out alone, when the pixels are
    // missing or fewer than the size needs, or a side is not 1..65535.
    bool Encode(std::span<const uint8_t> pixels, int32_t width, int32_t height, std::vector<uint8_t>& out);

    uint16_t Quality() const { return m_quality; }
    uint16_t Scale() const { return m_scale; }
    // The quantisation tables written into the stream, in row order.
    const std::array<uint8_t, 64>& LumaTable() const { return m_lumaTable; }
    const std::array<uint8_t, 64>& ChromaTable() const { return m_chromaTable; }

    // Row order index of each zigzag position.
    static const std::array<uint8_t, 64> kZigzag;

private:
    struct HuffmanTable {
        std::array<uint32_t, 256> codes{};
        std::array<uint8_t, 256> lengths{};  // 0: the symbol is not in the table
        std::array<uint8_t, 16> counts{};
        std::vector<uint8_t> symbols;
    };
    class BitWriter;
    using Block = std::array<int32_t, 64>;

    void BuildTables();
    static HuffmanTable MakeHuffmanTable(const uint8_t (&counts)[16], std::span<const uint8_t> symbols);
    void WriteHeaders(std::vector<uint8_t>& out) const;
    static void WriteHuffmanSegment(std::vector<uint8_t>& out, uint8_t classAndId, const HuffmanTable& table);
    bool EncodeUnits(std::span<const uint8_t> pixels, std::vector<uint8_t>& out);
    // False for a flat block, whose result holds the DC term alone.
    static bool ForwardDct(Block& block);
    // The first count coefficients (64, or 1 when the rest are 0).
    static void Quantise(Block& block, int count, const std::array<uint16_t, 64>& divisors,
                         const std::array<uint32_t, 64>& reciprocals);
    static bool CodeBlock(BitWriter& writer, const Block& block, bool hasAc, int32_t& predictor,
                          const HuffmanTable& dc, const HuffmanTable& ac);

    uint16_t m_quality = 50;
    uint16_t m_scale = 100;
    // Fixed-point (x 65536) products: R, G, B to Y, then to Cb, then to Cr.
    std::array<std::array<int32_t, 256>, 9> m_colour{};
    std::array<uint16_t, 64> m_lumaDivisors{};
    std::array<uint16_t, 64> m_chromaDivisors{};
    // 2^31 / divisor + 1: division by multiplication, exact for these operands.
    std::array<uint32_t, 64> m_lumaReciprocals{};
    std::array<uint32_t, 64> m_chromaReciprocals{};
    std::array<uint8_t, 64> m_lumaTable{};
    std::array<uint8_t, 64> m_chromaTable{};
    HuffmanTable m_lumaDc;
    HuffmanTable m_lumaAc;
    HuffmanTable m_chromaDc;
    HuffmanTable m_chromaAc;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};
