/*
 * Finds a row's value by a linear scan of the column names; Number and Text both read through At,
 * so both throw alike on a missing column or bad row.
 */
#include "common/devicedb/SqlResult.h"

#include <sqlite3.h>

#include <stdexcept>

namespace zb::test {

const SqlValue& SqlResult::At(size_t row, std::string_view column) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == column)
            return rows.at(row).at(i);
    }
    throw std::out_of_range("no column " + std::string(column));
}

double SqlResult::Number(size_t row, std::string_view column) const
{
    const SqlValue& value = At(row, column);
    // Integers convert to double; every other storage class returns the real field as it was read.
    return value.type == SQLITE_INTEGER ? static_cast<double>(value.integer) : value.real;
}

const std::string& SqlResult::Text(size_t row, std::string_view column) const
{
    return At(row, column).text;
}

}  // namespace zb::test
