/*
 * Finds a result name's position in the block's name order by a linear search over
 * kResultBlockNames.
 */
#include "core/contract/ResultBlock.h"

namespace zb {

std::optional<size_t> ResultBlockNameIndex(std::string_view name)
{
    for (size_t k = 0; k < kResultBlockNames.size(); ++k) {
        if (kResultBlockNames[k] == name)
            return k;
    }
    return std::nullopt;
}

}  // namespace zb
