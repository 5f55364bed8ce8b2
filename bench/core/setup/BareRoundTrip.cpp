/*
 * Gives the floor under a core call. A forked child echoes fixed-size replies over a Unix socket
 * pair, BareEchoPeer owns the socket and the child, and BareRoundTripSeconds averages many
 * exchanges through one peer.
 */
#include "setup/BareRoundTrip.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace zb::bench {
namespace {

bool Transfer(int fd, void* data, size_t size, bool writing)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error rather than raise SIGPIPE;
        // a result of zero means the peer closed, which counts as failure.
        const ssize_t done = writing ? ::send(fd, bytes, size, MSG_NOSIGNAL) : ::read(fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

[[noreturn]] void Echo(int fd, size_t requestSize, size_t replySize)
{
    std::vector<char> request(requestSize);
    std::vector<char> reply(replySize, 'r');
    // Loops until the parent closes its end; _exit then skips the atexit handlers and static
    // destructors copied from the parent.
    while (Transfer(fd, request.data(), request.size(), false) && Transfer(fd, reply.data(), reply.size(), true)) {
    }
    ::_exit(0);
}

}  // namespace

BareEchoPeer::BareEchoPeer(size_t requestSize, size_t replySize) : m_request(requestSize, 'q'), m_reply(replySize)
{
    int ends[2];
    // On failure m_socket stays -1, so IsRunning is false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ends[0]);
        Echo(ends[1], requestSize, replySize);
    }
    ::close(ends[1]);
    if (m_child < 0) {
        ::close(ends[0]);
        return;
    }
    m_socket = ends[0];
}

BareEchoPeer::~BareEchoPeer()
{
    // Closing first makes the child's read return zero so it exits; waiting before closing would
    // block for ever.
    if (m_socket >= 0)
        ::close(m_socket);
    if (m_child > 0)
        ::waitpid(m_child, nullptr, 0);
}

bool BareEchoPeer::RoundTrip()
{
    return Transfer(m_socket, m_request.data(), m_request.size(), true) &&
        Transfer(m_socket, m_reply.data(), m_reply.size(), false);
}

double BareRoundTripSeconds(int rounds, size_t requestSize, size_t replySize)
{
    BareEchoPeer peer(requestSize, replySize);
    if (!peer.IsRunning() || rounds <= 0)
        return -1.0;
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds && ok; ++i)
        ok = peer.RoundTrip();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Average over all rounds: 1000 rounds in 0.02 s give 20 microseconds; any failed exchange
    // gives -1.
    return ok ? elapsed.count() / rounds : -1.0;
}

}  // namespace zb::bench
