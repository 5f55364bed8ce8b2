/*
 * Runs one SQL statement on a session's connection, copies every result row into memory, then
 * serves those rows through a 1-based cursor. Open prepares the text under a StatementStepLimit
 * and refuses a second statement. It then binds the parameters, describes the columns and steps to
 * the end, converting each column with ColumnValue and adding RowBytes to a total checked against
 * kRowBytesLimit. Columns, rows, cursor and the open flag change only after the whole fetch
 * succeeds. Each move goes through MoveTo, which stores the position and then asks CurrentRow
 * whether a row is there.
 */
#include "platform/oledb/RowSet.h"

#include <sqlite3.h>

#include <limits>
#include <memory>

#include "platform/oledb/SqliteError.h"
#include "platform/oledb/SqliteStatement.h"
#include "platform/oledb/StatementStepLimit.h"

namespace zb {
namespace {

using Statement = SqliteStatement;

// The most bytes the rows of one rowset may hold in memory: far above the
// largest table of the shipped databases (a few hundred KB) and of a
// catalogue a thousand times their size (some 60 MB), so that a file whose
// rows grow in memory (long texts, shared pages of a damaged file) is refused
// at this bound instead of taking the machine's memory.
constexpr size_t kRowBytesLimit = size_t{128} * 1024 * 1024;

// True when the text after the first statement holds another one (more than
// blanks, semicolons and comments).
bool HasFurtherStatement(sqlite3* connection, const char* tail, const char* end)
{
    while (tail && tail < end) {
        sqlite3_stmt* raw = nullptr;
        const char* next = nullptr;
        // Each round prepares the next statement from the rest of the text; text that is only
        // blanks, semicolons or comments comes back as a null statement with SQLITE_OK.
        const int code = sqlite3_prepare_v2(connection, tail, static_cast<int>(end - tail), &raw, &next);
        Statement statement(raw);
        // A prepare error also counts as a further statement, so Open answers DB_E_ERRORSINCOMMAND
        // for trailing text SQLite cannot read.
        if (code != SQLITE_OK || statement)
            return true;
        // A prepare that consumed nothing would loop forever, so the scan ends here.
        if (next == tail)
            return false;
        tail = next;
    }
    return false;
}

// Indexes are 1-based, as SQLite counts placeholders; SQLITE_TRANSIENT makes SQLite copy text and
// blobs, so the caller's values need not outlive the statement.
int BindParameter(sqlite3_stmt* statement, int index, const DbValue& value)
{
    if (const auto* integer = std::get_if<int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (const auto* blob = std::get_if<DbBlob>(&value))
        return sqlite3_bind_blob64(statement, index, blob->data(), blob->size(), SQLITE_TRANSIENT);
    // std::monostate, and any alternative not tested above, binds NULL.
    return sqlite3_bind_null(statement, index);
}

HRESULT BindParameters(sqlite3_stmt* statement, const std::vector<DbValue>& parameters)
{
    // A mismatch in either direction is refused before anything is bound; for example, two
    // placeholders with three parameters give E_INVALIDARG.
    if (static_cast<size_t>(sqlite3_bind_parameter_count(statement)) != parameters.size())
        return E_INVALIDARG;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const int code = BindParameter(statement, static_cast<int>(i + 1), parameters[i]);
        if (code != SQLITE_OK)
            return HResultFromSqlite(code);
    }
    return S_OK;
}

DbValue ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        // The text pointer is fetched before the byte count, and the length comes from that count,
        // so a text with embedded zero bytes is kept whole.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
        // A zero-length blob gives a null pointer and becomes an empty DbBlob.
        return bytes ? DbBlob(bytes, bytes + sqlite3_column_bytes(statement, column)) : DbBlob();
    }
    default: return std::monostate();
    }
}

