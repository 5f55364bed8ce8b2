/*
 * Converts bytes to and from hexadecimal text, two digits per byte with the high nibble first.
 * HexDecode reads unwrapped HexEncode output even with white space around it or line breaks inside
 * it.
 */
#include "app/document/HexCoding.h"

#include "platform/text/HexDigits.h"
#include "platform/text/Trim.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

}  // namespace

std::string HexEncode(const std::uint8_t* bytes, std::size_t length, bool wrapInCData)
{
    std::string text;
    // 12 covers the nine characters of "<![CDATA[" and the three of "]]>".
    text.reserve(length * 2 + (wrapInCData ? 12 : 0));
    if (wrapInCData)
        text += "<![CDATA[";
    for (std::size_t i = 0; i < length; ++i) {
        text += zb::HexDigit(bytes[i] >> 4);
        text += zb::HexDigit(bytes[i]);
    }
    if (wrapInCData)
        text += "]]>";
    return text;
}

std::vector<std::uint8_t> HexDecode(std::string_view text)
{
    text = zb::Trim(text, kWhiteSpace);

    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        // Spaces and any other characters stay in, so an inner space makes its pair invalid.
        if (c != '\t' && c != '\r' && c != '\n')
            digits += c;
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    // The test i + 1 < size drops an odd last digit: "4A5" gives the single byte 0x4A.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int high = zb::HexDigitValue(digits[i]);
        const int low = zb::HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}
