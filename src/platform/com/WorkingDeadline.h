#pragma once
// The end of a wait on a process that may be at work: it comes once a whole
// `idle` passes in which the process does no work (ProcessActivity), or at
// the `bound`, whichever is first. A local server's answer and its end are
// waited for this way: a slow server on a loaded machine is waited for, a
// silent one is cut after `idle`, and one that loops is ended at the bound.
#include <sys/types.h>

#include <chrono>

#include "platform/com/ProcessActivity.h"

namespace zb {

class WorkingDeadline {
public:
    enum class Limit {
        None,  // the wait may go on
        Idle,  // the process did no work for a whole `idle`
        Bound,  // the wait reached its bound
    };

    // Starts now; a bound shorter than `idle` counts as `idle`. A process that
    // cannot be looked at (pid -1) counts as idle.
    WorkingDeadline(pid_t pid, std::chrono::milliseconds idle, std::chrono::milliseconds bound);

    // The end of the current stretch of `idle`, never past the bound.
    std::chrono::steady_clock::time_point Current() const { return m_current; }
    // Asked once Current() has passed: true, with a new stretch, when the
    // process worked in the last one and the bound is still ahead; false for
    // good otherwise. True and no change while Current() is still ahead.
    bool MoveOn();

    // Why MoveOn answered false.
    Limit Reached() const { return m_reached; }
    std::chrono::milliseconds Idle() const { return m_idle; }
    std::chrono::milliseconds Bound() const { return m_bound; }

private:
    ProcessActivity m_activity;
    std::chrono::milliseconds m_idle;
    std::chrono::milliseconds m_bound;
    std::chrono::steady_clock::time_point m_stretchStart;
    std::chrono::steady_clock::time_point m_end;  // of the bound
    std::chrono::steady_clock::time_point m_current;
    Limit m_reached = Limit::None;
};

}  // namespace zb
