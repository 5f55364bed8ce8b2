#include "platform/com/RpcConnection.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Status = zb::RpcConnection::Status;

zb::RpcMessage Call(int32_t dispid, std::vector<Variant> values)
{
    zb::RpcMessage message;
    message.kind = zb::RpcMessageKind::Call;
    message.objectId = 1;
    message.dispid = dispid;
    message.values = std::move(values);
    return message;
}

class RpcConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        receiver = zb::RpcConnection(zb::UniqueFd(ends[0]));
        peer = zb::UniqueFd(ends[1]);
    }

    void Write(const std::vector<uint8_t>& bytes, size_t from, size_t to)
    {
        ASSERT_EQ(::send(peer.Get(), bytes.data() + from, to - from, MSG_NOSIGNAL), static_cast<ssize_t>(to - from));
    }

    zb::RpcConnection receiver;
    zb::UniqueFd peer;
};

// Messages arrive however the stream cuts them: several in one piece, one in
// several pieces, a piece holding the end of one and the start of the next.
TEST_F(RpcConnectionTest, MessagesArriveWhateverTheStreamCutsThem)
{
    const std::vector<zb::RpcMessage> messages = {
        Call(1, {Variant::Bstr("Qmax")}),
        Call(2, {Variant::Bytes(std::vector<uint8_t>(200'000, 3))}),
        Call(3, {}),
    };
    std::vector<uint8_t> stream;
    for (const auto& message : messages) {
        const auto frame = zb::EncodeRpcFrame(message);
        ASSERT_TRUE(frame);
        stream.insert(stream.end(), frame->begin(), frame->end());
    }
    const size_t firstEnd = zb::EncodeRpcFrame(messages[0])->size();
    std::thread writer([&] {
        Write(stream, 0, firstEnd + 2);  // the first frame and a piece of the second's header
        std::this_thread::sleep_for(20ms);
        Write(stream, firstEnd + 2, firstEnd + 70'000);
        std::this_thread::sleep_for(20ms);
        Write(stream, firstEnd + 70'000, stream.size());
    });
    for (const auto& expected : messages) {
        zb::RpcMessage received;
        ASSERT_EQ(receiver.Receive(received, zb::test::kStateDeadline), Status::Ok);
        EXPECT_EQ(received, expected);
    }
    writer.join();

    zb::RpcMessage none;
    EXPECT_EQ(receiver.Receive(none, 30ms), Status::TimedOut);
    EXPECT_TRUE(receiver.IsOpen());  // nothing of a message had come
}

TEST_F(RpcConnectionTest, AFrameCutByTheTimeLimitClosesTheConnection)
{
    const auto frame = zb::EncodeRpcFrame(Call(1, {Variant::Bstr("Qmax")}));
    ASSERT_TRUE(frame);
    Write(*frame, 0, frame->size() - 1);
    zb::RpcMessage received;
    EXPECT_EQ(receiver.Receive(received, 50ms), Status::TimedOut);
    EXPECT_FALSE(receiver.IsOpen());
}

// Only the extension ends an extended wait: a later deadline that has passed
// by the time the wait looks at it (its thread was not run meanwhile) is put
// back to the extension, which then tells why the wait ends.
TEST_F(RpcConnectionTest, AnExtendedWaitEndsOnlyWhenTheExtensionSaysSo)
{
    int asked = 0;
    const zb::RpcConnection::Extension extend = [&asked]() -> std::optional<std::chrono::steady_clock::time_point> {
        if (++asked >= 3)
            return std::nullopt;  // for good, as a deadline's end is
        return std::chrono::steady_clock::now() - 1ms;
    };
    zb::RpcMessage none;
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        asked = 0;
        if (send) {
            // A full socket keeps the send waiting.
            const int size = 4096;
            ASSERT_EQ(::setsockopt(receiver.Descriptor(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size), 0);
            const std::vector<Variant> values(100'000, Variant::Bstr("Qmax"));
            EXPECT_EQ(receiver.Send(Call(1, values), 0ms, extend), Status::TimedOut);
        } else {
            EXPECT_EQ(receiver.Receive(none, 0ms, -1, extend), Status::TimedOut);
        }
        EXPECT_GE(asked, 3);
    }
}

}  // namespace
