/*
 * Flattens batched calls into one list of values and parses such a list back. Parsing checks each
 * call's two VT_I4 header values and its argument count before it takes the arguments.
 */
#include "core/contract/CallBatch.h"

#include "platform/com/RpcMessage.h"

namespace zb {

std::vector<Variant> EncodeCallBatch(const std::vector<BatchedCall>& calls)
{
    std::vector<Variant> in;
    for (const BatchedCall& call : calls) {
        in.push_back(Variant::I4(call.dispid));
        in.push_back(Variant::I4(static_cast<int32_t>(call.arguments.size())));
        in.insert(in.end(), call.arguments.begin(), call.arguments.end());
    }
    return in;
}

std::optional<std::vector<BatchedCall>> DecodeCallBatch(const std::vector<Variant>& in)
{
    std::vector<BatchedCall> calls;
    for (size_t next = 0; next < in.size();) {
        // The values [I4 7, I4 2, a, b] give one call with dispid 7 and arguments a and b, and
        // move next to 4. A count of 0, or one larger than the values left, refuses the whole
        // batch.
        if (in.size() - next < 2 || in[next].Type() != VT_I4 || in[next + 1].Type() != VT_I4)
            return std::nullopt;
        const int32_t count = in[next + 1].GetI4();
        if (count < 1 || static_cast<size_t>(count) > in.size() - next - 2)
            return std::nullopt;
        const auto first = in.begin() + static_cast<std::ptrdiff_t>(next + 2);
        calls.push_back({in[next].GetI4(), std::vector<Variant>(first, first + count)});
        next += 2 + static_cast<size_t>(count);
    }
    if (calls.empty())
        return std::nullopt;
    return calls;
}

size_t BatchedCallSize(const BatchedCall& call)
{
    size_t size = 2 * RpcValueSize(Variant::I4(0));  // its dispatch id and its count
    for (const Variant& argument : call.arguments)
        size += RpcValueSize(argument);
    return size;
}

}  // namespace zb
