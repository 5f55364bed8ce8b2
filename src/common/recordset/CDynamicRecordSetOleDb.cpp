/*
 * Adds typed reads and writes to its Base rowset. Each overload that takes a name finds the column
 * ordinal with ColumnOrdinal and then calls the ordinal overload. Getters read through the shared
 * column conversion functions. Setters switch on the column's DBTYPE and refuse any type they do
 * not handle. Execute opens the rowset for SQL with parameters and traces both the text and the
 * HRESULT, and every move calls ClearValues first. Blobs pass through ISequentialStream columns:
 * they are read in 64 KiB pieces and written into a new CRecordSetBlobStream. The free functions
 * read the same way from a bare DynamicAccessor pointer and return 0, an empty text or 1900-01-01
 * when it is null.
 */
#include "common/recordset/CDynamicRecordSetOleDb.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/logging/TraceLog.h"
#include "common/recordset/CRecordSetBlobStream.h"
#include "common/recordset/ColumnConversion.h"
#include "platform/oledb/Utf16Text.h"

namespace {

using zb::ColumnConversion;
using zb::ColumnOrdinal;

// Size of each Read in GetBlob; the whole column is gathered piece by piece.
constexpr size_t kBlobPiece = 65536;

// Rules for the member getters, with the last two flags fixed to true. FreeRules differs: its
// second flag is false, and its third is true for number reads and false for text reads.
ColumnConversion MemberRules(bool convert)
{
    return ColumnConversion{convert, true, true};
}

ColumnConversion FreeRules(bool convert, bool streams)
{
    return ColumnConversion{convert, false, streams};
}

// GetDate's fallback for a missing value: 1900-01-01 with Null status, so a caller can tell it
// apart from a real date.
zb::OleDateTime NullDate()
{
    zb::OleDateTime date(1900, 1, 1, 0, 0, 0);
    date.SetStatus(zb::OleDateTime::Status::Null);
    return date;
}

}  // namespace

CDynamicRecordSetOleDb::CDynamicRecordSetOleDb()
{
    // Every instance binds its logger to the TraceLog returned by Instance(), under the class
    // name.
    TraceLog::Instance()->CreateLogger(m_logger, "CDynamicRecordSetOleDb", LEVEL_PARENT);
}

CDynamicRecordSetOleDb::~CDynamicRecordSetOleDb() = default;

bool CDynamicRecordSetOleDb::Execute(const zb::Session& session, std::string_view sql,
                                     const std::vector<zb::DbValue>& parameters)
{
    // m_sql holds the text through Open and the traces; Close clears it.
    m_sql = sql;
    // SetSourcePosition returns the logger and keeps the position for this one Trace only, which
    // is why it is set again before the second trace.
    m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Trace("Executing SQL: %s", m_sql.c_str());
    const HRESULT hr = Open(session, m_sql, parameters);
    m_logger.SetSourcePosition(__LINE__, __FILE_NAME__)
        .Trace("Executing SQL result: 0x%08X", static_cast<unsigned>(hr));
    // Any success code counts as success, including S_FALSE.
    return SUCCEEDED(hr);
}

void CDynamicRecordSetOleDb::Close()
{
    Base::Close();
    m_sql.clear();
}

bool CDynamicRecordSetOleDb::MoveFirst()
{
    return Move(&Base::MoveFirst, false);
}

bool CDynamicRecordSetOleDb::MoveLast()
{
    return Move(&Base::MoveLast, false);
}

bool CDynamicRecordSetOleDb::MovePrev()
{
    return Move(&Base::MovePrev, false);
}

bool CDynamicRecordSetOleDb::MoveNext()
{
    return Move(&Base::MoveNext, true);
}

// MoveNext reports true only on S_OK, because a success code such as DB_S_ENDOFROWSET means no row
// was reached; the other moves accept any success code.
bool CDynamicRecordSetOleDb::Move(HRESULT (Base::*move)(), bool onlyOnRow)
{
    // Values buffered for the old row are dropped before the move, even when the move then fails.
    ClearValues();
    const HRESULT hr = (this->*move)();
    return onlyOnRow ? hr == S_OK : SUCCEEDED(hr);
}

int32_t CDynamicRecordSetOleDb::GetInt(DBORDINAL ordinal, bool convert) const
{
    return zb::ColumnAsInt(*this, ordinal, MemberRules(convert));
}

