#pragma once
// Between the core's proxy and stub only: the variables the main program reads
// of every result travel for many results in one call instead of one call
// each. The reply holds, for each result from the first one asked for and for
// each name of kResultBlockNames in order, the HRESULT (VT_I4) and the value
// that GetResultVariable answered. The stub stops after the result that brings
// the reply past kResultBlockBudget bytes, or before one that would not fit the
// message: a block holds a usual run's results whole; a larger run's blocks
// let the proxy ask for the next one while it hands out the last.
#include "core/contract/CoreResultNames.h"
#include "platform/com/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zb {

// In: the first result index (VT_I4) and the number of results (VT_I4).
inline constexpr int32_t DISPID_GetResultBlock = 0x4001;

inline constexpr const auto& kResultBlockNames = kCoreResultNames;

inline constexpr size_t kResultBlockBudget = 1024u * 1024;

// The position of the name in kResultBlockNames; nothing for another name.
std::optional<size_t> ResultBlockNameIndex(std::string_view name);

}  // namespace zb
