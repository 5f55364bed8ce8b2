#pragma once
// Between the core's proxy and stub only: calls that the proxy held back (the
// inputs of a run, which the core is sure to take) travel with the next call
// that needs its answer, in one message. In: for each call, in order, its
// dispatch id (VT_I4), the number of its arguments (VT_I4) and the arguments,
// the VARIANT last. The stub checks every call before it makes any, makes
// them in order and answers the HRESULT (VT_I4) of each and, after the last
// one's, its VARIANT. When the last call is a CalculateRaw that succeeded, the
// block of the results from the first one on follows (ResultBlock.h) as far
// as the reply has room for it: a run and its first results take one round
// trip, and the reply never outgrows a message.
//
// The stub also serves the form that clients before this one send, whose
// reply answers every call's VARIANT after its HRESULT.
#include "platform/com/Variant.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zb {

inline constexpr int32_t DISPID_CallBatch = 0x4003;
inline constexpr int32_t DISPID_EchoingCallBatch = 0x4002;

// A batch holds at most this many calls and bytes of them, so that it fits a
// message and the server makes its calls well within a call's time limit.
inline constexpr size_t kMaxBatchCalls = 256;
inline constexpr size_t kMaxBatchBytes = 4u * 1024 * 1024;

struct BatchedCall {
    int32_t dispid = 0;
    std::vector<Variant> arguments;  // the VARIANT last
};

std::vector<Variant> EncodeCallBatch(const std::vector<BatchedCall>& calls);

// The calls of a batch; nothing when the values do not have the batch's form
// or hold no call.
std::optional<std::vector<BatchedCall>> DecodeCallBatch(const std::vector<Variant>& in);

// Bytes the call takes in a batch.
size_t BatchedCallSize(const BatchedCall& call);

}  // namespace zb