// What a fetched row takes in memory.
size_t RowBytes(const DbRow& row)
{
    // Counts the row's vector and its values, plus the bytes of every text and blob; for example,
    // a 10-byte text adds 10 to the fixed part.
    size_t bytes = sizeof(DbRow) + row.size() * sizeof(DbValue);
    for (const DbValue& value : row) {
        if (const auto* text = std::get_if<std::string>(&value))
            bytes += text->size();
        else if (const auto* blob = std::get_if<DbBlob>(&value))
            bytes += blob->size();
    }
    return bytes;
}

std::vector<ResultColumn> DescribeColumns(sqlite3_stmt* statement)
{
    std::vector<ResultColumn> columns(static_cast<size_t>(sqlite3_column_count(statement)));
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        const char* name = sqlite3_column_name(statement, column);
        const char* declared = sqlite3_column_decltype(statement, column);
        columns[i].name = name ? name : "";
        columns[i].declaredType = declared ? declared : "";
    }
    return columns;
}

}  // namespace

HRESULT RowSet::Open(const Session& session, std::string_view sql, const std::vector<DbValue>& parameters)
{
    // Closing first means that any failure below leaves the rowset closed and empty.
    Close();
    sqlite3* connection = session.Connection().get();
    if (!connection)
        return E_UNEXPECTED;

    // sqlite3_prepare_v2 takes the length as an int, and the casts in HasFurtherStatement rely on
    // the same bound.
    if (sql.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return E_INVALIDARG;

    // The limit lives until Open returns, so the prepare, the scan for further statements and
    // every step share one budget of steps.
    const StatementStepLimit limit(connection);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    Statement statement(raw);
    if (prepared != SQLITE_OK)
        return HResultFromPrepareError(sqlite3_errmsg(connection));
    if (!statement || HasFurtherStatement(connection, tail, sql.data() + sql.size()))
        return DB_E_ERRORSINCOMMAND;
    if (const HRESULT hr = BindParameters(statement.get(), parameters); FAILED(hr))
        return hr;

    std::vector<ResultColumn> columns = DescribeColumns(statement.get());
    std::vector<DbRow> rows;
    size_t bytes = 0;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        DbRow row(columns.size());
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = ColumnValue(statement.get(), static_cast<int>(i));
        bytes += RowBytes(row);
        // The running total is checked before the row is kept, so one huge row also fails the
        // open.
        if (bytes > kRowBytesLimit)
            return DB_E_ABORTLIMITREACHED;
        rows.push_back(std::move(row));
    }
    // Any end other than SQLITE_DONE, such as SQLITE_INTERRUPT from the step limit, fails the open
    // with the mapped HRESULT.
    if (code != SQLITE_DONE)
        return HResultFromSqlite(code);

    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_position = 0;
    m_open = true;
    return S_OK;
}

void RowSet::Close()
{
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_position = 0;
}

HRESULT RowSet::MoveFirst()
{
    // On an empty rowset, position 1 is already past the end, so this answers DB_S_ENDOFROWSET.
    return MoveTo(1);
}

HRESULT RowSet::MoveNext()
{
    // The cursor stops at n + 1: with two rows, position 3 stays 3, and repeated calls keep
    // answering DB_S_ENDOFROWSET.
    return MoveTo(m_position <= m_rows.size() ? m_position + 1 : m_position);
}

HRESULT RowSet::MovePrev()
{
    // Position 0 is the floor: from the first row this moves to 0 and reports the end.
    return MoveTo(m_position > 0 ? m_position - 1 : 0);
}

HRESULT RowSet::MoveLast()
{
    // An empty rowset goes to 1, which is n + 1 there, and reports the end.
    return MoveTo(m_rows.empty() ? 1 : m_rows.size());
}

const DbRow* RowSet::CurrentRow() const
{
    if (!m_open || m_position < 1 || m_position > m_rows.size())
        return nullptr;
    // Positions are 1-based, so row k sits at index k - 1.
    return &m_rows[m_position - 1];
}

HRESULT RowSet::MoveTo(size_t position)
{
    if (!m_open)
        return E_UNEXPECTED;
    // The position is stored even when no row is there, which leaves the cursor past the end.
    m_position = position;
    return CurrentRow() ? S_OK : DB_S_ENDOFROWSET;
}

}  // namespace zb
