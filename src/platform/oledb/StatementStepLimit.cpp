/*
 * Installs a progress handler on the connection for the object's lifetime and counts down the step
 * budget in batches of 1000; a nonzero return interrupts the running statement.
 */
#include "platform/oledb/StatementStepLimit.h"

#include <sqlite3.h>

namespace zb {
namespace {

// Virtual-machine steps between two calls of the progress handler.
constexpr int kStepsBetweenChecks = 1000;

}  // namespace

StatementStepLimit::StatementStepLimit(sqlite3* connection, int64_t steps)
    : m_connection(connection), m_stepsLeft(steps)
{
    // A connection holds one progress handler, so this replaces any earlier one, and the
    // destructor removes whatever is installed.
    sqlite3_progress_handler(m_connection, kStepsBetweenChecks, &StatementStepLimit::Expired, this);
}

StatementStepLimit::~StatementStepLimit()
{
    sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
}

int StatementStepLimit::Expired(void* limit)
{
    int64_t& stepsLeft = static_cast<StatementStepLimit*>(limit)->m_stepsLeft;
    // With the default 20,000,000 steps, the 20,001st call brings the count to -1000 and
    // interrupts the statement.
    stepsLeft -= kStepsBetweenChecks;
    return stepsLeft < 0 ? 1 : 0;
}

}  // namespace zb
