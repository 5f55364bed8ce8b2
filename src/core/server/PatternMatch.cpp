/*
 * Compares character by character up to the shorter length, and the first wildcard or difference
 * decides the answer.
 */
#include "core/server/PatternMatch.h"

#include <algorithm>

namespace zb {

bool MatchesPattern(std::string_view pattern, std::string_view text)
{
    const size_t common = std::min(pattern.size(), text.size());
    for (size_t k = 0; k < common; ++k) {
        const char p = pattern[k];
        const char s = text[k];
        if (p == '?' || s == '?')
            continue;
        if (p == '*' || s == '*')
            return true;
        if (p != s)
            return false;
    }
    // Reached when the shorter text runs out, so "ab" against "abc" matches.
    return true;
}

}  // namespace zb
