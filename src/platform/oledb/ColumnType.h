#pragma once
// The OLE DB type a result column is bound with, learned from the column's
// declared type in the database schema:
//   SMALLINT SHORT INT2 -> I2; INTEGER INT LONG INT4 MEDIUMINT COUNTER -> I4;
//   BIGINT INT8 -> I8; INT1 -> I1; TINYINT BYTE -> UI1; UINT2 -> UI2;
//   UINT4 -> UI4; UINT8 -> UI8; SINGLE FLOAT4 -> R4;
//   REAL DOUBLE FLOAT FLOAT8 -> R8; CURRENCY MONEY -> CY;
//   DATETIME -> DATE; DATE -> DBDATE; TIME -> DBTIME; TIMESTAMP -> DBTIMESTAMP;
//   BOOLEAN BOOL BIT YESNO LOGICAL -> BOOL (stored 1/0, read -1/0);
//   CHAR VARCHAR CHARACTER -> STR (8-bit text, size in bytes);
//   TEXT NVARCHAR NCHAR NTEXT CLOB STRING MEMO -> WSTR (size in UTF-16 units);
//   NUMERIC(p,s) DECIMAL(p,s) -> NUMERIC (precision 18, scale 0 by default);
//   BLOB LONGBINARY BINARY VARBINARY IMAGE -> IUNKNOWN (a stream).
// Names compare without regard to case; a size in parentheses is the text
// size (default: STR 8000 bytes, WSTR 4000 units). Other declared names go by
// SQLite's affinity rules; a column without a declared type (an expression)
// takes its type from the values it holds.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/oledb/DbType.h"
#include "platform/oledb/RowSet.h"

namespace zb {

struct ColumnType {
    DBTYPE type = DBTYPE_EMPTY;
    DBLENGTH size = 0;  // texts: the most bytes (STR) or units (WSTR) held
    uint8_t precision = 0;
    uint8_t scale = 0;
};

// DBTYPE_EMPTY when the declaration is empty.
ColumnType ColumnTypeFromDeclaration(std::string_view declaredType);

// By content: any text gives WSTR, else any BLOB IUNKNOWN, else any real R8,
// else integers I4 (I8 when one does not fit); only NULLs give WSTR.
ColumnType ColumnTypeFromValues(const std::vector<DbRow>& rows, size_t column);

// The type of a column of an executed rowset (0-based column index).
ColumnType ResultColumnType(const RowSet& rowset, size_t column);

}  // namespace zb
