/*
 * Records a deadline in this thread's processor time when built and installs a progress handler
 * that looks at that time every 1000 steps and interrupts the statement once the deadline has
 * passed; the destructor removes the handler.
 */
#include "platform/oledb/StatementTimeLimit.h"

#include <sqlite3.h>
#include <time.h>

namespace zb {
namespace {

// Virtual-machine steps between two looks at the clock.
constexpr int kStepsBetweenChecks = 1000;

std::chrono::nanoseconds ThreadTime()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time, so waiting or other
    // threads do not use up the limit.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

StatementTimeLimit::StatementTimeLimit(sqlite3* connection, std::chrono::nanoseconds limit)
    : m_connection(connection), m_deadline(ThreadTime() + limit)
{
    sqlite3_progress_handler(m_connection, kStepsBetweenChecks, &StatementTimeLimit::Expired, this);
}

StatementTimeLimit::~StatementTimeLimit()
{
    sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
}

int StatementTimeLimit::Expired(void* limit)
{
    // The comparison is strict, so a statement that reaches exactly the deadline keeps running
    // until the next look.
    return ThreadTime() > static_cast<StatementTimeLimit*>(limit)->m_deadline ? 1 : 0;
}

}  // namespace zb
