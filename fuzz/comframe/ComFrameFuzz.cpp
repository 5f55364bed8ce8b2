// Feeds arbitrary bytes to the local-server frame decoder: once as a stream
// of frames (header, payload) and once as a bare payload. Whatever decodes
// must encode back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/com/RpcMessage.h"

namespace {

void CheckRoundTrip(const zb::RpcMessage& message, std::span<const uint8_t> payload)
{
    const auto frame = zb::EncodeRpcFrame(message);
    if (!frame || frame->size() != payload.size() + zb::kRpcFrameHeaderSize ||
        !std::equal(payload.begin(), payload.end(), frame->begin() + zb::kRpcFrameHeaderSize))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    zb::RpcMessage message;
    if (zb::DecodeRpcPayload(input, message))
        CheckRoundTrip(message, input);

    std::span<const uint8_t> stream = input;
    while (stream.size() >= zb::kRpcFrameHeaderSize) {
        const auto length = zb::DecodeRpcFrameHeader(stream.first<zb::kRpcFrameHeaderSize>());
        stream = stream.subspan(zb::kRpcFrameHeaderSize);
        if (!length || *length > stream.size())
            break;
        const auto payload = stream.first(*length);
        if (!zb::DecodeRpcPayload(payload, message))
            break;
        CheckRoundTrip(message, payload);
        stream = stream.subspan(*length);
    }
    return 0;
}
