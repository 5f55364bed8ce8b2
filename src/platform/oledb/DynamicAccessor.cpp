/*
 * Holds one typed buffer per result column and fills it by converting each fetched row's stored
 * values into the column's OLE DB type. BindColumns must run first: it sizes the column list from
 * the rowset and gives every column its type's zero value. FetchRow then runs Convert on each
 * cell, which picks a converter by type; the converter returns value, status and length together.
 * Every accessor reaches a column through Find by 1-based ordinal, so ordinal 0 or one past the
 * count gives false, null or empty rather than touching a column.
 */
#include "platform/oledb/DynamicAccessor.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/oledb/BlobReadStream.h"
#include "platform/oledb/OleDateTime.h"
#include "platform/oledb/Utf16Text.h"
#include "platform/text/AsciiCase.h"

namespace zb {
namespace {

using Value = DynamicAccessor::Value;

// The outcome of converting one cell; FetchRow copies all three fields into the column together.
struct Converted {
    Value value;
    DBSTATUS status = DBSTATUS_S_OK;
    DBLENGTH length = 0;
};

// The variant alternative chosen here fixes which C++ type GetValue and SetValue must name for a
// column; I4 and any type not listed fall to the default int32_t.
Value ZeroValue(DBTYPE type)
{
    switch (type) {
    case DBTYPE_I1: return int8_t{0};
    case DBTYPE_UI1: return uint8_t{0};
    case DBTYPE_I2:
    case DBTYPE_BOOL: return int16_t{0};
    case DBTYPE_UI2: return uint16_t{0};
    case DBTYPE_UI4: return uint32_t{0};
    case DBTYPE_I8:
    case DBTYPE_CY: return int64_t{0};
    case DBTYPE_UI8: return uint64_t{0};
    case DBTYPE_R4: return 0.0f;
    case DBTYPE_R8:
    case DBTYPE_DATE: return 0.0;
    case DBTYPE_NUMERIC: return DB_NUMERIC{};
    case DBTYPE_DBDATE: return DBDATE{};
    case DBTYPE_DBTIME: return DBTIME{};
    case DBTYPE_DBTIMESTAMP: return DBTIMESTAMP{};
    case DBTYPE_STR: return std::string();
    case DBTYPE_WSTR: return std::u16string();
    case DBTYPE_IUNKNOWN: return ComPtr<ISequentialStream>();
    default: return int32_t{0};
    }
}

Converted Failed(DBTYPE type)
{
    // A failed conversion still stores the type's zero, so the variant keeps its alternative, with
    // length 0.
    return {ZeroValue(type), DBSTATUS_E_CANTCONVERTVALUE, 0};
}

template <class T> Converted Integer(const DbValue& value, DBTYPE type)
{
    const auto number = DbValueToInt64(value);
    if (!number)
        return Failed(type);
    // Any non-negative int64 fits in uint64, so only the sign needs checking.
    if constexpr (std::is_same_v<T, uint64_t>) {
        if (*number < 0)
            return Failed(type);
    } else {
        // Both limits are compared as int64: I2 with 40000 fails above 32767, and UI1 with -1
        // fails below 0.
        if (*number < std::numeric_limits<T>::min() || *number > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return Failed(type);
    }
    return {static_cast<T>(*number), DBSTATUS_S_OK, sizeof(T)};
}

std::optional<DBTIMESTAMP> TimestampOf(const DbValue& value)
{
    // A text is read only as a date text, never as a number of days, so "45000" fails here.
    if (const auto* text = std::get_if<std::string>(&value))
        return ParseDateTimeText(*text);
    // Integers and reals are taken as OLE day counts; values out of range make ToTimestamp give
    // nothing.
    if (const auto number = DbValueToDouble(value))
        return OleDateTime(*number).ToTimestamp();
    return std::nullopt;
}

Converted Date(const DbValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        const auto stamp = ParseDateTimeText(*text);
        if (!stamp)
            return Failed(DBTYPE_DATE);
        // Going through OleDateTime rejects years outside 100..9999 and drops any fraction of a
        // second; a time alone such as "06:00" gives 0.25.
        const OleDateTime date(stamp->year, stamp->month, stamp->day, stamp->hour, stamp->minute, stamp->second);
        if (date.GetStatus() != OleDateTime::Status::Valid)
            return Failed(DBTYPE_DATE);
        return {date.Value(), DBSTATUS_S_OK, sizeof(double)};
    }
    const auto number = DbValueToDouble(value);
    if (!number)
        return Failed(DBTYPE_DATE);
    // Numeric day counts pass through without a range check.
    return {*number, DBSTATUS_S_OK, sizeof(double)};
}

Converted DateParts(const DbValue& value, DBTYPE type)
{
    const auto stamp = TimestampOf(value);
    if (!stamp)
        return Failed(type);
    // DBDATE keeps only the calendar fields and DBTIME only the clock fields; a DBTIMESTAMP from
    // text keeps its fraction, while one from a number has fraction 0.
    if (type == DBTYPE_DBDATE)
        return {DBDATE{stamp->year, stamp->month, stamp->day}, DBSTATUS_S_OK, sizeof(DBDATE)};
    if (type == DBTYPE_DBTIME)
        return {DBTIME{stamp->hour, stamp->minute, stamp->second}, DBSTATUS_S_OK, sizeof(DBTIME)};
    return {*stamp, DBSTATUS_S_OK, sizeof(DBTIMESTAMP)};
}

Converted Currency(const DbValue& value)
{
    const auto number = DbValueToDouble(value);
    // Scales to ten-thousandths and rounds, so 12.34567 becomes 123457; a missing number becomes
    // NaN, which the range check below rejects.
    const double amount = number ? std::nearbyint(*number * 10000.0) : NAN;
    if (!(amount >= -9223372036854775808.0 && amount < 9223372036854775808.0))
        return Failed(DBTYPE_CY);
    return {static_cast<int64_t>(amount), DBSTATUS_S_OK, sizeof(int64_t)};
}

Converted Numeric(const DbValue& value, const ColumnType& type)
{
    const auto number = DbValueToDouble(value);
    if (!number)
        return Failed(DBTYPE_NUMERIC);
    // The column's scale sets the power of ten: -1.25 at scale 2 gives magnitude 125, sign 0 and
    // val[0] = 125.
    const double magnitude = std::nearbyint(std::fabs(*number) * std::pow(10.0, type.scale));
    // Keeping the magnitude below 2^63 means only the low eight bytes of val are written; the
    // upper eight stay zero from the initialiser.
    if (!(magnitude < 9223372036854775808.0))
        return Failed(DBTYPE_NUMERIC);
    DB_NUMERIC numeric{};
    numeric.precision = type.precision;
    numeric.scale = type.scale;
    // -0.0 is not below zero, so it gets sign 1.
    numeric.sign = *number < 0 ? 0 : 1;
    auto digits = static_cast<uint64_t>(magnitude);
    for (size_t i = 0; i < 8; ++i, digits >>= 8)
        numeric.val[i] = static_cast<uint8_t>(digits & 0xFF);
    return {numeric, DBSTATUS_S_OK, sizeof(DB_NUMERIC)};
}

Converted Text(const DbValue& value, const ColumnType& type)
{
    // Numbers become their decimal text first, so an integer 42 bound to an STR column reads "42".
    const std::string text = DbValueToText(value);
    if (type.type == DBTYPE_STR) {
        const auto kept = Utf8Prefix(text, type.size);
        return {std::string(kept), kept.size() < text.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK, kept.size()};
    }
    const std::u16string wide = Utf8ToUtf16(text);
    // WSTR sizes count UTF-16 units while the length counts bytes: size 3 with "hello" keeps
    // "hel", with status truncated and length 6.
    const auto kept = Utf16Prefix(wide, type.size);
    return {std::u16string(kept), kept.size() < wide.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK,
            kept.size() * sizeof(char16_t)};
}

Converted Stream(const DbValue& value)
{
    DbBlob bytes;
    if (const auto* blob = std::get_if<DbBlob>(&value))
        bytes = *blob;
    else {
        const std::string text = DbValueToText(value);
        bytes.assign(text.begin(), text.end());
    }
    const DBLENGTH length = bytes.size();
    return {BlobReadStream::Create(std::move(bytes)), DBSTATUS_S_OK, length};
}

Converted Convert(const DbValue& value, const ColumnType& type)
{
    // NULL is checked before the type dispatch, so every type, streams included, reads as its zero
    // with status ISNULL.
    if (IsNull(value))
        return {ZeroValue(type.type), DBSTATUS_S_ISNULL, 0};
    switch (type.type) {
    case DBTYPE_I1: return Integer<int8_t>(value, type.type);
    case DBTYPE_UI1: return Integer<uint8_t>(value, type.type);
    case DBTYPE_I2: return Integer<int16_t>(value, type.type);
    case DBTYPE_UI2: return Integer<uint16_t>(value, type.type);
    case DBTYPE_I4: return Integer<int32_t>(value, type.type);
    case DBTYPE_UI4: return Integer<uint32_t>(value, type.type);
    case DBTYPE_I8: return Integer<int64_t>(value, type.type);
    case DBTYPE_UI8: return Integer<uint64_t>(value, type.type);
    case DBTYPE_BOOL: {
        const auto number = DbValueToDouble(value);
        if (!number)
            return Failed(type.type);
        // Any non-zero number, including a text such as "0.5", becomes -1; zero becomes 0.
        return {int16_t(*number != 0.0 ? -1 : 0), DBSTATUS_S_OK, sizeof(int16_t)};
    }
    case DBTYPE_R4: {
        const auto number = DbValueToDouble(value);
        if (!number)
            return Failed(type.type);
        return {static_cast<float>(*number), DBSTATUS_S_OK, sizeof(float)};
    }
    case DBTYPE_R8: {
        const auto number = DbValueToDouble(value);
        if (!number)
            return Failed(type.type);
        return {*number, DBSTATUS_S_OK, sizeof(double)};
    }
    case DBTYPE_CY: return Currency(value);
    case DBTYPE_DATE: return Date(value);
    case DBTYPE_DBDATE:
    case DBTYPE_DBTIME:
    case DBTYPE_DBTIMESTAMP: return DateParts(value, type.type);
    case DBTYPE_NUMERIC: return Numeric(value, type);
    case DBTYPE_STR:
    case DBTYPE_WSTR: return Text(value, type);
    case DBTYPE_IUNKNOWN: return Stream(value);
    // Types without a converter report a failed conversion.
    default: return Failed(type.type);
    }
}

}  // namespace

bool DynamicAccessor::GetColumnType(DBORDINAL ordinal, DBTYPE* type) const
{
    const Column* column = Find(ordinal);
    if (!column || !type)
        return false;
    *type = column->type.type;
    return true;
}

std::string_view DynamicAccessor::GetColumnName(DBORDINAL ordinal) const
{
    const Column* column = Find(ordinal);
    return column ? std::string_view(column->name) : std::string_view();
}

bool DynamicAccessor::GetOrdinal(std::string_view name, DBORDINAL* ordinal) const
{
    // A linear search from the first column, so with duplicate names the lowest ordinal wins; the
    // pointer may be null to test existence only.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (EqualsIgnoreAsciiCase(m_columns[i].name, name)) {
            if (ordinal)
                *ordinal = i + 1;
            return true;
        }
    }
    return false;
}

