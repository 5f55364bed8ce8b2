/*
 * Tests the RPC message codec end to end: messages are encoded into frames with EncodeRpcFrame,
 * and the 4-byte header and the payload after it are decoded apart with DecodeRpcFrameHeader and
 * DecodeRpcPayload. The tests pin down several things: that every message kind round-trips, the
 * exact little-endian byte layout, that truncated or malformed payloads are refused, the frame
 * length bounds, how much memory decoded values may take, and that the fuzz seed corpus still
 * decodes.
 */
#include "platform/com/RpcMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/FileContents.h"
#include "support/TestEnvironment.h"

namespace {

using zb::RpcMessage;
using zb::RpcMessageKind;

// The bytes of kClass run 01 to 10 in order, so the byte-form test can show where each field of a
// GUID lands in the encoding.
constexpr GUID kClass = zb::MakeGuid("{01020304-0506-0708-090A-0B0C0D0E0F10}");
constexpr GUID kInterface = zb::MakeGuid("{B6190B9A-82A8-42C3-A142-ACCB5EBBA8D3}");

RpcMessage Message(RpcMessageKind kind)
{
    RpcMessage message;
    message.kind = kind;
    return message;
}

// Returns the frame without its header. If encoding fails, the test is marked failed and an empty
// vector is returned, which no later comparison accepts.
std::vector<uint8_t> PayloadOf(const RpcMessage& message)
{
    const auto frame = zb::EncodeRpcFrame(message);
    EXPECT_TRUE(frame);
    return frame ? std::vector<uint8_t>(frame->begin() + zb::kRpcFrameHeaderSize, frame->end())
                 : std::vector<uint8_t>();
}

TEST(RpcMessage, EveryKindSurvivesTheRoundTrip)
{
    RpcMessage registered = Message(RpcMessageKind::ClassRegistered);
    registered.classId = kClass;
    RpcMessage create = Message(RpcMessageKind::CreateInstance);
    create.classId = kClass;
    create.interfaceId = kInterface;
    RpcMessage call = Message(RpcMessageKind::Call);
    call.objectId = 0xFFFFFFFF;
    call.dispid = -7;
    call.values = {
        Variant(),           Variant::Bstr("rho"), Variant::R8(0.8), Variant::Bytes({1, 2}), Variant::NullBytes(),
        Variant::Bool(true), Variant::I2(-2),      Variant::UI1(9)};
    RpcMessage release = Message(RpcMessageKind::Release);
    release.objectId = 3;
    RpcMessage reply = Message(RpcMessageKind::Reply);
    reply.result = E_INVALIDARG;
    reply.objectId = 3;
    reply.values = {Variant::Int(-1), Variant::I4(5)};

    // For each kind, the header must give the payload length, which is the frame size minus 4.
    // Decoding must then rebuild an equal message, including edge values such as objectId
    // 0xFFFFFFFF and a negative dispid.
    for (const RpcMessage& message : {registered, create, call, release, reply}) {
        const auto frame = zb::EncodeRpcFrame(message);
        ASSERT_TRUE(frame);
        const auto size = zb::DecodeRpcFrameHeader(std::span<const uint8_t, 4>(frame->data(), 4));
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, frame->size() - 4);
        RpcMessage decoded;
        ASSERT_TRUE(zb::DecodeRpcPayload(std::span(*frame).subspan(4), decoded));
        EXPECT_EQ(decoded, message) << static_cast<int>(message.kind);
    }
}

