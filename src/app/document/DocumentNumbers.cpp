#include "app/document/DocumentNumbers.h"

#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/TextToDouble.h"

#include <algorithm>
#include <limits>

namespace {

const char* SkipSpace(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return p;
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
    return text ? TextToDouble(text, '.') : 0.0;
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
