#pragma once
// Type numbers, column states and fixed-size value records of the OLE DB
// rowsets that the record set and the table accessors work with. The numbers
// are the Windows ones, so that logged and compared values keep their meaning.
#include <cstddef>
#include <cstdint>

using DBTYPE = uint16_t;
using DBSTATUS = uint32_t;
using DBORDINAL = size_t;  // column ordinals run from 1 to the column count
using DBLENGTH = size_t;

inline constexpr DBTYPE DBTYPE_EMPTY = 0;
inline constexpr DBTYPE DBTYPE_I2 = 2;
inline constexpr DBTYPE DBTYPE_I4 = 3;
inline constexpr DBTYPE DBTYPE_R4 = 4;
inline constexpr DBTYPE DBTYPE_R8 = 5;
inline constexpr DBTYPE DBTYPE_CY = 6;  // int64 amount in ten-thousandths
inline constexpr DBTYPE DBTYPE_DATE = 7;  // double, days since 1899-12-30
inline constexpr DBTYPE DBTYPE_BOOL = 11;  // int16, -1 true, 0 false
inline constexpr DBTYPE DBTYPE_IUNKNOWN = 13;  // BLOB as an ISequentialStream
inline constexpr DBTYPE DBTYPE_I1 = 16;
inline constexpr DBTYPE DBTYPE_UI1 = 17;
inline constexpr DBTYPE DBTYPE_UI2 = 18;
inline constexpr DBTYPE DBTYPE_UI4 = 19;
inline constexpr DBTYPE DBTYPE_I8 = 20;
inline constexpr DBTYPE DBTYPE_UI8 = 21;
inline constexpr DBTYPE DBTYPE_STR = 129;  // 8-bit text (UTF-8 here)
inline constexpr DBTYPE DBTYPE_WSTR = 130;  // UTF-16 text
inline constexpr DBTYPE DBTYPE_NUMERIC = 131;
inline constexpr DBTYPE DBTYPE_DBDATE = 133;
inline constexpr DBTYPE DBTYPE_DBTIME = 134;
inline constexpr DBTYPE DBTYPE_DBTIMESTAMP = 135;

inline constexpr DBSTATUS DBSTATUS_S_OK = 0;
inline constexpr DBSTATUS DBSTATUS_E_CANTCONVERTVALUE = 2;
inline constexpr DBSTATUS DBSTATUS_S_ISNULL = 3;
inline constexpr DBSTATUS DBSTATUS_S_TRUNCATED = 4;

// Exact decimal: magnitude little-endian, sign 1 for positive, 0 for negative.
struct DB_NUMERIC {
    uint8_t precision;
    uint8_t scale;
    uint8_t sign;
    uint8_t val[16];
};
static_assert(sizeof(DB_NUMERIC) == 19);

struct DBDATE {
    int16_t year;
    uint16_t month;
    uint16_t day;
};

struct DBTIME {
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
};

struct DBTIMESTAMP {
    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;  // billionths of a second
};
