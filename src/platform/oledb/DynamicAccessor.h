#pragma once
// The buffer of a command whose columns are learned when it runs: one bound
// value per result column, with its type, status and length, filled by each
// move that lands on a row (see Command.h).
//
// Column types come from ColumnType.h. Each type keeps its value as one C++
// type, which GetValue and SetValue must name exactly:
//   I1 int8_t, UI1 uint8_t, I2 and BOOL int16_t, UI2 uint16_t, I4 int32_t,
//   UI4 uint32_t, I8 and CY int64_t, UI8 uint64_t, R4 float, R8 and DATE double,
//   NUMERIC DB_NUMERIC, DBDATE, DBTIME, DBTIMESTAMP, STR std::string (UTF-8),
//   WSTR std::u16string, IUNKNOWN ComPtr<ISequentialStream>.
// A NULL reads as the type's zero with status DBSTATUS_S_ISNULL; a value that
// cannot be converted to the column's type as zero with
// DBSTATUS_E_CANTCONVERTVALUE; a text longer than the column's size is cut
// (never inside a character) with DBSTATUS_S_TRUNCATED.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/oledb/ColumnType.h"
#include "platform/oledb/DbType.h"
#include "platform/oledb/RowSet.h"
#include "platform/oledb/SequentialStream.h"

namespace zb {

class DynamicAccessor {
public:
    using Value =
        std::variant<int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float, double,
                     DB_NUMERIC, DBDATE, DBTIME, DBTIMESTAMP, std::string, std::u16string, ComPtr<ISequentialStream>>;

    DBORDINAL GetColumnCount() const { return m_columns.size(); }
    // False for an ordinal outside 1..GetColumnCount().
    bool GetColumnType(DBORDINAL ordinal, DBTYPE* type) const;
    // Empty for an ordinal out of range.
    std::string_view GetColumnName(DBORDINAL ordinal) const;
    // The first column of that name (compared without regard to ASCII case).
    bool GetOrdinal(std::string_view name, DBORDINAL* ordinal) const;
    // Texts: the most bytes (STR) or UTF-16 units (WSTR) a value holds.
    bool GetColumnSize(DBORDINAL ordinal, DBLENGTH* size) const;

    bool GetStatus(DBORDINAL ordinal, DBSTATUS* status) const;
    bool SetStatus(DBORDINAL ordinal, DBSTATUS status);
    // Bytes of the value (for texts without a terminator).
    bool GetLength(DBORDINAL ordinal, DBLENGTH* length) const;
    bool SetLength(DBORDINAL ordinal, DBLENGTH length);

    // The bound value; null for an ordinal out of range or another C++ type.
    template <class T> const T* GetValue(DBORDINAL ordinal) const
    {
        const Column* column = Find(ordinal);
        return column ? std::get_if<T>(&column->value) : nullptr;
    }
    template <class T> bool GetValue(DBORDINAL ordinal, T* data) const
    {
        const T* value = GetValue<T>(ordinal);
        if (!value || !data)
            return false;
        *data = *value;
        return true;
    }
    template <class T> bool GetValue(std::string_view name, T* data) const
    {
        DBORDINAL ordinal = 0;
        return GetOrdinal(name, &ordinal) && GetValue(ordinal, data);
    }

    // Stores into the bound value; false for an ordinal out of range or
    // another C++ type. Status and length stay as they are.
    template <class T> bool SetValue(DBORDINAL ordinal, const T& data)
    {
        Column* column = Find(ordinal);
        T* value = column ? std::get_if<T>(&column->value) : nullptr;
        if (!value)
            return false;
        *value = data;
        return true;
    }
    template <class T> bool SetValue(std::string_view name, const T& data)
    {
        DBORDINAL ordinal = 0;
        return GetOrdinal(name, &ordinal) && SetValue(ordinal, data);
    }

    // An STR or WSTR value as UTF-8; false for other columns.
    bool GetText(DBORDINAL ordinal, std::string& text) const;
    // Stores a text into an STR or WSTR column, cut to the column's size; the
    // length becomes the bytes stored. False for other columns.
    bool SetText(DBORDINAL ordinal, std::string_view text);

    // Every value back to zero (numbers, dates, NUMERIC) or empty (texts);
    // streams stay as they are.
    void ClearValues();

protected:
    // Called by Command: one buffer per result column; values from one row.
    void BindColumns(const RowSet& rowset);
    void FetchRow(const DbRow& row);
    void UnbindColumns() { m_columns.clear(); }

private:
    struct Column {
        std::string name;
        ColumnType type;
        DBSTATUS status = DBSTATUS_S_ISNULL;
        DBLENGTH length = 0;
        Value value;
    };

    const Column* Find(DBORDINAL ordinal) const;
    Column* Find(DBORDINAL ordinal);

    std::vector<Column> m_columns;
};

}  // namespace zb
