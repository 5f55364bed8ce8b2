#include "platform/com/RpcConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace zb {

namespace {

// Large payloads are read in steps, so that a peer announcing a big frame
// and sending little makes us hold little.
constexpr size_t kReadStep = 1024 * 1024;

}  // namespace

RpcConnection::RpcConnection(UniqueFd socket) : m_socket(std::move(socket)) {}

void RpcConnection::Close()
{
    m_socket.Reset();
}

RpcConnection::Status RpcConnection::Send(const RpcMessage& message, std::chrono::milliseconds timeout)
{
    if (!IsOpen())
        return Status::Closed;
    const auto frame = EncodeRpcFrame(message);
    if (!frame)
        return Status::Malformed;
    const bool unlimited = timeout.count() < 0;
    const auto deadline = std::chrono::steady_clock::now() + (unlimited ? std::chrono::milliseconds(0) : timeout);
    size_t sent = 0;
    while (sent < frame->size()) {
        const ssize_t count =
            ::send(m_socket.Get(), frame->data() + sent, frame->size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            Close();
            return Status::Closed;
        }
        // A peer that stops reading must not hold us beyond the time limit.
        switch (WaitWritable(deadline, unlimited)) {
        case WaitResult::Writable:
            break;
        case WaitResult::TimedOut:
            Close();  // part of a frame may be out: the stream cannot be resynchronised
            return Status::TimedOut;
        case WaitResult::Readable:
        case WaitResult::Woken:
        case WaitResult::Failed:
            Close();
            return Status::Closed;
        }
    }
    return Status::Ok;
}

RpcConnection::WaitResult RpcConnection::WaitWritable(std::chrono::steady_clock::time_point deadline,
                                                      bool unlimited)
{
    for (;;) {
        int timeoutMs = -1;
        if (!unlimited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return WaitResult::TimedOut;
            timeoutMs = static_cast<int>(std::min<long long>(left.count() + 1, 60'000));
        }
        pollfd fd = {m_socket.Get(), POLLOUT, 0};
        const int count = ::poll(&fd, 1, timeoutMs);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return WaitResult::Failed;
        if (fd.revents != 0)
            return WaitResult::Writable;  // or an error, which the next send reports
    }
}

RpcConnection::WaitResult RpcConnection::WaitReadable(std::chrono::steady_clock::time_point deadline,
                                                      bool unlimited, int wakeFd)
{
    for (;;) {
        int timeoutMs = -1;
        if (!unlimited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return WaitResult::TimedOut;
            timeoutMs = static_cast<int>(std::min<long long>(left.count() + 1, 60'000));
        }
        std::array<pollfd, 2> fds = {pollfd{m_socket.Get(), POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
        const int count = ::poll(fds.data(), wakeFd >= 0 ? 2 : 1, timeoutMs);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return WaitResult::Failed;
        // Data first: a reply that arrived just before the hang-up is still read.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            return WaitResult::Readable;
        if (wakeFd >= 0 && (fds[1].revents & POLLIN))
            return WaitResult::Woken;
    }
}

// Reads what has arrived before waiting, so a reply that is already there
// costs one call. The wake descriptor counts only before the first byte.
RpcConnection::Status RpcConnection::ReadExactly(uint8_t* data, size_t size,
                                                 std::chrono::steady_clock::time_point deadline,
                                                 bool unlimited, int wakeFd, size_t* doneOut)
{
    size_t local = 0;
    size_t& done = doneOut ? *doneOut : local;
    done = 0;
    while (done < size) {
        const ssize_t count = ::recv(m_socket.Get(), data + done, size - done, MSG_DONTWAIT);
        if (count > 0) {
            done += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            Close();
            return Status::Closed;
        }
        switch (WaitReadable(deadline, unlimited, done == 0 ? wakeFd : -1)) {
        case WaitResult::TimedOut:
            return Status::TimedOut;
        case WaitResult::Woken:
            return Status::Woken;
        case WaitResult::Failed:
        case WaitResult::Writable:
            Close();
            return Status::Closed;
        case WaitResult::Readable:
            break;
        }
    }
    return Status::Ok;
}

RpcConnection::Status RpcConnection::Receive(RpcMessage& message, std::chrono::milliseconds timeout, int wakeFd)
{
    if (!IsOpen())
        return Status::Closed;
    const bool unlimited = timeout.count() < 0;
    const auto deadline = std::chrono::steady_clock::now() + (unlimited ? std::chrono::milliseconds(0) : timeout);

    std::array<uint8_t, kRpcFrameHeaderSize> header{};
    size_t headerRead = 0;
    if (const Status status = ReadExactly(header.data(), header.size(), deadline, unlimited, wakeFd, &headerRead);
        status != Status::Ok) {
        if (status == Status::TimedOut && headerRead > 0)
            Close();  // a frame cut in the middle: the stream cannot be resynchronised
        return status;
    }
    const auto size = DecodeRpcFrameHeader(header);
    if (!size) {
        Close();
        return Status::Malformed;
    }
    std::vector<uint8_t> payload;
    while (payload.size() < *size) {
        const size_t offset = payload.size();
        payload.resize(offset + std::min<size_t>(kReadStep, *size - offset));
        const Status status = ReadExactly(payload.data() + offset, payload.size() - offset, deadline, unlimited, -1);
        if (status != Status::Ok) {
            if (status == Status::TimedOut)
                Close();
            return status;
        }
    }
    if (!DecodeRpcPayload(payload, message)) {
        Close();
        return Status::Malformed;
    }
    return Status::Ok;
}

}  // namespace zb
