/*
 * Every Column call passes through ValueFor. It checks the ordinal against the column count and,
 * when a row is bound, yields that column's non-NULL value; the converters then either fill the
 * field or record the ordinal as unconverted.
 */
#include "platform/oledb/ColumnBinder.h"

#include <cstring>
#include <limits>

#include "platform/oledb/Utf16Text.h"

namespace zb {

ColumnBinder ColumnBinder::ForCheck(size_t columnCount)
{
    return ColumnBinder(columnCount, nullptr);
}

ColumnBinder ColumnBinder::ForRow(const DbRow& row)
{
    return ColumnBinder(row.size(), &row);
}

const DbValue* ColumnBinder::ValueFor(DBORDINAL ordinal)
{
    // An out-of-range ordinal sets DB_E_BADORDINAL in both modes, and nothing resets it, so a
    // single bad entry fails the whole map.
    if (ordinal < 1 || ordinal > m_columnCount) {
        m_result = DB_E_BADORDINAL;
        return nullptr;
    }
    if (!m_row)
        return nullptr;
    // Ordinals start at 1, so ordinal 1 reads element 0.
    const DbValue& value = (*m_row)[ordinal - 1];
    return IsNull(value) ? nullptr : &value;
}

template <class Integer> void ColumnBinder::IntegerColumn(DBORDINAL ordinal, Integer& field)
{
    const DbValue* value = ValueFor(ordinal);
    if (!value)
        return;
    const auto number = DbValueToInt64(*value);
    // The range is that of the target field: 40000 into an int16_t is listed as unconverted, and
    // the field keeps its old value.
    if (number && *number >= std::numeric_limits<Integer>::min() && *number <= std::numeric_limits<Integer>::max())
        field = static_cast<Integer>(*number);
    else
        m_unconverted.push_back(ordinal);
}

void ColumnBinder::Column(DBORDINAL ordinal, int32_t& field)
{
    IntegerColumn(ordinal, field);
}

void ColumnBinder::Column(DBORDINAL ordinal, int16_t& field)
{
    IntegerColumn(ordinal, field);
}

void ColumnBinder::Column(DBORDINAL ordinal, double& field)
{
    const DbValue* value = ValueFor(ordinal);
    if (!value)
        return;
    if (const auto number = DbValueToDouble(*value))
        field = *number;
    else
        m_unconverted.push_back(ordinal);
}

void ColumnBinder::YesNoColumn(DBORDINAL ordinal, int16_t& field)
{
    const DbValue* value = ValueFor(ordinal);
    if (!value)
        return;
    // Any non-zero number gives -1: 2.5 becomes -1 and 0.0 becomes 0.
    if (const auto number = DbValueToDouble(*value))
        field = *number != 0.0 ? -1 : 0;
    else
        m_unconverted.push_back(ordinal);
}

void ColumnBinder::TextColumn(DBORDINAL ordinal, char* field, size_t size)
{
    const DbValue* value = ValueFor(ordinal);
    if (!value)
        return;
    const std::string text = DbValueToText(*value);
    // One byte is held back for the terminator; N is at least 1, so size - 1 cannot wrap.
    const auto kept = Utf8Prefix(text, size - 1);
    std::memcpy(field, kept.data(), kept.size());
    field[kept.size()] = '\0';
}

}  // namespace zb
