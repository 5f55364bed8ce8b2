/*
 * Skips the white space of one LeadingSpace set and at most one sign, gathers digits in 64 bits,
 * then holds the result to the int32 range and reports whether it was clamped and where the digits
 * ended.
 */
#include "platform/text/LeadingInteger.h"

#include <algorithm>

namespace zb {

namespace {

bool IsLeadingSpace(char c, LeadingSpace space)
{
    switch (space) {
    case LeadingSpace::C: return c == ' ' || (c >= '\t' && c <= '\r');
    case LeadingSpace::BlanksTabsReturns: return c == ' ' || c == '\t' || c == '\r';
    case LeadingSpace::BlanksTabs: return c == ' ' || c == '\t';
    }
    return false;
}

}  // namespace

LeadingIntegerRead ReadLeadingInteger(std::string_view text, LeadingSpace space)
{
    std::size_t i = 0;
    while (i < text.size() && IsLeadingSpace(text[i], space))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Past the limit further digits only move on: the value is clamped anyway.
    constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the magnitude passes 2^31 it stops growing, so it stays below about 2.2e10 and
        // never overflows 64 bits.
        if (magnitude <= kLimit)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    LeadingIntegerRead read;
    read.value = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    // "2147483648" gives 2147483647 with clamped set; "-2147483648" fits exactly and is not
    // clamped.
    read.clamped = read.value != value;
    read.end = i;
    return read;
}

}  // namespace zb
