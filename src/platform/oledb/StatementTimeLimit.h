#pragma once
// Bounds the processor time that SQLite may spend on one statement of a
// connection, from preparing it to its last row: once the limit has passed,
// SQLite's progress handler interrupts it and the statement fails. A database
// file is outside input, and a view or a query over it could otherwise run
// forever. Processor time of this thread, not the clock, so that a busy
// machine does not cut off a sound statement.
#include <chrono>

struct sqlite3;

namespace zb {

class StatementTimeLimit {
public:
    // Far beyond what any statement on the shipped databases needs.
    static constexpr std::chrono::milliseconds kDefaultLimit{1000};

    explicit StatementTimeLimit(sqlite3* connection, std::chrono::nanoseconds limit = kDefaultLimit);
    ~StatementTimeLimit();

    StatementTimeLimit(const StatementTimeLimit&) = delete;
    StatementTimeLimit& operator=(const StatementTimeLimit&) = delete;

private:
    static int Expired(void* limit);

    sqlite3* m_connection;
    std::chrono::nanoseconds m_deadline;  // of this thread's processor time
};

}  // namespace zb
