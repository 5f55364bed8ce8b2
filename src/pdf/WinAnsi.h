#pragma once
// The character of one Windows-1252 byte as the font code measures it: bytes
// without a character keep their value, and 0x7F is the house glyph U+2302,
// as the code page's glyph-character form gives it.
#include <cstdint>

char16_t WinAnsiToUnicode(std::uint8_t code);
