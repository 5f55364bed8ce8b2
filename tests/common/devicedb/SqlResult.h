#pragma once
// The rows of one query on an SQLite database, with each value kept in the
// storage class SQLite gave it, so tests can check types as well as values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb::test {

struct SqlValue {
    int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

struct SqlResult {
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;

    // The value of a named column in a row; throws when there is no such column.
    const SqlValue& At(size_t row, std::string_view column) const;
    // Numeric value of a named column, whatever its storage class.
    double Number(size_t row, std::string_view column) const;
    const std::string& Text(size_t row, std::string_view column) const;
};

}  // namespace zb::test
