/*
 * Converts between UTF-8 and Windows-1252 one code point at a time. DecodeUtf8 reads a character,
 * or reports how many bytes of a malformed sequence to skip. EncodeCp1252 maps a code point to a
 * byte, using kHighBlock for 0x80..0x9F, and AppendUtf8 writes the reverse direction. IsValidUtf8
 * reuses the same decoder.
 */
#include "platform/text/Cp1252.h"

#include <array>

namespace zb {
namespace {

// Characters of the bytes 0x80..0x9F; the rest of the code page equals
// Latin-1 (byte value = code point).
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kUnmappable = '?';

// The result of DecodeUtf8; codePoint means something only when valid is true.
struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes used; for a malformed sequence its maximal valid prefix, at least 1
    bool valid;
};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one character; a malformed sequence is reported with the bytes that
// form its longest valid beginning, so that it becomes one replacement.
Decoded DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1, true};

    size_t length = 0;
    char32_t codePoint = 0;
    // The allowed range of the second byte. The leads E0, ED, F0 and F4 narrow it; later bytes
    // only need to be continuation bytes.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // The leads C0 and C1 could only encode overlong two-byte forms, so they fall to the invalid
    // branch, along with stray continuation bytes and F5 and up.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            secondLow = 0xA0;  // overlong
        if (lead == 0xED)
            secondHigh = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            secondLow = 0x90;  // overlong
        if (lead == 0xF4)
            secondHigh = 0x8F;  // above U+10FFFF
    } else {
        return {0, 1, false};
    }

    for (size_t i = 1; i < length; ++i) {
        // The text is cut short here: i counts the lead and the continuation bytes read so far, so
        // a lone E2 82 at the end reports length 2.
        if (i >= text.size())
            return {0, i, false};
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool inRange = i == 1 ? (byte >= secondLow && byte <= secondHigh) : IsContinuation(byte);
        if (!inRange)
            return {0, i, false};
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return {codePoint, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // Example: U+00E9 gives C3 A9, and the three-byte branch turns U+0800 into E0 A0 80.
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // The code page holds nothing above the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char EncodeCp1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // Bytes 0x80..0x9F are reached only through this search, with index i standing for byte 0x80 +
    // i.
    for (size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return kUnmappable;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded decoded = DecodeUtf8(utf8);
        // Each malformed sequence gives one '?': E2 82 followed by 'A' yields "?A", because the
        // decoder stops before 'A'.
        out += decoded.valid ? EncodeCp1252(decoded.codePoint) : kUnmappable;
        utf8.remove_prefix(decoded.length);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    // Bytes from 0x80 up need two or three UTF-8 bytes, so this is an estimate, not a bound.
    out.reserve(cp1252.size() + cp1252.size() / 2);
    for (char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighBlock[byte - 0x80] : char32_t{byte});
    }
    return out;
}

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const Decoded decoded = DecodeUtf8(text);
        if (!decoded.valid)
            return false;
        text.remove_prefix(decoded.length);
    }
    return true;
}

}  // namespace zb
