#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace zb {

// trunc(value), cut toward zero, held to the int32 range (NaN gives 0).
inline std::int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace zb
