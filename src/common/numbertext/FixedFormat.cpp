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

    // Sign, up to 309 integer digits of the largest double, point, decimals.
    std::string text(static_cast<std::size_t>(decimals) + 320, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

void ApplyDecimalSeparator(std::string& text, char separator)
{
    std::replace(text.begin(), text.end(), '.', separator);
}

}  // namespace zb