bool DynamicAccessor::GetColumnSize(DBORDINAL ordinal, DBLENGTH* size) const
{
    const Column* column = Find(ordinal);
    if (!column || !size)
        return false;
    *size = column->type.size;
    return true;
}

bool DynamicAccessor::GetStatus(DBORDINAL ordinal, DBSTATUS* status) const
{
    const Column* column = Find(ordinal);
    if (!column || !status)
        return false;
    *status = column->status;
    return true;
}

bool DynamicAccessor::SetStatus(DBORDINAL ordinal, DBSTATUS status)
{
    Column* column = Find(ordinal);
    if (!column)
        return false;
    column->status = status;
    return true;
}

bool DynamicAccessor::GetLength(DBORDINAL ordinal, DBLENGTH* length) const
{
    const Column* column = Find(ordinal);
    if (!column || !length)
        return false;
    *length = column->length;
    return true;
}

bool DynamicAccessor::SetLength(DBORDINAL ordinal, DBLENGTH length)
{
    Column* column = Find(ordinal);
    if (!column)
        return false;
    column->length = length;
    return true;
}

bool DynamicAccessor::GetText(DBORDINAL ordinal, std::string& text) const
{
    // STR is tried before WSTR; a column holds exactly one of them.
    if (const auto* narrow = GetValue<std::string>(ordinal)) {
        text = *narrow;
        return true;
    }
    if (const auto* wide = GetValue<std::u16string>(ordinal)) {
        text = Utf16ToUtf8(*wide);
        return true;
    }
    return false;
}

