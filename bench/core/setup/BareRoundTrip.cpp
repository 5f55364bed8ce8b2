#include "setup/BareRoundTrip.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace zb::bench {
namespace {

bool Transfer(int fd, void* data, size_t size, bool writing)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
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
    while (Transfer(fd, request.data(), request.size(), false) && Transfer(fd, reply.data(), reply.size(), true)) {
    }
    ::_exit(0);
}

}  // namespace

double BareRoundTripSeconds(int rounds, size_t requestSize, size_t replySize)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1.0;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1.0;
    }
    if (child == 0) {
        ::close(ends[0]);
        Echo(ends[1], requestSize, replySize);
    }
    ::close(ends[1]);
    std::vector<char> request(requestSize, 'q');
    std::vector<char> reply(replySize);
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds && ok; ++i)
        ok = Transfer(ends[0], request.data(), request.size(), true) && Transfer(ends[0], reply.data(), reply.size(), false);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return ok && rounds > 0 ? elapsed.count() / rounds : -1.0;
}

}  // namespace zb::bench
