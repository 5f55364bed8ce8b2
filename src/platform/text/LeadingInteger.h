#pragma once
// The decimal integer at the start of a text, read as C's atoi reads it:
// leading white space, an optional sign, then digits up to the first other
// character; no digits give 0. A value beyond the int32 range is held at the
// range's end instead of overflowing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zb {

// The white space a reader skips before the number: each format keeps its own.
enum class LeadingSpace {
    C,  // blank, \t, \n, \v, \f, \r: atoi and strtol
    BlanksTabsReturns,  // blank, \t, \r: a profile value skips no \v, \f (nor \n, which ends its line)
    BlanksTabs,  // blank, \t: the fields of a font metrics line
};

struct LeadingIntegerRead {
    std::int32_t value = 0;
    bool clamped = false;  // the number lay beyond the int32 range
    std::size_t end = 0;  // the offset just behind the digits (behind the space and sign without digits)
};

LeadingIntegerRead ReadLeadingInteger(std::string_view text, LeadingSpace space = LeadingSpace::C);

inline std::int32_t ParseLeadingInteger(std::string_view text, LeadingSpace space = LeadingSpace::C)
{
    return ReadLeadingInteger(text, space).value;
}

// A null text (an absent attribute) gives 0.
inline std::int32_t ParseLeadingInteger(const char* text, LeadingSpace space = LeadingSpace::C)
{
    return text ? ParseLeadingInteger(std::string_view(text), space) : 0;
}

}  // namespace zb
