#include "platform/com/WorkingDeadline.h"

#include <algorithm>

namespace zb {

namespace {

// A look reads one small file: a second apart it costs nothing, and the
// process's times are counted in ticks of 10 ms, so looks closer than that
// see nothing new.
constexpr std::chrono::milliseconds kLongestLookInterval{1'000};
constexpr std::chrono::milliseconds kShortestLookInterval{10};

}  // namespace

WorkingDeadline::WorkingDeadline(pid_t pid, std::chrono::milliseconds idle, std::chrono::milliseconds bound)
    : m_activity(pid),
      m_idle(idle),
      m_bound(std::max(bound, idle)),
      m_lookInterval(std::clamp(idle / 10, kShortestLookInterval, kLongestLookInterval)),
      m_lastWork(std::chrono::steady_clock::now())
{
    m_end = m_lastWork + m_bound;
    m_current = std::min(m_lastWork + m_lookInterval, m_lastWork + m_idle);
}

bool WorkingDeadline::MoveOn()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_reached != Limit::None || now < m_current)
        return m_reached == Limit::None;
    // A look later than planned: the waiting thread was not run, or its
    // caller was still at its own work. That time was not watched, and on a
    // busy machine it says nothing of the process: it is not counted idle.
    m_lastWork += now - m_current;
    if (m_activity.WorkedSinceLastLook())
        m_lastWork = now;
    if (now - m_lastWork >= m_idle)
        m_reached = Limit::Idle;
    else if (now >= m_end)
        m_reached = Limit::Bound;
    else
        m_current = std::min({now + m_lookInterval, m_lastWork + m_idle, m_end});
    return m_reached == Limit::None;
}

void WorkingDeadline::NoteWork()
{
    if (m_reached == Limit::None)
        m_lastWork = std::chrono::steady_clock::now();
}

}  // namespace zb
