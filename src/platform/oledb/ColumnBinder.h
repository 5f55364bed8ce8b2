#pragma once
// Binds the fields of a fixed row record to result columns by ordinal: the
// column map of a table accessor. A record lists its fields once,
//
//     void ColumnMap(zb::ColumnBinder& map)
//     {
//         map.Column(1, DeviceId);           // int32_t: I4
//         map.Column(3, Sortorder);          // int16_t: I2
//         map.Column(4, TALVEN);             // char[N]: STR, at most N-1 bytes
//         map.YesNoColumn(7, MultiplyKWater) // int16_t: BOOL, -1 or 0
//     }
//
// and the same map serves to check the binding against an executed command
// (every ordinal must exist) and to copy one row into the fields. A NULL or a
// value that does not convert leaves its field as the move cleared it (0 or
// empty); the ordinals of values that did not convert (a text in a number
// column, a number out of the field's range) are listed, so that the caller
// need not take the 0 for data. A text is cut to N-1 bytes, never inside a
// UTF-8 character.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/oledb/DbType.h"
#include "platform/oledb/RowSet.h"

namespace zb {

class ColumnBinder {
public:
    // A binder that only checks that every ordinal is within the column count.
    static ColumnBinder ForCheck(size_t columnCount);
    // A binder that copies the values of a row into the fields.
    static ColumnBinder ForRow(const DbRow& row);

    void Column(DBORDINAL ordinal, int32_t& field);
    void Column(DBORDINAL ordinal, int16_t& field);
    void Column(DBORDINAL ordinal, double& field);
    template <size_t N> void Column(DBORDINAL ordinal, char (&field)[N])
    {
        static_assert(N > 0);
        TextColumn(ordinal, field, N);
    }
    void YesNoColumn(DBORDINAL ordinal, int16_t& field);

    // S_OK, or DB_E_BADORDINAL when an ordinal was out of range.
    HRESULT Result() const { return m_result; }

    // Ordinals whose value was not NULL but did not convert, in map order.
    const std::vector<DBORDINAL>& Unconverted() const { return m_unconverted; }

private:
    ColumnBinder(size_t columnCount, const DbRow* row) : m_columnCount(columnCount), m_row(row) { }

    // The value to copy for that ordinal; null when only checking or when
    // the value is NULL.
    const DbValue* ValueFor(DBORDINAL ordinal);
    void TextColumn(DBORDINAL ordinal, char* field, size_t size);
    template <class Integer> void IntegerColumn(DBORDINAL ordinal, Integer& field);

    size_t m_columnCount;
    const DbRow* m_row;
    HRESULT m_result = S_OK;
    std::vector<DBORDINAL> m_unconverted;
};

}  // namespace zb
