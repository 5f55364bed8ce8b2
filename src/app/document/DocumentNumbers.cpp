#include "app/document/DocumentNumbers.h"

#include "common/numbertext/FixedFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* SkipSpace(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return p;
}

// from_chars leaves the value alone when it is out of range: tell a number too
// close to zero (a negative exponent, or no exponent and no nonzero digit
// before the point) from one too large.
bool IsTooSmall(const char* begin, const char* end)
{
    for (const char* q = begin; q < end; ++q) {
        if (*q == 'e' || *q == 'E' || *q == 'p' || *q == 'P')
            return q + 1 < end && q[1] == '-';
    }
    for (const char* q = begin; q < end && *q != '.'; ++q) {
        if (*q != '0')
            return false;
    }
    return true;
}

}  // namespace

std::string FormatDocumentDouble(double value)
{
    return zb::FormatFixed(value, 6);
}

std::string FormatDocumentInt(std::int32_t value)
{
    return std::to_string(value);
}

double ParseDocumentDouble(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    const char* end = p + std::strlen(p);
    std::chars_format format = std::chars_format::general;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        format = std::chars_format::hex;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(p, end, value, format);
    if (error == std::errc::result_out_of_range) {
        value = IsTooSmall(p, stop) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t ParseDocumentInt(const char* text)
{
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min(kLimit, value * 10 + (*p - '0'));
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}
