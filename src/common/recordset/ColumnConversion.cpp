/*
 * Converts one bound column of a dynamic accessor into an int, a truth value, a double, a text or
 * a date. Read sorts the column by its OLE DB type into a Reading that holds its integer, double
 * or text form. Each ColumnAs getter then picks from that form by the Kind and the convert flag.
 * The rules' currency and streams flags decide at Read time whether CY and IUNKNOWN columns are
 * recognized at all. Dates, ordinals, NUMERIC decoding and stream text have helpers of their own.
 */
#include "common/recordset/ColumnConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/numbertext/TruncToInt.h"
#include "platform/oledb/Utf16Text.h"
#include "platform/text/LeadingInteger.h"

namespace zb {
namespace {

// A column's value in the three forms the getters start from.
struct Reading {
    // Kind stays None for an ordinal whose type cannot be learned, for an unhandled type, and for
    // CY or IUNKNOWN columns that the rules switch off; every getter gives its default for None.
    enum class Kind { None, Integer, Real, Currency, Numeric, Bool, Text, Stream } kind = Kind::None;
    int64_t integer = 0;  // Integer (the value), Currency (the raw amount), Bool (-1/0)
    double real = 0.0;  // Real, Currency (the amount), Numeric, and integers as double
    std::string text;  // Text
    ISequentialStream* stream = nullptr;
};

// Each integer type is stored both as int64 and as double, so a UI4 of 4294967295 reads as integer
// -1 but as real 4294967295.0.
Reading Read(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules)
{
    Reading reading;
    DBTYPE type = DBTYPE_EMPTY;
    if (!accessor.GetColumnType(ordinal, &type))
        return reading;
    auto integer = [&](int64_t value, double asDouble) {
        reading.kind = Reading::Kind::Integer;
        reading.integer = value;
        reading.real = asDouble;
    };
    switch (type) {
    case DBTYPE_I1: integer(*accessor.GetValue<int8_t>(ordinal), *accessor.GetValue<int8_t>(ordinal)); break;
    case DBTYPE_UI1: integer(*accessor.GetValue<uint8_t>(ordinal), *accessor.GetValue<uint8_t>(ordinal)); break;
    case DBTYPE_I2: integer(*accessor.GetValue<int16_t>(ordinal), *accessor.GetValue<int16_t>(ordinal)); break;
    case DBTYPE_UI2: integer(*accessor.GetValue<uint16_t>(ordinal), *accessor.GetValue<uint16_t>(ordinal)); break;
    case DBTYPE_I4: integer(*accessor.GetValue<int32_t>(ordinal), *accessor.GetValue<int32_t>(ordinal)); break;
    case DBTYPE_UI4: {
        const uint32_t value = *accessor.GetValue<uint32_t>(ordinal);
        integer(static_cast<int32_t>(value), value);
        break;
    }
    case DBTYPE_I8: {
        const int64_t value = *accessor.GetValue<int64_t>(ordinal);
        integer(value, static_cast<double>(value));
        break;
    }
    case DBTYPE_UI8: {
        const uint64_t value = *accessor.GetValue<uint64_t>(ordinal);
        integer(static_cast<int64_t>(value), static_cast<double>(value));
        break;
    }
    case DBTYPE_R4:
        reading.kind = Reading::Kind::Real;
        reading.real = *accessor.GetValue<float>(ordinal);
        break;
    case DBTYPE_R8:
        reading.kind = Reading::Kind::Real;
        reading.real = *accessor.GetValue<double>(ordinal);
        break;
    // The raw CY is a count of ten-thousandths: a raw 12345 gives the amount 1.2345.
    case DBTYPE_CY:
        if (rules.currency) {
            reading.kind = Reading::Kind::Currency;
            reading.integer = *accessor.GetValue<int64_t>(ordinal);
            reading.real = static_cast<double>(reading.integer) / 10000.0;
        }
        break;
    case DBTYPE_NUMERIC:
        reading.kind = Reading::Kind::Numeric;
        reading.real = DecodeNumeric(*accessor.GetValue<DB_NUMERIC>(ordinal));
        break;
    // The 16-bit value is the VARIANT_BOOL: -1 is true and 0 is false.
    case DBTYPE_BOOL:
        reading.kind = Reading::Kind::Bool;
        reading.integer = *accessor.GetValue<int16_t>(ordinal);
        break;
    case DBTYPE_STR:
    case DBTYPE_WSTR:
        reading.kind = Reading::Kind::Text;
        accessor.GetText(ordinal, reading.text);
        break;
    case DBTYPE_IUNKNOWN:
        if (rules.streams) {
            reading.kind = Reading::Kind::Stream;
            reading.stream = accessor.GetValue<ComPtr<ISequentialStream>>(ordinal)->Get();
        }
        break;
    default: break;
    }
    return reading;
}

// Keeps the low 32 bits and passes through the unsigned types so that the narrowing is modular:
// 0x100000005 gives 5, and 4294967295 gives -1.
int32_t LowBits(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Formats twice. A first vsnprintf on a copy of the arguments measures the length, since a va_list
// can be walked only once; the second writes into a string of exactly that size. The +1 leaves
// room for the terminating zero, and a negative length gives empty text.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

}  // namespace

// Integer and NUMERIC columns are read even without convert. CY divides the raw count by 10000,
// truncating toward zero: a raw 25000 (2.5) gives 2, and a raw -25000 gives -2. A BOOL column
// gives 0 here.
int32_t ColumnAsInt(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules)
{
    const Reading r = Read(accessor, ordinal, rules);
    switch (r.kind) {
    case Reading::Kind::Integer: return LowBits(r.integer);
    case Reading::Kind::Numeric: return TruncToInt(r.real);
    case Reading::Kind::Real: return rules.convert ? TruncToInt(r.real) : 0;
    case Reading::Kind::Currency: return rules.convert ? LowBits(r.integer / 10000) : 0;
    case Reading::Kind::Text: return rules.convert ? ParseLeadingInteger(r.text) : 0;
    default: return 0;
    }
}

// Only -1 counts as true for a BOOL column, so a stored 1 reads as 0. With convert, other kinds
// give their numeric value, so an integer 2 stays 2 rather than becoming 1.
int32_t ColumnAsBool(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules)
{
    const Reading r = Read(accessor, ordinal, rules);
    if (r.kind == Reading::Kind::Bool)
        return r.integer == -1 ? 1 : 0;
    if (!rules.convert)
        return 0;
    switch (r.kind) {
    case Reading::Kind::Integer:
    case Reading::Kind::Currency: return LowBits(r.integer);
    case Reading::Kind::Real:
    case Reading::Kind::Numeric: return TruncToInt(r.real);
    case Reading::Kind::Text: return ParseLeadingInteger(r.text);
    default: return 0;
    }
}

// Real, CY and NUMERIC columns are read without convert. Integers and text are read only with it,
// text through atof, so "12abc" gives 12.0. BOOL gives 0.0.
double ColumnAsDouble(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules)
{
    const Reading r = Read(accessor, ordinal, rules);
    switch (r.kind) {
    case Reading::Kind::Real:
    case Reading::Kind::Currency:
    case Reading::Kind::Numeric: return r.real;
    case Reading::Kind::Integer: return rules.convert ? r.real : 0.0;
    case Reading::Kind::Text: return rules.convert ? std::atof(r.text.c_str()) : 0.0;
    default: return 0.0;
    }
}

// "%f" prints six decimals, so 1.5 gives "1.500000". A stream column is read through to its end,
// which moves the stream's position. BOOL gives empty text even with convert.
std::string ColumnAsString(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules)
{
    const Reading r = Read(accessor, ordinal, rules);
    if (r.kind == Reading::Kind::Text)
        return r.text;
    if (!rules.convert)
        return {};
    switch (r.kind) {
    case Reading::Kind::Integer: return Format("%d", LowBits(r.integer));
    case Reading::Kind::Real:
    case Reading::Kind::Currency:
    case Reading::Kind::Numeric: return Format("%f", r.real);
    case Reading::Kind::Stream: return StreamText(r.stream);
    default: return {};
    }
}

// An ordinal whose type cannot be learned also gives the fallback.
OleDateTime ColumnAsDate(const DynamicAccessor& accessor, DBORDINAL ordinal, const OleDateTime& fallback)
{
    DBTYPE type = DBTYPE_EMPTY;
    if (!accessor.GetColumnType(ordinal, &type))
        return fallback;
    switch (type) {
    case DBTYPE_DATE: return OleDateTime(*accessor.GetValue<double>(ordinal));
    case DBTYPE_DBDATE: {
        const DBDATE& d = *accessor.GetValue<DBDATE>(ordinal);
        return OleDateTime(d.year, d.month, d.day, 0, 0, 0);
    }
    case DBTYPE_DBTIME: {
        const DBTIME& t = *accessor.GetValue<DBTIME>(ordinal);
        return OleDateTime(1900, 1, 1, t.hour, t.minute, t.second);
    }
    case DBTYPE_DBTIMESTAMP: {
        const DBTIMESTAMP& s = *accessor.GetValue<DBTIMESTAMP>(ordinal);
        return OleDateTime(s.year, s.month, s.day, s.hour, s.minute, s.second);
    }
    default: return fallback;
    }
}

DBORDINAL ColumnOrdinal(const DynamicAccessor& accessor, std::string_view name)
{
    DBORDINAL ordinal = 0;
    return accessor.GetOrdinal(name, &ordinal) ? ordinal : 0;
}

// The bytes 0x39 and 0x30 in val[0] and val[1] (least significant first) give 12345; scale 2 makes
// it 123.45, and sign 0 makes it -123.45. Bytes past the eighth are not read.
double DecodeNumeric(const DB_NUMERIC& numeric)
{
    uint64_t magnitude = 0;
    for (size_t i = 8; i-- > 0;)
        magnitude = magnitude << 8 | numeric.val[i];
    double value = static_cast<double>(static_cast<int64_t>(magnitude));
    for (uint8_t i = 0; i < numeric.scale; ++i)
        value /= 10.0;
    return numeric.sign == 0 ? -value : value;
}

// Reads 1024-byte pieces until a read fails or comes back short, so a stream of exactly 1024 bytes
// takes a second, empty read. A failing read keeps the bytes already gathered.
std::string StreamText(ISequentialStream* stream)
{
    if (!stream)
        return {};
    constexpr uint32_t kPiece = 1024;
    std::string bytes;
    for (;;) {
        char piece[kPiece];
        uint32_t read = 0;
        const HRESULT hr = stream->Read(piece, kPiece, &read);
        if (FAILED(hr))
            break;
        bytes.append(piece, std::min(read, kPiece));
        if (read < kPiece)
            break;
    }
    // The bytes 'A', 0, 'B', 0 hold a zero byte, so they pair up little-endian as the units u"AB"
    // and give "AB"; an odd last byte is dropped.
    if (bytes.find('\0') == std::string::npos)
        return bytes;
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    // The text ends at its first zero unit.
    return Utf16ToUtf8(units.substr(0, units.find(u'\0')));
}

}  // namespace zb
