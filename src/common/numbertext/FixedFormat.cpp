#include "common/numbertext/FixedFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zb {

std::string FormatFixed(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // Sign, up to 309 integer digits of the largest double, point, decimals:
    // the usual short text is made on the stack.
    char local[400];
    const std::size_t room = static_cast<std::size_t>(decimals) + 320;
    std::string large(room > sizeof local ? room : 0, '\0');
    char* const begin = large.empty() ? local : large.data();
    const auto result = std::to_chars(begin, begin + room, value, std::chars_format::fixed, decimals);
    return std::string(begin, result.ptr);
}

void ApplyDecimalSeparator(std::string& text, char separator)
{
    std::replace(text.begin(), text.end(), '.', separator);
}

}  // namespace zb
