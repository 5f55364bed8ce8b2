#pragma once
// One end of the socket between a local server and its client: whole frames
// out, whole frames in, with a time limit and without SIGPIPE. The first
// malformed or truncated frame, end of file or error closes the connection;
// every later operation fails at once.
#include <chrono>

#include "platform/com/RpcMessage.h"
#include "platform/com/UniqueFd.h"

namespace zb {

class RpcConnection {
public:
    enum class Status {
        Ok,         // message received or sent
        Closed,     // the peer has gone (end of file, hang-up, error) or the connection was closed
        Malformed,  // the peer sent bytes that are not a frame; the connection is now closed
        TimedOut,   // the time limit passed; the connection stays open only when no
                    // byte of a message had arrived
        Woken,      // the wake descriptor became readable before a message began
    };

    RpcConnection() = default;
    explicit RpcConnection(UniqueFd socket);

    bool IsOpen() const { return m_socket.IsValid(); }
    int Descriptor() const { return m_socket.Get(); }

    // A message too large for a frame is not sent (Malformed; the connection stays open).
    // A negative timeout waits without limit for the peer to take the bytes; a
    // frame cut by the time limit closes the connection.
    Status Send(const RpcMessage& message, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

    // Waits for one message; a negative timeout waits without limit. The wake
    // descriptor (or -1) interrupts the wait only between messages.
    Status Receive(RpcMessage& message, std::chrono::milliseconds timeout, int wakeFd = -1);

    void Close();

private:
    enum class WaitResult { Readable, Writable, TimedOut, Woken, Failed };
    WaitResult WaitReadable(std::chrono::steady_clock::time_point deadline, bool unlimited, int wakeFd);
    WaitResult WaitWritable(std::chrono::steady_clock::time_point deadline, bool unlimited);
    // done (optional) receives the number of bytes read, also on failure.
    Status ReadExactly(uint8_t* data, size_t size, std::chrono::steady_clock::time_point deadline,
                       bool unlimited, int wakeFd, size_t* done = nullptr);

    UniqueFd m_socket;
};

}  // namespace zb
