#pragma once
// The field rules of the graph picture's text form.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zb::graphtext {

// Everything before the first separator, removed from rest together with the
// separator; the whole of rest when there is none; empty for an empty rest.
std::string_view TakeField(std::string_view& rest, char separator);

// Without blanks, line ends, tabs, backspaces and "|" at both ends.
std::string_view TrimRecord(std::string_view record);

// What TrimRecord leaves of a text record's text: its end trimmed alike.
std::string_view TrimTextEnd(std::string_view text);

// atoi's reading (leading white space, a sign, digits up to the first other
// character; 0 when there are none), held to the int32 range instead of overflowing.
inline int32_t ParseInt32(std::string_view field)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min(kLimit, magnitude * 10 + (*p - '0'));
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}

// Takes values.size() fields with "|" and reads them; false when the fields
// run out first. Fields are short: a plain scan beats a search call here.
template <size_t N>
bool TakeNumbers(std::string_view& rest, std::array<int32_t, N>& values)
{
    for (int32_t& value : values) {
        if (rest.empty())
            return false;
        size_t end = 0;
        while (end < rest.size() && rest[end] != '|')
            ++end;
        value = ParseInt32(rest.substr(0, end));
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return true;
}

// Appends "|" and the number in decimal.
void AppendNumber(std::string& text, int32_t value);

}  // namespace zb::graphtext
