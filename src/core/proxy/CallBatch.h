#pragma once
// Between the core's proxy and stub only: calls that the proxy held back (the
// inputs of a run, which the core is sure to take) travel with the next call
// that needs its answer, in one message. In: for each call, in order, its
// dispatch id (VT_I4), the number of its arguments (VT_I4) and the arguments,
// the VARIANT last. The stub checks every call before it makes any, makes
// them in order and answers, for each, its HRESULT (VT_I4) and its VARIANT.
// When the last call is a CalculateRaw that succeeded, the block of the
// results from the first one on follows (ResultBlock.h): a run and its first
// results take one round trip.
#include "platform/com/Variant.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zb {

inline constexpr int32_t DISPID_CallBatch = 0x4002;

struct BatchedCall {
    int32_t dispid = 0;
    std::vector<Variant> arguments;  // the VARIANT last
};

std::vector<Variant> EncodeCallBatch(const std::vector<BatchedCall>& calls);

// The calls of a batch; nothing when the values do not have the batch's form
// or hold no call.
std::optional<std::vector<BatchedCall>> DecodeCallBatch(const std::vector<Variant>& in);

}  // namespace zb
