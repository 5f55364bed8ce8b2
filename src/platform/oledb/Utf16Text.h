#pragma once
// UTF-8 and UTF-16 conversion for the wide-text columns and streams, and cuts
// of text to a byte or unit budget that never split a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace zb {

// Malformed input (bad UTF-8 bytes, lone surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes);

// The longest prefix of at most maxUnits units that does not split a surrogate pair.
std::u16string_view Utf16Prefix(std::u16string_view text, size_t maxUnits);

}  // namespace zb
