/*
 * Lower-cases and upper-cases strings byte by byte with the single-character helpers, and compares
 * names ignoring ASCII case. Bytes outside A-Z and a-z pass through unchanged.
 */
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace zb {

std::string AsciiToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiToLower(c);
    return lower;
}

std::string AsciiToUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = AsciiToUpper(c);
    return upper;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiToLower(x) == AsciiToLower(y); });
}

bool StartsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix)
{
    // The size check comes first, so substr never runs past the end.
    return text.size() >= prefix.size() && EqualsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace zb
