#include "platform/com/RpcConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace zb {

namespace {

// Large payloads are read in steps, so that a peer announcing a big frame
// and sending little makes us hold little.
constexpr size_t kReadStep = 1024 * 1024;
// A small message is taken whole by one receive.
constexpr size_t kReceiveRoom = 64 * 1024;
// Buffers larger than this are given back once their message is done.
constexpr size_t kKeptBuffer = 16 * kReadStep;

}  // namespace

// Where a wait ends: never (a negative timeout), at a deadline, or at the
// later ones that the extension answers once it has passed.
class RpcConnection::WaitEnd {
public:
    WaitEnd(std::chrono::milliseconds timeout, const Extension& extend)
        : m_unlimited(timeout.count() < 0), m_deadline(std::chrono::steady_clock::now() + timeout), m_extend(extend)
    { }

    bool Unlimited() const { return m_unlimited; }

    // The wait of one poll in milliseconds: -1 without limit, else at least
    // the time left and at most a minute; nothing once the wait is over.
    std::optional<int> PollTimeout()
    {
        if (m_unlimited)
            return -1;
        const auto left = Left();
        if (left.count() <= 0)
            return std::nullopt;
        return static_cast<int>(
            std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60'000));
    }

    // The time left once the extension had its say on a passed deadline;
    // none left (zero or less): the wait is over. A later deadline that has
    // passed too by the time it is looked at (the thread was not run in
    // between) goes back to the extension: only it ends an extended wait.
    std::chrono::microseconds Left()
    {
        auto now = std::chrono::steady_clock::now();
        while (m_extend && m_deadline <= now) {
            const auto later = m_extend();
            if (!later)
                break;
            m_deadline = *later;
            now = std::chrono::steady_clock::now();
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - now);
    }

private:
    bool m_unlimited;
    std::chrono::steady_clock::time_point m_deadline;
    const Extension& m_extend;
};

RpcConnection::RpcConnection(UniqueFd socket) : m_socket(std::move(socket))
{ }

void RpcConnection::Close()
{
    m_socket.Reset();
    m_inboxStart = m_inboxEnd = 0;
    m_receiveLimit = std::chrono::microseconds(-1);
}

RpcConnection::Status RpcConnection::Send(const RpcMessage& message, std::chrono::milliseconds timeout,
                                          const Extension& extend)
{
    if (!IsOpen())
        return Status::Closed;
    if (!EncodeRpcFrame(message, m_outbox))
        return Status::Malformed;
    const std::vector<uint8_t>* frame = &m_outbox;
    WaitEnd end(timeout, extend);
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
        switch (WaitWritable(end)) {
        case WaitResult::Writable: break;
        case WaitResult::TimedOut:
            Close();  // part of a frame may be out: the stream cannot be resynchronised
            return Status::TimedOut;
        case WaitResult::Readable:
        case WaitResult::Woken:
        case WaitResult::Failed: Close(); return Status::Closed;
        }
    }
    if (m_outbox.capacity() > kKeptBuffer)
        std::vector<uint8_t>().swap(m_outbox);
    return Status::Ok;
}

RpcConnection::WaitResult RpcConnection::WaitWritable(WaitEnd& end)
{
    for (;;) {
        const std::optional<int> timeoutMs = end.PollTimeout();
        if (!timeoutMs)
            return WaitResult::TimedOut;
        pollfd fd = {m_socket.Get(), POLLOUT, 0};
        const int count = ::poll(&fd, 1, *timeoutMs);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return WaitResult::Failed;
        if (fd.revents != 0)
            return WaitResult::Writable;  // or an error, which the next send reports
    }
}

