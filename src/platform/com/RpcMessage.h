#pragma once
// The messages between a local server and its client, and their byte form.
//
// A frame is a 32-bit little-endian payload length followed by the payload;
// the payload is one message: a kind byte and the kind's fields, little-endian,
// with nothing after them.
//
//   ClassRegistered  (server)  class id
//   CreateInstance   (client)  class id, interface id
//   Call             (client)  object id u32, dispid i32, count u32, Variants
//   Release          (client)  object id u32
//   Reply            (server)  HRESULT i32, object id u32, count u32, Variants
//
// A GUID is Data1 u32, Data2 u16, Data3 u16, Data4 8 bytes. A Variant is its
// type u16 and its value: nothing (VT_EMPTY), i16 (VT_I2, VT_BOOL), i32
// (VT_I4, VT_INT), u8 (VT_UI1), the IEEE bits u64 (VT_R8), length u32 and
// bytes (VT_BSTR), or a presence byte 0/1 and, when present, length u32 and
// bytes (VT_ARRAY|VT_UI1). Decoding is strict: an unknown kind or type, a
// length beyond the payload, a count larger than the payload can hold or
// bytes left over refuse the whole message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

namespace zb {

enum class RpcMessageKind : uint8_t {
    ClassRegistered = 1,
    CreateInstance = 2,
    Call = 3,
    Release = 4,
    Reply = 5,
};

struct RpcMessage {
    RpcMessageKind kind = RpcMessageKind::Reply;
    GUID classId{};  // ClassRegistered, CreateInstance
    GUID interfaceId{};  // CreateInstance
    uint32_t objectId = 0;  // Call, Release, Reply (of CreateInstance)
    int32_t dispid = 0;  // Call
    HRESULT result = S_OK;  // Reply
    std::vector<Variant> values;  // Call (in), Reply (out)

    friend bool operator==(const RpcMessage&, const RpcMessage&) = default;
};

constexpr size_t kRpcFrameHeaderSize = 4;
constexpr uint32_t kRpcMaxPayloadSize = 64u * 1024 * 1024;
// The most bytes the values of one reply may take (kind, HRESULT, object id
// and count take the rest).
constexpr size_t kRpcMaxReplyValuesSize = kRpcMaxPayloadSize - 13;

// Bytes a Variant takes in a message.
size_t RpcValueSize(const Variant& value);

// The whole frame (header and payload); nothing when the payload would exceed
// kRpcMaxPayloadSize.
std::optional<std::vector<uint8_t>> EncodeRpcFrame(const RpcMessage& message);
// The same into `frame`, whose memory is reused; false (and `frame` unspecified)
// when the payload would be too large.
bool EncodeRpcFrame(const RpcMessage& message, std::vector<uint8_t>& frame);

// The payload length of a frame header; nothing when it is 0 or too large.
std::optional<uint32_t> DecodeRpcFrameHeader(std::span<const uint8_t, kRpcFrameHeaderSize> header);

// One message from a payload; false (and `message` unspecified) when malformed.
bool DecodeRpcPayload(std::span<const uint8_t> payload, RpcMessage& message);

}  // namespace zb
