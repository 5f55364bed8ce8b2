#pragma once
// Bytes as upper-case hexadecimal text, two digits per byte, the form in which
// the project document stores the byte form of its result tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Two upper-case digits per byte; with wrapInCData the text is enclosed in
// "<![CDATA[" and "]]>".
std::string HexEncode(const std::uint8_t* bytes, std::size_t length, bool wrapInCData = false);

// White space at both ends is trimmed and every tab, CR and LF removed; then
// each pair of hexadecimal digits (either case) is one byte and an odd last
// digit is ignored. A pair that is not two hexadecimal digits makes the whole
// text decode to no bytes, so a damaged table is read as missing rather than
// with made-up cells.
std::vector<std::uint8_t> HexDecode(std::string_view text);