RpcConnection::WaitResult RpcConnection::WaitReadable(WaitEnd& end, int wakeFd)
{
    for (;;) {
        const std::optional<int> timeoutMs = end.PollTimeout();
        if (!timeoutMs)
            return WaitResult::TimedOut;
        std::array<pollfd, 2> fds = {pollfd{m_socket.Get(), POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
        const int count = ::poll(fds.data(), wakeFd >= 0 ? 2 : 1, *timeoutMs);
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

bool RpcConnection::SetReceiveLimit(WaitEnd& end)
{
    using std::chrono::microseconds;
    // The limit is changed only when it would reach past the deadline, and
    // then to half the time left, so that calls of one length set it once.
    microseconds wanted(0);  // 0: no limit
    if (!end.Unlimited()) {
        const microseconds left = end.Left();
        if (left.count() <= 0)
            return false;
        if (m_receiveLimit.count() > 0 && m_receiveLimit <= left)
            return true;
        wanted = std::max(left / 2, microseconds(1));
    } else if (m_receiveLimit.count() == 0) {
        return true;
    }
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(wanted.count() / 1'000'000);
    limit.tv_usec = static_cast<suseconds_t>(wanted.count() % 1'000'000);
    if (::setsockopt(m_socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return false;
    m_receiveLimit = wanted;
    return true;
}

RpcConnection::Status RpcConnection::Fill(size_t missing, WaitEnd& end, int wakeFd)
{
    if (m_inboxStart > 0) {
        std::copy(m_inbox.begin() + static_cast<ptrdiff_t>(m_inboxStart),
                  m_inbox.begin() + static_cast<ptrdiff_t>(m_inboxEnd), m_inbox.begin());
        m_inboxEnd -= m_inboxStart;
        m_inboxStart = 0;
    }
    // Room for a whole small message, and large ones in steps.
    const size_t room = std::max(kReceiveRoom, std::min(missing, kReadStep));
    if (m_inbox.size() < m_inboxEnd + room)
        m_inbox.resize(m_inboxEnd + room);
    bool pollFirst = wakeFd >= 0;
    for (;;) {
        // Without a wake descriptor the receive itself waits; with one, poll
        // first, since the wake must be seen too. After a receive that found
        // nothing (its time limit, or a non-blocking socket) poll decides.
        const bool waitInReceive = !pollFirst && SetReceiveLimit(end);
        if (!waitInReceive) {
            switch (WaitReadable(end, wakeFd)) {
            case WaitResult::TimedOut: return Status::TimedOut;
            case WaitResult::Woken: return Status::Woken;
            case WaitResult::Failed:
            case WaitResult::Writable: Close(); return Status::Closed;
            case WaitResult::Readable: break;
            }
        }
        const ssize_t count = ::recv(m_socket.Get(), m_inbox.data() + m_inboxEnd, m_inbox.size() - m_inboxEnd,
                                     waitInReceive ? 0 : MSG_DONTWAIT);
        if (count > 0) {
            m_inboxEnd += static_cast<size_t>(count);
            return Status::Ok;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollFirst = true;  // the deadline decides
            continue;
        }
        Close();
        return Status::Closed;
    }
}

RpcConnection::Status RpcConnection::Receive(RpcMessage& message, std::chrono::milliseconds timeout, int wakeFd,
                                             const Extension& extend)
{
    if (!IsOpen())
        return Status::Closed;
    WaitEnd end(timeout, extend);
    for (;;) {
        size_t missing = kRpcFrameHeaderSize - std::min(Held(), kRpcFrameHeaderSize);
        if (missing == 0) {
            const auto size = DecodeRpcFrameHeader(
                std::span<const uint8_t, kRpcFrameHeaderSize>(m_inbox.data() + m_inboxStart, kRpcFrameHeaderSize));
            if (!size) {
                Close();
                return Status::Malformed;
            }
            const size_t frameSize = kRpcFrameHeaderSize + *size;
            if (Held() >= frameSize) {
                const bool decoded = DecodeRpcPayload(
                    std::span<const uint8_t>(m_inbox.data() + m_inboxStart + kRpcFrameHeaderSize, *size), message);
                m_inboxStart += frameSize;
                if (Held() == 0)
                    m_inboxStart = m_inboxEnd = 0;
                if (m_inbox.size() > kKeptBuffer && Held() == 0)
                    std::vector<uint8_t>().swap(m_inbox);
                if (!decoded) {
                    Close();
                    return Status::Malformed;
                }
                return Status::Ok;
            }
            missing = frameSize - Held();
        }
        // The wake descriptor counts only before the first byte of a message.
        const bool started = Held() > 0;
        const Status status = Fill(missing, end, started ? -1 : wakeFd);
        if (status != Status::Ok) {
            if (status == Status::TimedOut && started)
                Close();  // a frame cut in the middle: the stream cannot be resynchronised
            return status;
        }
    }
}

}  // namespace zb
