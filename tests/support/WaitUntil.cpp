/*
 * Polls a condition on the calling thread.
 */
#include "support/WaitUntil.h"

#include <thread>

namespace zb::test {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is asked before the clock, so even a zero deadline checks it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace zb::test
