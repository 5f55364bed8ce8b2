#pragma once
// One end of the socket between a local server and its client: whole frames
// out, whole frames in, with a time limit and without SIGPIPE. The first
// malformed or truncated frame, end of file or error closes the connection;
// every later operation fails at once.
//
// A message costs one receive when it has arrived whole: bytes are taken into
// a buffer that is kept between messages, and a wait without wake descriptor
// is the receive itself (with the socket's receive time limit).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/com/RpcMessage.h"
#include "platform/files/UniqueFd.h"

namespace zb {

class RpcConnection {
public:
    enum class Status {
        Ok,  // message received or sent
        Closed,  // the peer has gone (end of file, hang-up, error) or the connection was closed
        Malformed,  // the peer sent bytes that are not a frame; the connection is now closed
        TimedOut,  // the time limit passed; the connection stays open only when no
                   // byte of a message had arrived
        Woken,  // the wake descriptor became readable before a message began
    };

    // Asked when the time limit of a send or receive has passed: a later
    // deadline while the peer is still at work, or nothing to end the wait.
    using Extension = std::function<std::optional<std::chrono::steady_clock::time_point>()>;

    RpcConnection() = default;
    explicit RpcConnection(UniqueFd socket);

    bool IsOpen() const { return m_socket.IsValid(); }
    int Descriptor() const { return m_socket.Get(); }

    // A message too large for a frame is not sent (Malformed; the connection stays open).
    // A negative timeout waits without limit for the peer to take the bytes; a
    // frame cut by the time limit (and what `extend` adds) closes the connection.
    Status Send(const RpcMessage& message, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1),
                const Extension& extend = {});

    // Waits for one message; a negative timeout waits without limit, `extend`
    // may move a limit on. The wake descriptor (or -1) interrupts the wait
    // only between messages.
    Status Receive(RpcMessage& message, std::chrono::milliseconds timeout, int wakeFd = -1,
                   const Extension& extend = {});

    void Close();

private:
    enum class WaitResult { Readable, Writable, TimedOut, Woken, Failed };
    class WaitEnd;
    WaitResult WaitReadable(WaitEnd& end, int wakeFd);
    WaitResult WaitWritable(WaitEnd& end);
    // Receives at least one byte more of the `missing` ones into the buffer.
    Status Fill(size_t missing, WaitEnd& end, int wakeFd);
    // A receive that waits at most until the end; false when the socket's
    // time limit cannot be set or the end has come.
    bool SetReceiveLimit(WaitEnd& end);
    size_t Held() const { return m_inboxEnd - m_inboxStart; }

    UniqueFd m_socket;
    std::vector<uint8_t> m_inbox;  // received bytes from m_inboxStart to m_inboxEnd
    size_t m_inboxStart = 0;
    size_t m_inboxEnd = 0;
    std::vector<uint8_t> m_outbox;
    // The socket's receive time limit as last set; negative: none set yet.
    std::chrono::microseconds m_receiveLimit{-1};
};

}  // namespace zb