int32_t CDynamicRecordSetOleDb::GetInt(std::string_view name, bool convert) const
{
    // The name is resolved to an ordinal first; every name overload below works the same way.
    return GetInt(ColumnOrdinal(*this, name), convert);
}

int32_t CDynamicRecordSetOleDb::GetBool(DBORDINAL ordinal, bool convert) const
{
    return zb::ColumnAsBool(*this, ordinal, MemberRules(convert));
}

int32_t CDynamicRecordSetOleDb::GetBool(std::string_view name, bool convert) const
{
    return GetBool(ColumnOrdinal(*this, name), convert);
}

double CDynamicRecordSetOleDb::GetDouble(DBORDINAL ordinal, bool convert) const
{
    return zb::ColumnAsDouble(*this, ordinal, MemberRules(convert));
}

double CDynamicRecordSetOleDb::GetDouble(std::string_view name, bool convert) const
{
    return GetDouble(ColumnOrdinal(*this, name), convert);
}

std::string CDynamicRecordSetOleDb::GetString(DBORDINAL ordinal, bool convert) const
{
    return zb::ColumnAsString(*this, ordinal, MemberRules(convert));
}

std::string CDynamicRecordSetOleDb::GetString(std::string_view name, bool convert) const
{
    return GetString(ColumnOrdinal(*this, name), convert);
}

zb::OleDateTime CDynamicRecordSetOleDb::GetDate(DBORDINAL ordinal) const
{
    return zb::ColumnAsDate(*this, ordinal, NullDate());
}

zb::OleDateTime CDynamicRecordSetOleDb::GetDate(std::string_view name) const
{
    return GetDate(ColumnOrdinal(*this, name));
}

bool CDynamicRecordSetOleDb::GetBlob(DBORDINAL ordinal, std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    // Only stream columns (DBTYPE_IUNKNOWN) hold a blob; any other column type fails and leaves
    // bytes empty.
    if (ColumnType(ordinal) != DBTYPE_IUNKNOWN)
        return false;
    ISequentialStream* stream = GetValue<zb::ComPtr<ISequentialStream>>(ordinal)->Get();
    // A null stream reads as an empty blob and counts as success.
    if (!stream)
        return true;
    std::vector<uint8_t> piece(kBlobPiece);
    for (;;) {
        uint32_t read = 0;
        // A failed Read returns false but leaves the bytes gathered so far in bytes.
        if (FAILED(stream->Read(piece.data(), static_cast<uint32_t>(piece.size()), &read)))
            return false;
        if (read == 0)
            return true;
        // read is capped at the piece size, so a larger reported count never reaches past the
        // buffer.
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + std::min<size_t>(read, piece.size()));
    }
}

bool CDynamicRecordSetOleDb::GetBlob(std::string_view name, std::vector<uint8_t>& bytes) const
{
    return GetBlob(ColumnOrdinal(*this, name), bytes);
}

bool CDynamicRecordSetOleDb::SetInt(DBORDINAL ordinal, int32_t value)
{
    switch (ColumnType(ordinal)) {
    // The value is cast to the column's width, so a value out of range wraps: 70000 into DBTYPE_I2
    // stores 4464, and -1 into DBTYPE_UI4 stores 4294967295.
    case DBTYPE_I2: return SetValue(ordinal, static_cast<int16_t>(value));
    case DBTYPE_UI2: return SetValue(ordinal, static_cast<uint16_t>(value));
    case DBTYPE_I4: return SetValue(ordinal, value);
    case DBTYPE_UI4: return SetValue(ordinal, static_cast<uint32_t>(value));
    case DBTYPE_I1: return SetValue(ordinal, static_cast<int8_t>(value));
    case DBTYPE_UI1: return SetValue(ordinal, static_cast<uint8_t>(value));
    case DBTYPE_I8: return SetValue(ordinal, static_cast<int64_t>(value));
    case DBTYPE_UI8: return SetValue(ordinal, static_cast<uint64_t>(static_cast<int64_t>(value)));
    default: return false;
    }
}

bool CDynamicRecordSetOleDb::SetInt(std::string_view name, int32_t value)
{
    return SetInt(ColumnOrdinal(*this, name), value);
}

