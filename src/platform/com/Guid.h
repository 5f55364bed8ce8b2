#pragma once
// Globally unique identifiers of classes, interfaces and type libraries.
//
// The text form is the registry's: 38 characters, braces around five groups of
// 8-4-4-4-12 hexadecimal digits, for example
// "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}". GuidToString writes upper case;
// GuidFromString accepts either case but nothing else (no missing braces, no
// blanks, no extra characters).
//
// Literals are written in their text form and checked by the compiler:
//     constexpr CLSID CLSID_Example = zb::MakeGuid("{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}");
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/HexDigits.h"

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

using CLSID = GUID;
using IID = GUID;

namespace zb {

namespace detail {

// Reads `count` hex digits at `pos`; false when one of them is not a hex digit.
constexpr bool ReadHex(std::string_view text, size_t pos, size_t count, uint64_t& value)
{
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = HexDigitValue(text[pos + i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

}  // namespace detail

constexpr size_t kGuidTextLength = 38;

// Strict parse of the braced text form; `guid` is changed only on success.
constexpr bool GuidFromString(std::string_view text, GUID& guid)
{
    if (text.size() != kGuidTextLength || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    GUID result{};
    uint64_t value = 0;
    if (!detail::ReadHex(text, 1, 8, value))
        return false;
    result.Data1 = static_cast<uint32_t>(value);
    if (!detail::ReadHex(text, 10, 4, value))
        return false;
    result.Data2 = static_cast<uint16_t>(value);
    if (!detail::ReadHex(text, 15, 4, value))
        return false;
    result.Data3 = static_cast<uint16_t>(value);
    // Data4: two bytes before the last hyphen, six after it.
    constexpr size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!detail::ReadHex(text, kBytePositions[i], 2, value))
            return false;
        result.Data4[i] = static_cast<uint8_t>(value);
    }
    guid = result;
    return true;
}

// A GUID from its text form at compile time; malformed text does not compile.
consteval GUID MakeGuid(std::string_view text)
{
    GUID guid{};
    if (!GuidFromString(text, guid))
        throw "malformed GUID literal";  // only reachable during constant evaluation
    return guid;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidToString(const GUID& guid);

}  // namespace zb
