#pragma once
// Read-only access to an SQLite database file through the SQLite C library,
// the way an outside client sees it.
#include "common/devicedb/SqlResult.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace zb::test {

class SqliteReader {
public:
    // Opens the file read-only; throws std::runtime_error when it cannot.
    explicit SqliteReader(const std::filesystem::path& file);

    // Runs one statement and collects all its rows; throws std::runtime_error
    // with SQLite's message when the statement does not prepare or run.
    SqlResult Query(const std::string& sql) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

}  // namespace zb::test
