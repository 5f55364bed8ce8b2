#pragma once
// Bounds the work that SQLite may do for one statement of a connection, from
// preparing it to its last row: once the statement has run the given number
// of virtual-machine steps, SQLite's progress handler interrupts it and the
// statement fails with SQLITE_INTERRUPT. A database file is outside input, and
// a query over it could otherwise run for as long as the file makes it.
// Steps, not time: the same file gets the same answer on every machine,
// however busy. That a step's work is itself bounded is the schema check's
// and the value-length limit's part (see DataSource.cpp).
#include <cstdint>

struct sqlite3;

namespace zb {

class StatementStepLimit {
public:
    // Far beyond what any statement on the shipped databases needs, and on a
    // catalogue of many times their size.
    static constexpr int64_t kDefaultSteps = 20'000'000;

    explicit StatementStepLimit(sqlite3* connection, int64_t steps = kDefaultSteps);
    ~StatementStepLimit();

    StatementStepLimit(const StatementStepLimit&) = delete;
    StatementStepLimit& operator=(const StatementStepLimit&) = delete;

private:
    static int Expired(void* limit);

    sqlite3* m_connection;
    int64_t m_stepsLeft;
};

}  // namespace zb
