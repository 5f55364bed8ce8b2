#pragma once
// What a database file of the system may hold: plain tables and their
// indexes. A view, a trigger or a virtual table in a file read as a table
// would run code of the file's making whenever the program reads it, and so
// would a generated column; such a file is refused. A CHECK or DEFAULT that
// calls a function is refused as well: nothing of the file's making may call
// one, since a single call over a long text can take seconds between two
// looks of the statement's step limit.
#include <string>
#include <string_view>

struct sqlite3;

namespace zb {

// The keyword naming what a CREATE statement makes, lower-cased: "table",
// "index", "view", "trigger" or "virtual"; TEMP, TEMPORARY and UNIQUE are
// passed over, as are blanks and comments. Empty for any other text.
std::string CreatedObjectKind(std::string_view sql);

// True when the CREATE TABLE text calls a function anywhere inside
// parentheses within its column list (in a CHECK, a DEFAULT or a generated
// column). Type sizes such as VARCHAR(50), key lists and the keywords IN and
// CAST are no calls.
bool CallsFunction(std::string_view createTableSql);

// True when every object of the connection's main schema is a plain table or
// an index and every table column is a plain stored column whose CREATE text
// calls no function; false also when the schema cannot be read.
bool HoldsOnlyPlainTables(sqlite3* connection);

}  // namespace zb
