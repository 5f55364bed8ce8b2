/*
 * Two lookup tables indexed by the same Windows-1252 byte, 0 through 255: g_winGlyphNames gives
 * the glyph name of each byte, and g_winToStandardCode gives that glyph's code in
 * StandardEncoding, 0 where it has none. Both are constexpr arrays of exactly 256 entries, so any
 * unsigned byte indexes them directly. Some bytes carry a placeholder made of "W" and the byte in
 * lower-case hexadecimal, as "W8d" at 0x8D. A name is not unique to one byte: "asciicircum" sits
 * at 0x5E and 0x88, and "asciitilde" at 0x7E and 0x98, so a search by name from the start finds
 * the lower byte first.
 */
#pragma once
// Glyph names of the Windows code page 1252 as the PFM conversion writes them,
// and the code of the same glyph in Adobe's StandardEncoding (0: none).
#include <array>
#include <cstdint>
#include <string_view>

// Rows follow the code page: eight names or sixteen codes to a row.
// clang-format off
inline constexpr std::array<std::string_view, 256> g_winGlyphNames = {
    "W00", "W01", "W02", "W03", "macron", "breve", "dotaccent", "W07",
    "ring", "W09", "W0a", "W0b", "W0c", "W0d", "W0e", "W0f",
    "hungarumlaut", "ogonek", "caron", "W13", "W14", "W15", "W16", "W17",
    "W18", "W19", "W1a", "W1b", "W1c", "W1d", "W1e", "W1f",
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "W7f",
    "W80", "W81", "quotesinglbase", "W83", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "asciicircum", "perthousand", "Scaron", "guilsinglleft", "OE", "W8d", "W8e", "W8f",
    "W90", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet1", "endash", "emdash",
    "asciitilde", "trademark", "scaron", "guilsinglright", "oe", "W9d", "W9e", "Ydieresis",
    "reqspace", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "syllable", "registered", "overbar",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

// There are sixteen codes to a row, so byte 16r + c is row r, column c. For example, 0x41 is row
// 4, column 1 here, the same byte as "A" in row 8, column 1 of the names above. Every entry lies
// between 0 and 255.
inline constexpr std::array<std::int32_t, 256> g_winToStandardCode = {
    0, 0, 0, 0, 197, 198, 199, 0, 202, 0, 205, 206, 207, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    32, 33, 34, 35, 36, 37, 38, 169, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
    193, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
    0, 0, 184, 0, 185, 188, 178, 179, 94, 189, 0, 172, 234, 0, 0, 0,
    0, 96, 0, 170, 186, 0, 177, 208, 126, 0, 0, 173, 250, 0, 0, 0,
    0, 161, 162, 163, 168, 165, 0, 167, 200, 0, 227, 171, 0, 0, 0, 0,
    0, 0, 0, 0, 194, 0, 182, 180, 203, 0, 235, 187, 0, 0, 0, 191,
    0, 0, 0, 0, 0, 0, 225, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 233, 0, 0, 0, 0, 0, 0, 251,
    0, 0, 0, 0, 0, 0, 241, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 249, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on
