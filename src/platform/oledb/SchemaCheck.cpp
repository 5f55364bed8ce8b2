#include "platform/oledb/SchemaCheck.h"

#include <sqlite3.h>

#include "platform/oledb/SqliteStatement.h"
#include "platform/text/AsciiCase.h"

namespace zb {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Moves past blanks and comments.
void SkipSpace(std::string_view sql, size_t& position)
{
    while (position < sql.size()) {
        if (IsBlank(sql[position])) {
            ++position;
        } else if (sql.substr(position, 2) == "--") {
            const size_t end = sql.find('\n', position);
            position = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.substr(position, 2) == "/*") {
            const size_t end = sql.find("*/", position + 2);
            position = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            return;
        }
    }
}

std::string NextWord(std::string_view sql, size_t& position)
{
    SkipSpace(sql, position);
    const size_t start = position;
    while (position < sql.size() && IsLetter(sql[position]))
        ++position;
    return AsciiToLower(sql.substr(start, position - start));
}

// True when the query (of one text column) runs to its end and `accept` takes every row.
template <typename Accept> bool EveryRow(sqlite3* connection, const char* sql, Accept accept)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr) != SQLITE_OK)
        return false;
    const SqliteStatement statement(raw);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (!accept(std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)))))
            return false;
    }
    return code == SQLITE_DONE;
}

}  // namespace

std::string CreatedObjectKind(std::string_view sql)
{
    size_t position = 0;
    if (NextWord(sql, position) != "create")
        return {};
    std::string word = NextWord(sql, position);
    while (word == "temp" || word == "temporary" || word == "unique")
        word = NextWord(sql, position);
    return word;
}

bool HoldsOnlyPlainTables(sqlite3* connection)
{
    // Each object is made from its CREATE text; automatic indexes have none.
    const bool plainTexts =
        EveryRow(connection, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL", [](std::string_view sql) {
            const std::string kind = CreatedObjectKind(sql);
            return kind == "table" || kind == "index";
        });
    // And SQLite's own word on each table: "view", "virtual" and "shadow" are refused.
    return plainTexts &&
        EveryRow(connection, "SELECT type FROM pragma_table_list WHERE schema = 'main'",
                 [](std::string_view type) { return type == "table"; });
}

}  // namespace zb
