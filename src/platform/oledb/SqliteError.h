#pragma once
// The HRESULT that stands for an SQLite result code (with the message SQLite
// gave, which tells a missing table from other faults of a command).
#include "platform/com/HResult.h"

namespace zb {

// A statement stopped at one of the bounds a database file is read within
// (steps, the length of a value, the bytes of a rowset): OLE DB's "execution
// stopped because a resource limit was reached".
constexpr HRESULT DB_E_ABORTLIMITREACHED = static_cast<HRESULT>(0x80040E31u);

// A database file refused before its tables are read: damaged or crafted
// pages that SQLite's structure check reports, or a schema it cannot parse
// within the limits ("the compound file is corrupt"); a file or schema
// larger than its bounds ("too large for the current implementation").
constexpr HRESULT STG_E_DOCFILECORRUPT = static_cast<HRESULT>(0x80030109u);
constexpr HRESULT STG_E_DOCFILETOOLARGE = static_cast<HRESULT>(0x80030111u);

// True for the failure of a command that ran but could not read its rows (a
// bound of the reader, a damaged file), false for a command SQLite refused
// (a missing table or column, a text it does not understand).
bool IsReadFailure(HRESULT failure);

// For a failed prepare: DB_E_NOTABLE for a missing table, else DB_E_ERRORSINCOMMAND.
HRESULT HResultFromPrepareError(const char* message);

// For a failed open or step.
HRESULT HResultFromSqlite(int code);

}  // namespace zb
