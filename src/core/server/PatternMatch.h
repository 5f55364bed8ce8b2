#pragma once
// The wildcard comparison of the device filter: model patterns against device
// names, size patterns against pipe sizes and material entries against
// material names.
#include <string_view>

namespace zb {

// Compares only the common length of both texts: "?" on either side matches
// one character, "*" on either side matches the rest, and when either text
// ends the comparison matches (so an empty pattern matches every text).
bool MatchesPattern(std::string_view pattern, std::string_view text);

}  // namespace zb
