#pragma once
// What a database file of the system may hold: plain tables and their
// indexes. A view, a trigger or a virtual table in a file read as a table
// would run code of the file's making whenever the program reads it; such a
// file is refused.
#include <string>
#include <string_view>

struct sqlite3;

namespace zb {

// The keyword naming what a CREATE statement makes, lower-cased: "table",
// "index", "view", "trigger" or "virtual"; TEMP, TEMPORARY and UNIQUE are
// passed over, as are blanks and comments. Empty for any other text.
std::string CreatedObjectKind(std::string_view sql);

// True when every object of the connection's main schema is a plain table or
// an index; false also when the schema cannot be read.
bool HoldsOnlyPlainTables(sqlite3* connection);

}  // namespace zb