bool CDynamicRecordSetOleDb::SetBool(DBORDINAL ordinal, bool value)
{
    // DBTYPE_BOOL holds a VARIANT_BOOL, where true is -1 (all bits set), not 1.
    if (ColumnType(ordinal) == DBTYPE_BOOL)
        return SetValue(ordinal, static_cast<int16_t>(value ? -1 : 0));
    switch (ColumnType(ordinal)) {
    case DBTYPE_I2:
    case DBTYPE_I4:
    case DBTYPE_I1:
    case DBTYPE_UI1:
    case DBTYPE_UI2:
    case DBTYPE_UI4:
    case DBTYPE_I8:
    // Integer columns get 1 or 0, with the width handled by SetInt.
    case DBTYPE_UI8: return SetInt(ordinal, value ? 1 : 0);
    default: return false;
    }
}

bool CDynamicRecordSetOleDb::SetBool(std::string_view name, bool value)
{
    return SetBool(ColumnOrdinal(*this, name), value);
}

bool CDynamicRecordSetOleDb::SetDouble(DBORDINAL ordinal, double value)
{
    switch (ColumnType(ordinal)) {
    case DBTYPE_R4:
        // A value beyond the float range has no float to become.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            return false;
        return SetValue(ordinal, static_cast<float>(value));
    case DBTYPE_R8: return SetValue(ordinal, value);
    case DBTYPE_CY: {
        // DBTYPE_CY counts ten-thousandths in a 64-bit integer: 1.23456 becomes 12345.6, plus 0.5
        // gives 12346.1, and trunc stores 12346.
        const double amount = std::trunc(value * 10000.0 + 0.5);
        // The negated test also rejects NaN, for which every comparison is false. The upper bound,
        // 2^63, is excluded because it does not fit in int64_t.
        if (!(amount >= -9223372036854775808.0 && amount < 9223372036854775808.0))
            return false;
        return SetValue(ordinal, static_cast<int64_t>(amount));
    }
    default: return false;
    }
}

bool CDynamicRecordSetOleDb::SetDouble(std::string_view name, double value)
{
    return SetDouble(ColumnOrdinal(*this, name), value);
}

