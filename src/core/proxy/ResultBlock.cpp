/*
 * Finds a result name's place in the block order, and estimates the bytes one answered value takes
 * in a block reply.
 */
#include "core/proxy/ResultBlock.h"

namespace zb {

std::optional<size_t> ResultBlockNameIndex(std::string_view name)
{
    for (size_t k = 0; k < kResultBlockNames.size(); ++k) {
        if (kResultBlockNames[k] == name)
            return k;
    }
    return std::nullopt;
}

size_t ResultBlockValueSize(const Variant& value)
{
    constexpr size_t kFixed = 16;  // type, length and HRESULT
    // A byte array adds its size to the fixed part, e.g. 100 bytes give 116; a string adds its
    // length; any other type counts only 16.
    if (const std::vector<uint8_t>* bytes = value.GetBytes())
        return kFixed + bytes->size();
    if (value.Type() == VT_BSTR)
        return kFixed + value.GetBstr().size();
    return kFixed;
}

}  // namespace zb
