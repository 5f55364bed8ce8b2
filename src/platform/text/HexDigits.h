#pragma once
// Hex digits as the text forms write them (upper case) and read them (either case).

namespace zb {

// The upper-case digit of a value from 0 to 15.
constexpr char HexDigit(unsigned value)
{
    return "0123456789ABCDEF"[value & 0x0F];
}

// The value of a hex digit; -1 for any other character.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace zb
