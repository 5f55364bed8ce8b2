#pragma once
// The HRESULT that stands for an SQLite result code (with the message SQLite
// gave, which tells a missing table from other faults of a command).
#include "platform/com/HResult.h"

namespace zb {

// For a failed prepare: DB_E_NOTABLE for a missing table, else DB_E_ERRORSINCOMMAND.
HRESULT HResultFromPrepareError(const char* message);

// For a failed open or step.
HRESULT HResultFromSqlite(int code);

}  // namespace zb
