#pragma once
// The rows of one executed command, fetched whole when the command runs, with
// a cursor that moves over them.
//
// Fetching everything at once gives the moves their OLE DB meaning on SQLite:
// a cursor that passed the last row stays there (SQLite would restart a
// finished statement), and moving back or to the last row works. No read lock
// is held between moves.
//
// Cursor: before the first row after Open. MoveNext from there fetches the
// first row. A move that finds no row answers DB_S_ENDOFROWSET and leaves the
// cursor past that end (after the last row, or before the first for
// MovePrev); the next move in the same direction answers DB_S_ENDOFROWSET
// again. Moves on a closed rowset answer E_UNEXPECTED.
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/oledb/DbValue.h"
#include "platform/oledb/Session.h"

namespace zb {

struct ResultColumn {
    std::string name;
    std::string declaredType;  // empty for an expression
};

using DbRow = std::vector<DbValue>;

class RowSet {
public:
    // Runs one SQL statement with its parameters bound in order to "?" (or
    // "?NNN") placeholders. Fails with DB_E_NOTABLE or DB_E_ERRORSINCOMMAND
    // for a text SQLite refuses (also for a text with more than one
    // statement), E_INVALIDARG when the number of parameters does not match,
    // E_UNEXPECTED without an open session, DB_E_ABORTLIMITREACHED when the
    // statement passes its step limit, a value its length limit or the rows
    // their bound in bytes, E_OUTOFMEMORY at SQLite's heap limit.
    HRESULT Open(const Session& session, std::string_view sql, const std::vector<DbValue>& parameters = {});
    void Close();
    bool IsOpen() const { return m_open; }

    const std::vector<ResultColumn>& Columns() const { return m_columns; }
    const std::vector<DbRow>& Rows() const { return m_rows; }

    HRESULT MoveFirst();
    HRESULT MoveNext();
    HRESULT MovePrev();
    HRESULT MoveLast();

    // The row under the cursor; null when the cursor is on no row.
    const DbRow* CurrentRow() const;

private:
    // Cursor positions: 0 before the first row, 1..n on a row, n + 1 after the last.
    HRESULT MoveTo(size_t position);

    bool m_open = false;
    std::vector<ResultColumn> m_columns;
    std::vector<DbRow> m_rows;
    size_t m_position = 0;
};

}  // namespace zb
