/*
 * Opens a database file read-only through the SQLite C library and copies every row of a query
 * into an SqlResult. The connection and each prepared statement are released by unique_ptr
 * deleters, so a throw partway through leaves neither open.
 */
#include "common/devicedb/SqliteReader.h"

#include <sqlite3.h>

#include <stdexcept>

namespace zb::test {
namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

SqlValue ReadValue(sqlite3_stmt* statement, int column)
{
    SqlValue value;
    // Every column is read in all three forms whatever its type, and callers choose by the type
    // field; for an SQL NULL the text pointer is null, so text stays empty.
    value.type = sqlite3_column_type(statement, column);
    value.integer = sqlite3_column_int64(statement, column);
    value.real = sqlite3_column_double(statement, column);
    if (const unsigned char* text = sqlite3_column_text(statement, column))
        value.text = reinterpret_cast<const char*>(text);
    return value;
}

}  // namespace

void SqliteReader::Closer::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

SqliteReader::SqliteReader(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    m_db.reset(db);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.string() + ": " + sqlite3_errstr(rc));
}

SqlResult SqliteReader::Query(const std::string& sql) const
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(m_db.get()));
    // Wrapped only after a successful prepare, so every later exit, thrown or returned, finalizes
    // the statement.
    const Statement statement(raw);

    SqlResult result;
    const int columnCount = sqlite3_column_count(raw);
    for (int i = 0; i < columnCount; ++i)
        result.columns.emplace_back(sqlite3_column_name(raw, i));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto& row = result.rows.emplace_back();
        for (int i = 0; i < columnCount; ++i)
            row.push_back(ReadValue(raw, i));
    }
    // Any step result other than SQLITE_DONE is an error; the message is read before unwinding
    // finalizes the statement.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(m_db.get()));
    return result;
}

}  // namespace zb::test
