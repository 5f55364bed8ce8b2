#include "platform/oledb/SqliteError.h"

#include <sqlite3.h>

#include <cstring>

namespace zb {

HRESULT HResultFromPrepareError(const char* message)
{
    if (message && std::strstr(message, "no such table"))
        return DB_E_NOTABLE;
    // What Jet answered for a column name it did not know: a table whose
    // structure is older than the program.
    if (message && std::strstr(message, "no such column"))
        return DB_E_PARAMNOTOPTIONAL;
    return DB_E_ERRORSINCOMMAND;
}

bool IsReadFailure(HRESULT failure)
{
    return FAILED(failure) && failure != DB_E_NOTABLE && failure != DB_E_PARAMNOTOPTIONAL &&
        failure != DB_E_ERRORSINCOMMAND;
}

HRESULT HResultFromSqlite(int code)
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return S_OK;
    case SQLITE_NOMEM: return E_OUTOFMEMORY;
    case SQLITE_INTERRUPT:
    case SQLITE_TOOBIG: return DB_E_ABORTLIMITREACHED;
    case SQLITE_CANTOPEN: return STG_E_FILENOTFOUND;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return E_ACCESSDENIED;
    case SQLITE_RANGE:
    case SQLITE_MISMATCH: return E_INVALIDARG;
    default: return E_FAIL;
    }
}

}  // namespace zb
