#pragma once
// The floor under every call to the core server: one small message to a child
// process over a socket pair and its answer back, with nothing else done.
#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace zb::bench {

// A child process that answers each request of requestSize bytes with
// replySize bytes (the sizes of a small core call: 19 and 23 bytes).
class BareEchoPeer {
public:
    explicit BareEchoPeer(size_t requestSize = 19, size_t replySize = 23);
    BareEchoPeer(const BareEchoPeer&) = delete;
    BareEchoPeer& operator=(const BareEchoPeer&) = delete;
    ~BareEchoPeer();

    // False when the child could not be started.
    bool IsRunning() const { return m_socket >= 0; }
    // One request and its reply; false when the exchange failed.
    bool RoundTrip();

private:
    int m_socket = -1;
    pid_t m_child = -1;
    std::vector<char> m_request;
    std::vector<char> m_reply;
};

// Seconds per round trip over `rounds` exchanges; a negative value when the
// child cannot be started.
double BareRoundTripSeconds(int rounds, size_t requestSize = 19, size_t replySize = 23);

}  // namespace zb::bench
