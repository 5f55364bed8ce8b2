/*
 * Turns a size setting into a byte count: it scans the leading digits, applies the unit
 * multiplier, then clamps the result to the 32-bit range.
 */
#include "common/logging/LogFileSize.h"

#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zb {

uint32_t ParseLogFileSize(std::string_view text)
{
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    const std::string lower = AsciiToLower(text);
    uint64_t number = 0;
    for (const char c : lower) {
        if (c < '0' || c > '9')
            break;
        // Capping at kMax + 1 keeps even 2^32 times 1048576 (2^52) inside 64 bits, while still
        // clamping to kMax at the end.
        number = std::min(number * 10 + static_cast<uint64_t>(c - '0'), kMax + 1);
    }
    if (lower.find("kb") != std::string::npos)
        number *= 1024;
    else if (lower.find("mb") != std::string::npos)
        number *= 1048576;
    return static_cast<uint32_t>(std::min(number, kMax));
}

}  // namespace zb
