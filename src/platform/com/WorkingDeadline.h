#pragma once
// The end of a wait on a process that may be at work: it comes once `idle`
// has passed since the process was last seen at work (ProcessActivity), or
// at the `bound`, whichever is first. A local server's answer and its end are
// waited for this way: a slow server on a loaded machine is waited for, a
// silent one is cut `idle` after its last work (plus at most one look's
// interval), and one that loops is ended at the bound. Only watched time
// counts: a look that comes late (the waiting thread was not run) does not
// count its lateness as idle time.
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

    // Starts now, which counts as work seen; a bound shorter than `idle`
    // counts as `idle`. A process that cannot be looked at (pid -1) counts
    // as idle.
    WorkingDeadline(pid_t pid, std::chrono::milliseconds idle, std::chrono::milliseconds bound);

    // When to look at the process next: a tenth of `idle` after the last
    // look (10 ms to a second), never past the end of `idle` since the last
    // work seen, nor past the bound.
    std::chrono::steady_clock::time_point Current() const { return m_current; }
    // Asked once Current() has passed: looks at the process and answers true,
    // with a later Current(), while the wait goes on; false for good once
    // `idle` has passed since work was last seen, or at the bound. True and no
    // change while Current() is still ahead.
    bool MoveOn();
    // Work seen otherwise than by a look, such as an answer of the process's
    // that has come: the idle time counts from now. No change once ended.
    void NoteWork();

    // Why MoveOn answered false.
    Limit Reached() const { return m_reached; }
    std::chrono::milliseconds Idle() const { return m_idle; }
    std::chrono::milliseconds Bound() const { return m_bound; }

private:
    ProcessActivity m_activity;
    std::chrono::milliseconds m_idle;
    std::chrono::milliseconds m_bound;
    std::chrono::milliseconds m_lookInterval;
    std::chrono::steady_clock::time_point m_lastWork;  // the last look that saw work, or the start
    std::chrono::steady_clock::time_point m_end;  // of the bound
    std::chrono::steady_clock::time_point m_current;
    Limit m_reached = Limit::None;
};

}  // namespace zb
