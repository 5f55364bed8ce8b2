#include "platform/oledb/SqliteError.h"

#include <sqlite3.h>

#include <cstring>

namespace zb {

HRESULT HResultFromPrepareError(const char* message)
{
    if (message && std::strstr(message, "no such table"))
        return DB_E_NOTABLE;
    return DB_E_ERRORSINCOMMAND;
}

HRESULT HResultFromSqlite(int code)
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return S_OK;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    case SQLITE_CANTOPEN:
        return STG_E_FILENOTFOUND;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return E_ACCESSDENIED;
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
        return E_INVALIDARG;
    default:
        return E_FAIL;
    }
}

}  // namespace zb
