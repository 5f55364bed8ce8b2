#pragma once
// The field rules of the graph picture's text form.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/LeadingInteger.h"

namespace zb::graphtext {

// Everything before the first separator, removed from rest together with the
// separator; the whole of rest when there is none; empty for an empty rest.
std::string_view TakeField(std::string_view& rest, char separator);

// Without blanks, line ends, tabs, backspaces and "|" at both ends.
std::string_view TrimRecord(std::string_view record);

// What TrimRecord leaves of a text record's text: its end trimmed alike.
std::string_view TrimTextEnd(std::string_view text);

// atoi's reading from p, held to the int32 range; p is left behind the digits.
inline int32_t ReadInt32(const char*& p, const char* end)
{
    const LeadingIntegerRead read = ReadLeadingInteger(std::string_view(p, static_cast<size_t>(end - p)));
    p += read.end;
    return read.value;
}

inline int32_t ParseInt32(std::string_view field)
{
    const char* p = field.data();
    return ReadInt32(p, p + field.size());
}

// Takes values.size() fields with "|" and reads them; false when the fields
// run out first. A field's number ends before its "|" (which is neither
// white space, sign nor digit), so each is read in place in one pass.
template <size_t N> bool TakeNumbers(std::string_view& rest, std::array<int32_t, N>& values)
{
    const char* p = rest.data();
    const char* const end = p + rest.size();
    for (int32_t& value : values) {
        if (p == end) {
            rest = {};
            return false;
        }
        // Up to nine plain digits up to "|" or the end, the usual field, read
        // at once; any other field as atoi reads it.
        const char* digit = p;
        int32_t plain = 0;
        while (digit != end && digit - p < 9 && *digit >= '0' && *digit <= '9')
            plain = plain * 10 + (*digit++ - '0');
        if (digit != p && (digit == end || *digit == '|')) {
            value = plain;
            p = digit;
        } else {
            value = ReadInt32(p, end);
            while (p != end && *p != '|')
                ++p;
        }
        if (p != end)
            ++p;
    }
    rest = std::string_view(p, static_cast<size_t>(end - p));
    return true;
}

// The most characters WriteNumber writes: "|", a sign and ten digits.
inline constexpr size_t kMaxNumberField = 12;

// Writes "|" and the number in decimal at out; answers the end. Coordinates
// and pen widths (0 to 9999) make most of a picture's numbers and are
// written without the general conversion.
inline char* WriteNumber(char* out, int32_t value)
{
    *out++ = '|';
    if (value < 0 || value > 9999)
        return std::to_chars(out, out + kMaxNumberField - 1, value).ptr;
    const int digits = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    for (int k = digits - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

}  // namespace zb::graphtext
