#pragma once
// Whether a process is still at work, judged from what the system counts of
// it: processor time used since the last look, or running or waiting for its
// disk now. A slow process on a loaded machine is at work; a stopped one, or
// one that waits for something that does not come, is not.
#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace zb {

class ProcessActivity {
public:
    explicit ProcessActivity(pid_t pid);

    // True when the process has worked since the last look (or since this
    // object was made); false too when it cannot be looked at.
    bool WorkedSinceLastLook();

private:
    struct Sample {
        char state = '?';
        uint64_t processorTicks = 0;
    };
    std::optional<Sample> Look() const;

    pid_t m_pid;
    uint64_t m_processorTicks = 0;
};

}  // namespace zb
