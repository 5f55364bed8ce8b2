#include "app/document/DocumentNumbers.h"

#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"
#include "platform/text/LeadingInteger.h"

#include <charconv>
#include <cmath>

std::string FormatDocumentDouble(double value)
{
    return zb::FormatFixed(value, 6);
}

std::string FormatExactDocumentDouble(double value)
{
    const std::string text = FormatDocumentDouble(value);
    if (!std::isfinite(value) || ParseDocumentDouble(text.c_str()) == value)
        return text;
    // Room for the longest fixed form of a double: 309 digits before the
    // point, or 1074 after it for the smallest subnormal.
    char buffer[1100];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : text;
}

std::string FormatInternalDocumentDouble(double value)
{
    const std::string text = FormatDocumentDouble(value);
    if (std::isfinite(value) && IsSameToShownDigits(ParseDocumentDouble(text.c_str()), value))
        return text;
    return FormatExactDocumentDouble(value);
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
    return zb::ParseLeadingInteger(text);
}
