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

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiToLower(x) == AsciiToLower(y); });
}

}  // namespace zb
