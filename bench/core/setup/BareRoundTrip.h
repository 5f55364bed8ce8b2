#pragma once
// The floor under every call to the core server: one small message to a child
// process over a socket pair and its answer back, with nothing else done.
#include <cstddef>

namespace zb::bench {

// Seconds per round trip over `rounds` exchanges of a request and a reply of
// the sizes of a small core call (19 and 23 bytes); a negative value when the
// child cannot be started.
double BareRoundTripSeconds(int rounds, size_t requestSize = 19, size_t replySize = 23);

}  // namespace zb::bench
