#include "app/document/DocumentNumbers.h"

#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/TextToDouble.h"
#include "platform/text/LeadingInteger.h"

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
    return zb::ParseLeadingInteger(text);
}