TEST(RpcMessage, ByteFormIsLittleEndianAndFixed)
{
    RpcMessage call = Message(RpcMessageKind::Call);
    call.objectId = 0x01020304;
    call.dispid = 2;
    call.values = {Variant::I2(-2), Variant::Bstr("ab"), Variant::R8(1.0)};
    const std::vector<uint8_t> expected = {
        3,  // kind
        0x04, 0x03, 0x02, 0x01,  // object id
        2,    0,    0,    0,  // dispid
        3,    0,    0,    0,  // count
        2,    0,    0xFE, 0xFF,  // VT_I2 -2
        8,    0,    2,    0,    0, 0, 'a', 'b',  // VT_BSTR "ab"
        5,    0,    0,    0,    0, 0, 0,   0,   0xF0, 0x3F,  // VT_R8 1.0
    };
    EXPECT_EQ(PayloadOf(call), expected);

    RpcMessage registered = Message(RpcMessageKind::ClassRegistered);
    registered.classId = kClass;
    // The kind byte 1 is followed by the GUID with its first three fields little-endian (04 03 02
    // 01, 06 05, 08 07) and its last eight bytes in their written order.
    EXPECT_EQ(PayloadOf(registered), (std::vector<uint8_t>{1, 4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(RpcMessage, MalformedPayloadsAreRefused)
{
    RpcMessage call = Message(RpcMessageKind::Call);
    call.values = {Variant::Bstr("abc"), Variant::Bytes({1, 2, 3})};
    const std::vector<uint8_t> good = PayloadOf(call);
    RpcMessage decoded;
    ASSERT_TRUE(zb::DecodeRpcPayload(good, decoded));

    // Every cut of a valid payload is refused.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(zb::DecodeRpcPayload(std::span(good).first(size), decoded)) << "cut at " << size;

    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    };
    // Call payloads here start with kind 3, then a 4-byte object id, dispid and value count, as in
    // the byte-form test, before the value under test.
    const Case cases[] = {
        {"unknown kind", {0}},
        {"kind beyond the last", {6, 0, 0, 0, 0}},
        {"trailing byte", {4, 1, 0, 0, 0, 0}},
        {"count larger than the bytes", {3, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"huge count", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsupported variant type", {3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
        {"array of another element type", {3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0x20, 0}},
        {"boolean neither -1 nor 0", {3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 11, 0, 1, 0}},
        {"array presence flag 2", {3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 17, 0x20, 2}},
        {"string length past the end", {3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(zb::DecodeRpcPayload(c.payload, decoded)) << c.name;
}

TEST(RpcMessage, FrameLengthsAreLimited)
{
    struct Case {
        std::array<uint8_t, 4> header;
        std::optional<uint32_t> expected;
    };
    // The header is a little-endian length. Zero is refused, and 00 00 00 04 gives 0x04000000,
    // which is 64 MiB, the largest accepted length; one byte more (01 00 00 04) is refused.
    const Case cases[] = {
        {{0, 0, 0, 0}, std::nullopt},
        {{1, 0, 0, 0}, 1},
        {{0, 0, 0, 4}, 64u * 1024 * 1024},
        {{1, 0, 0, 4}, std::nullopt},
        {{0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::DecodeRpcFrameHeader(c.header), c.expected);

    // A byte array alone as large as kRpcMaxPayloadSize makes the payload exceed the limit once
    // kind, count and type bytes are added, so encoding must fail.
    RpcMessage huge = Message(RpcMessageKind::Reply);
    huge.values = {Variant::Bytes(std::vector<uint8_t>(zb::kRpcMaxPayloadSize))};
    EXPECT_FALSE(zb::EncodeRpcFrame(huge));
}

// The values decoded from a message take at most 8 times its bytes, however
// small they are (an empty value is 2 bytes of it): a reply of 64 MiB never
// makes the program hold gigabytes.
TEST(RpcMessage, DecodedValuesTakeASmallMultipleOfTheMessage)
{
    constexpr size_t kMultiple = 8;
    constexpr size_t kCount = 100'000;
    const Variant smallest[] = {Variant(),       Variant::UI1(7),     Variant::NullBytes(),
                                Variant::I2(-1), Variant::Bool(true), Variant::I4(1),
                                Variant::Int(2), Variant::Bstr(""),   Variant::R8(0.5)};
    for (const Variant& value : smallest) {
        RpcMessage reply = Message(RpcMessageKind::Reply);
        reply.values.assign(kCount, value);
        const std::vector<uint8_t> payload = PayloadOf(reply);
        RpcMessage decoded;
        ASSERT_TRUE(zb::DecodeRpcPayload(payload, decoded)) << value.Type();
        ASSERT_EQ(decoded.values.size(), kCount);
        EXPECT_EQ(decoded.values.back(), value);
        // The check uses capacity rather than size, so over-reserving the vector during decoding
        // would also break the bound.
        EXPECT_LE(decoded.values.capacity() * sizeof(Variant), kMultiple * payload.size()) << value.Type();
    }
}

// The fuzz target's seed corpus must stay valid frames of the current form.
TEST(RpcMessage, SeedCorpusHoldsValidFrames)
{
    const auto corpus = zb::test::SourceDir() / "fuzz" / "comframe" / "corpus";
    int valid = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // rfind with position 0 tests only for the "valid-" prefix; other corpus files are
        // skipped.
        if (entry.path().filename().string().rfind("valid-", 0) != 0)
            continue;
        const std::vector<uint8_t> bytes = zb::test::ReadWholeFileBytes(entry.path());
        ASSERT_GE(bytes.size(), 5u) << entry.path();
        const auto size = zb::DecodeRpcFrameHeader(std::span<const uint8_t, 4>(bytes.data(), 4));
        ASSERT_TRUE(size) << entry.path();
        EXPECT_EQ(*size, bytes.size() - 4) << entry.path();
        RpcMessage message;
        ASSERT_TRUE(zb::DecodeRpcPayload(std::span(bytes).subspan(4), message)) << entry.path();
        // Re-encoding must reproduce the file byte for byte, so each seed uses the one form that
        // the encoder writes.
        EXPECT_EQ(zb::EncodeRpcFrame(message), bytes) << entry.path();
        ++valid;
    }
    // An empty or wrongly named corpus fails here rather than passing with nothing checked.
    EXPECT_GT(valid, 0);
}

}  // namespace
