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

bool IsNameCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || byte >= 0x80;
}

// Moves past a quoted name or text starting at the position; a doubled
// closing quote stands for itself.
void SkipQuoted(std::string_view sql, size_t& position)
{
    const char close = sql[position] == '[' ? ']' : sql[position];
    ++position;
    while (position < sql.size()) {
        if (sql[position++] != close)
            continue;
        if (close == ']' || position >= sql.size() || sql[position] != close)
            return;
        ++position;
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

bool CallsFunction(std::string_view sql)
{
    int depth = 0;
    bool afterName = false;  // the last token was a name that a "(" would call
    size_t position = 0;
    while (SkipSpace(sql, position), position < sql.size()) {
        const char c = sql[position];
        if (c == '(') {
            if (afterName && depth >= 2)
                return true;
            ++depth;
            ++position;
            afterName = false;
        } else if (IsNameCharacter(c)) {
            const size_t start = position;
            while (position < sql.size() && IsNameCharacter(sql[position]))
                ++position;
            const std::string word = AsciiToLower(sql.substr(start, position - start));
            afterName = word != "in" && word != "cast";
        } else if (c == '"' || c == '`' || c == '[') {
            SkipQuoted(sql, position);
            afterName = true;
        } else {
            if (c == '\'')
                SkipQuoted(sql, position);
            else
                ++position;
            if (c == ')')
                --depth;
            afterName = false;
        }
    }
    return false;
}

bool HoldsOnlyPlainTables(sqlite3* connection)
{
    // Each object is made from its CREATE text; automatic indexes have none.
    const bool plainTexts =
        EveryRow(connection, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL", [](std::string_view sql) {
            const std::string kind = CreatedObjectKind(sql);
            return (kind == "table" && !CallsFunction(sql)) || kind == "index";
        });
    // And SQLite's own word on each table: "view", "virtual" and "shadow" are
    // refused, and so is a column that is not plainly stored (hidden 2 and 3
    // are generated columns).
    return plainTexts &&
        EveryRow(connection, "SELECT type FROM pragma_table_list WHERE schema = 'main'",
                 [](std::string_view type) { return type == "table"; }) &&
        EveryRow(connection,
                 "SELECT c.hidden FROM pragma_table_list AS t, pragma_table_xinfo(t.name, 'main') AS c "
                 "WHERE t.schema = 'main'",
                 [](std::string_view hidden) { return hidden == "0"; });
}

}  // namespace zb
