#pragma once
// A prepared SQLite statement that is finalized when it goes.
#include <sqlite3.h>

#include <memory>

namespace zb {

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

}  // namespace zb