bool CDynamicRecordSetOleDb::SetString(DBORDINAL ordinal, std::string_view value)
{
    switch (ColumnType(ordinal)) {
    case DBTYPE_STR:
    case DBTYPE_WSTR: return SetText(ordinal, value);
    case DBTYPE_IUNKNOWN: {
        // Stream columns get the text as UTF-16 bytes, low byte of each unit first, so 'A' becomes
        // 0x41 then 0x00.
        const std::u16string wide = zb::Utf8ToUtf16(value);
        std::vector<uint8_t> bytes;
        bytes.reserve(wide.size() * 2);
        for (const char16_t unit : wide) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        // An empty text is an empty stream: its buffer is still a buffer, so the write succeeds.
        const uint8_t none = 0;
        return SetBlobData(ordinal, bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    default: return false;
    }
}

bool CDynamicRecordSetOleDb::SetString(std::string_view name, std::string_view value)
{
    return SetString(ColumnOrdinal(*this, name), value);
}

bool CDynamicRecordSetOleDb::SetDate(DBORDINAL ordinal, const zb::OleDateTime& value)
{
    const auto stamp = value.ToTimestamp();
    // When ToTimestamp gives no value, the write fails before any column type is tried.
    if (!stamp)
        return false;
    switch (ColumnType(ordinal)) {
    // DBTYPE_DATE takes the raw date value. DBDATE and DBTIME take only the date or the time part
    // of the timestamp, so a DBTIME column loses the day.
    case DBTYPE_DATE: return SetValue(ordinal, value.Value());
    case DBTYPE_DBDATE: return SetValue(ordinal, DBDATE{stamp->year, stamp->month, stamp->day});
    case DBTYPE_DBTIME: return SetValue(ordinal, DBTIME{stamp->hour, stamp->minute, stamp->second});
    case DBTYPE_DBTIMESTAMP: return SetValue(ordinal, *stamp);
    default: return false;
    }
}

bool CDynamicRecordSetOleDb::SetDate(std::string_view name, const zb::OleDateTime& value)
{
    return SetDate(ColumnOrdinal(*this, name), value);
}

bool CDynamicRecordSetOleDb::SetBlob(DBORDINAL ordinal, const std::vector<uint8_t>& bytes)
{
    return SetBlobData(ordinal, bytes.data(), bytes.size());
}

bool CDynamicRecordSetOleDb::SetBlob(std::string_view name, const std::vector<uint8_t>& bytes)
{
    return SetBlob(ColumnOrdinal(*this, name), bytes);
}

bool CDynamicRecordSetOleDb::SetBlobData(DBORDINAL ordinal, const void* data, size_t count)
{
    if (ColumnType(ordinal) != DBTYPE_IUNKNOWN)
        return false;
    DBSTATUS status = DBSTATUS_S_ISNULL;
    // Only a column whose status reads as DBSTATUS_S_OK is emptied first; a null status, or a
    // failed status read, leaves the column as it is.
    if (GetStatus(ordinal, &status) && status == DBSTATUS_S_OK)
        SetValue(ordinal, zb::ComPtr<ISequentialStream>());

    zb::ComPtr<ISequentialStream> stream;
    stream.Attach(new CRecordSetBlobStream(true));
    // Write takes a 32-bit count, so data beyond 4 GiB is refused without writing and the column
    // is set to null.
    const bool fits = count <= std::numeric_limits<uint32_t>::max();
    uint32_t written = 0;
    if (!fits || FAILED(stream->Write(data, static_cast<uint32_t>(count), &written))) {
        // On failure the column ends up null with length 0, whatever it held before.
        SetStatus(ordinal, DBSTATUS_S_ISNULL);
        SetLength(ordinal, 0);
        return false;  // the stream goes with its last reference
    }
    SetValue(ordinal, stream);
    SetStatus(ordinal, DBSTATUS_S_OK);
    // The length is in bytes, not characters: a 3-character text stored through SetString gives 6.
    SetLength(ordinal, count);
    return true;
}

DBTYPE CDynamicRecordSetOleDb::ColumnType(DBORDINAL ordinal) const
{
    // A failed lookup, such as an unknown ordinal, gives DBTYPE_EMPTY, which every setter rejects
    // and which makes GetBlob fail.
    DBTYPE type = DBTYPE_EMPTY;
    return GetColumnType(ordinal, &type) ? type : DBTYPE_EMPTY;
}

// Repeats each occurrence of character: for "it's" and a single quote it gives "it''s", the form a
// quote takes inside an SQL string literal.
std::string DoubleCharacter(std::string_view text, char character)
{
    std::string doubled;
    doubled.reserve(text.size());
    for (const char c : text) {
        doubled += c;
        if (c == character)
            doubled += c;
    }
    return doubled;
}

int32_t GetColumnInt(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert)
{
    // A null accessor gives 0; otherwise the column is read under FreeRules with the stream flag
    // set.
    return accessor ? zb::ColumnAsInt(*accessor, ordinal, FreeRules(convert, true)) : 0;
}

int32_t GetColumnInt(const zb::DynamicAccessor* accessor, std::string_view name, bool convert)
{
    return accessor ? GetColumnInt(accessor, ColumnOrdinal(*accessor, name), convert) : 0;
}

double GetColumnDouble(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert)
{
    return accessor ? zb::ColumnAsDouble(*accessor, ordinal, FreeRules(convert, true)) : 0.0;
}

double GetColumnDouble(const zb::DynamicAccessor* accessor, std::string_view name, bool convert)
{
    return accessor ? GetColumnDouble(accessor, ColumnOrdinal(*accessor, name), convert) : 0.0;
}

std::string GetColumnString(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert)
{
    // Text reads clear FreeRules' third flag, while number reads set it.
    return accessor ? zb::ColumnAsString(*accessor, ordinal, FreeRules(convert, false)) : std::string();
}

std::string GetColumnString(const zb::DynamicAccessor* accessor, std::string_view name, bool convert)
{
    return accessor ? GetColumnString(accessor, ColumnOrdinal(*accessor, name), convert) : std::string();
}

zb::OleDateTime GetColumnDate(const zb::DynamicAccessor* accessor, DBORDINAL ordinal)
{
    // Unlike NullDate, this fallback keeps the status it was built with, so a missing value looks
    // like a real date.
    const zb::OleDateTime fallback(1900, 1, 1, 0, 0, 0);
    return accessor ? zb::ColumnAsDate(*accessor, ordinal, fallback) : fallback;
}

zb::OleDateTime GetColumnDate(const zb::DynamicAccessor* accessor, std::string_view name)
{
    // With a null accessor the name is never looked up; the ordinal overload is called with 0 only
    // so that it returns the fallback date.
    return accessor ? GetColumnDate(accessor, ColumnOrdinal(*accessor, name)) : GetColumnDate(accessor, 0);
}
