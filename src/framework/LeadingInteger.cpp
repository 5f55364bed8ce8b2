/*
 * Converts text the way atoi does, without overflow: it adds up digits in 64 bits and clamps to
 * the int range at the end.
 */
#include "framework/LeadingInteger.h"

#include <climits>
#include <cstdint>

namespace zb {

int ParseLeadingInteger(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Once the value passes INT_MAX + 1, the remaining digits are read but not added, so it
        // never exceeds 21474836489. Allowing INT_MAX + 1 lets "-2147483648" negate to exactly
        // INT_MIN.
        if (value <= int64_t{INT_MAX} + 1)
            value = value * 10 + (*text - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace zb
