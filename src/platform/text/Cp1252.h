#pragma once
// Conversion between UTF-8, the program's text form, and Windows-1252
// (WinAnsi), the form of PDF text and of legacy files.
#include <string>
#include <string_view>

namespace zb {

// Characters without a Windows-1252 code, and each malformed UTF-8 sequence,
// become '?'. U+0081, U+008D, U+008F, U+0090 and U+009D map back to the
// bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, so Cp1252ToUtf8 round-trips.
std::string Utf8ToCp1252(std::string_view utf8);

// Every byte has a character; the five bytes without a Windows-1252 character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081.. as Windows converts them.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace zb
