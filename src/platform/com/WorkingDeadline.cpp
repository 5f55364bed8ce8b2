#include "platform/com/WorkingDeadline.h"

#include <algorithm>

namespace zb {

WorkingDeadline::WorkingDeadline(pid_t pid, std::chrono::milliseconds idle, std::chrono::milliseconds bound)
    : m_activity(pid), m_idle(idle), m_bound(std::max(bound, idle)), m_stretchStart(std::chrono::steady_clock::now())
{
    m_end = m_stretchStart + m_bound;
    m_current = m_stretchStart + m_idle;
}

bool WorkingDeadline::MoveOn()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_reached != Limit::None || now < m_current)
        return m_reached == Limit::None;
    // Only the last stretch is shorter than `idle`: cut by the bound.
    if (!m_activity.WorkedSinceLastLook() && now - m_stretchStart >= m_idle) {
        m_reached = Limit::Idle;
    } else if (now >= m_end) {
        m_reached = Limit::Bound;
    } else {
        m_stretchStart = now;
        m_current = std::min(now + m_idle, m_end);
    }
    return m_reached == Limit::None;
}

}  // namespace zb
