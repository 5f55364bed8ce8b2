#pragma once
// The field rules of the graph picture's text form.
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
int32_t ParseInt32(std::string_view field);

// Takes values.size() fields with "|" and reads them; false when the fields
// run out first.
template <size_t N>
bool TakeNumbers(std::string_view& rest, std::array<int32_t, N>& values)
{
    for (int32_t& value : values) {
        if (rest.empty())
            return false;
        value = ParseInt32(TakeField(rest, '|'));
    }
    return true;
}

// Appends "|" and the number in decimal.
void AppendNumber(std::string& text, int32_t value);

}  // namespace zb::graphtext
