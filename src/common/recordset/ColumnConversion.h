#pragma once
// Reading a bound column of a dynamic accessor as a number, a truth value, a
// text or a date, converting between column types. Shared by the record
// set's getters and the free-standing column getters.
//
// Without `convert` only a column that already holds the asked kind of value
// is read (R4/R8/CY/NUMERIC as double, STR/WSTR as text, integers and
// NUMERIC as integer, BOOL as truth value); every other column gives the
// default (0, 0.0, empty text). With `convert`:
//   integers (I1..UI8) read as their value; I8/UI8 as int or text keep their
//   low 32 bits and UI4 reads as signed; reals and NUMERIC are truncated
//   toward zero (beyond the int32 range: its nearest end); CY is the amount in
//   ten-thousandths; texts are read as atol/atof read them; BOOL is a truth
//   value only (-1 true). Numbers as text use "%d" and "%f" (the C locale's
//   separator); a stream reads as its bytes: UTF-16LE text when it holds a
//   zero byte, else 8-bit text.
#include <cstdint>
#include <string>

#include "platform/oledb/DynamicAccessor.h"
#include "platform/oledb/OleDateTime.h"

namespace zb {

struct ColumnConversion {
    bool convert = true;
    bool currency = true;  // CY columns are known
    bool streams = true;  // IUNKNOWN columns read as text
};

int32_t ColumnAsInt(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules);
int32_t ColumnAsBool(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules);
double ColumnAsDouble(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules);
std::string ColumnAsString(const DynamicAccessor& accessor, DBORDINAL ordinal, const ColumnConversion& rules);

// DATE, DBDATE (at 00:00:00), DBTIME (on 1900-01-01) and DBTIMESTAMP columns
// (without the fraction); `fallback` for every other column.
OleDateTime ColumnAsDate(const DynamicAccessor& accessor, DBORDINAL ordinal, const OleDateTime& fallback);

// The ordinal of a named column, 0 when there is none (0 reads as the default).
DBORDINAL ColumnOrdinal(const DynamicAccessor& accessor, std::string_view name);

// The decoded value of a NUMERIC: the low 8 magnitude bytes as a signed
// 64-bit number, divided by 10 once per unit of scale, negative for sign 0.
double DecodeNumeric(const DB_NUMERIC& numeric);

// The whole content of a stream as text (see above); reads the stream.
std::string StreamText(ISequentialStream* stream);

}  // namespace zb