bool DynamicAccessor::SetText(DBORDINAL ordinal, std::string_view text)
{
    Column* column = Find(ordinal);
    if (!column)
        return false;
    // Only the value and length change; a status such as ISNULL from the last fetch stays until
    // SetStatus.
    if (auto* narrow = std::get_if<std::string>(&column->value)) {
        *narrow = Utf8Prefix(text, column->type.size);
        column->length = narrow->size();
        return true;
    }
    if (auto* wide = std::get_if<std::u16string>(&column->value)) {
        *wide = Utf16Prefix(Utf8ToUtf16(text), column->type.size);
        column->length = wide->size() * sizeof(char16_t);
        return true;
    }
    return false;
}

void DynamicAccessor::ClearValues()
{
    for (Column& column : m_columns) {
        // Status and length are left as the last fetch set them.
        if (!std::holds_alternative<ComPtr<ISequentialStream>>(column.value))
            column.value = ZeroValue(column.type.type);
    }
}

void DynamicAccessor::BindColumns(const RowSet& rowset)
{
    // Clearing before resizing makes every column start from its default status ISNULL and length
    // 0 instead of keeping a previous command's state.
    m_columns.clear();
    m_columns.resize(rowset.Columns().size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i].name = rowset.Columns()[i].name;
        m_columns[i].type = ResultColumnType(rowset, i);
        m_columns[i].value = ZeroValue(m_columns[i].type.type);
    }
}

void DynamicAccessor::FetchRow(const DbRow& row)
{
    // Stops at the shorter of the two; columns past the end of a short row keep the value, status
    // and length of the previous row.
    for (size_t i = 0; i < m_columns.size() && i < row.size(); ++i) {
        Converted converted = Convert(row[i], m_columns[i].type);
        m_columns[i].value = std::move(converted.value);
        m_columns[i].status = converted.status;
        m_columns[i].length = converted.length;
    }
}

const DynamicAccessor::Column* DynamicAccessor::Find(DBORDINAL ordinal) const
{
    // Ordinals are 1-based, so 0 and anything past the count give null.
    if (ordinal < 1 || ordinal > m_columns.size())
        return nullptr;
    return &m_columns[ordinal - 1];
}

DynamicAccessor::Column* DynamicAccessor::Find(DBORDINAL ordinal)
{
    if (ordinal < 1 || ordinal > m_columns.size())
        return nullptr;
    return &m_columns[ordinal - 1];
}

}  // namespace zb
