#pragma once
// A record set over any SQL text: runs it on an open session and gives typed
// access to the columns of the rows, whose number and types are learned when
// it runs. The getters convert between column types (see ColumnConversion.h);
// the setters change only the buffer of the current row, never the database.
//
//     CDynamicRecordSetOleDb records;
//     if (records.Execute(session, "SELECT Flow_nom FROM ZBT_DEVICE_DATA WHERE DeviceId=?", {int64_t{id}}))
//         while (records.MoveNext())
//             flow = records.GetDouble(1);
//     records.Close();
//
// Values from outside go into the parameter list, never into the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/TraceLogger.h"
#include "platform/oledb/Command.h"
#include "platform/oledb/DynamicAccessor.h"
#include "platform/oledb/OleDateTime.h"
#include "platform/oledb/Session.h"

class CDynamicRecordSetOleDb : public zb::Command<zb::DynamicAccessor> {
public:
    CDynamicRecordSetOleDb();
    ~CDynamicRecordSetOleDb();

    CDynamicRecordSetOleDb(const CDynamicRecordSetOleDb&) = delete;
    CDynamicRecordSetOleDb& operator=(const CDynamicRecordSetOleDb&) = delete;

    // True when the command ran; the rowset then stands before its first row.
    // The text (not the parameters) is logged at trace level.
    bool Execute(const zb::Session& session, std::string_view sql, const std::vector<zb::DbValue>& parameters = {});
    // Closes the rowset and forgets the text.
    void Close();
    const std::string& GetSql() const { return m_sql; }

    // Every move first resets the row buffer, so a NULL reads as 0 or empty.
    // MoveNext: true only on a row. The others: true unless the move failed
    // (also when no row is there).
    bool MoveFirst();
    bool MoveLast();
    bool MovePrev();
    bool MoveNext();

    // Defaults for an unknown ordinal or name, or a column they do not read:
    // 0, 0.0, empty text, the null date 1900-01-01, an empty array and false.
    int32_t GetInt(DBORDINAL ordinal, bool convert = true) const;
    int32_t GetInt(std::string_view name, bool convert = true) const;
    int32_t GetBool(DBORDINAL ordinal, bool convert = true) const;
    int32_t GetBool(std::string_view name, bool convert = true) const;
    double GetDouble(DBORDINAL ordinal, bool convert = true) const;
    double GetDouble(std::string_view name, bool convert = true) const;
    std::string GetString(DBORDINAL ordinal, bool convert = true) const;
    std::string GetString(std::string_view name, bool convert = true) const;
    zb::OleDateTime GetDate(DBORDINAL ordinal) const;
    zb::OleDateTime GetDate(std::string_view name) const;
    // Reads the column's whole stream.
    bool GetBlob(DBORDINAL ordinal, std::vector<uint8_t>& bytes) const;
    bool GetBlob(std::string_view name, std::vector<uint8_t>& bytes) const;

    bool SetInt(DBORDINAL ordinal, int32_t value);
    bool SetInt(std::string_view name, int32_t value);
    bool SetBool(DBORDINAL ordinal, bool value);
    bool SetBool(std::string_view name, bool value);
    bool SetDouble(DBORDINAL ordinal, double value);
    bool SetDouble(std::string_view name, double value);
    bool SetString(DBORDINAL ordinal, std::string_view value);
    bool SetString(std::string_view name, std::string_view value);
    bool SetDate(DBORDINAL ordinal, const zb::OleDateTime& value);
    bool SetDate(std::string_view name, const zb::OleDateTime& value);
    bool SetBlob(DBORDINAL ordinal, const std::vector<uint8_t>& bytes);
    bool SetBlob(std::string_view name, const std::vector<uint8_t>& bytes);
    // Puts a new stream holding the bytes into an IUNKNOWN column.
    bool SetBlobData(DBORDINAL ordinal, const void* data, size_t count);

private:
    using Base = zb::Command<zb::DynamicAccessor>;

    DBTYPE ColumnType(DBORDINAL ordinal) const;
    bool Move(HRESULT (Base::*move)(), bool onlyOnRow);

    TraceLogger m_logger;
    std::string m_sql;
};

// The text with every occurrence of the character doubled.
std::string DoubleCharacter(std::string_view text, char character);

// Column getters on any dynamic accessor (null gives the default). They read
// like the record set's getters, except that they know no CY columns,
// GetColumnString knows no stream columns, and the default date is
// 1900-01-01 00:00:00 as a valid date.
int32_t GetColumnInt(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert = true);
int32_t GetColumnInt(const zb::DynamicAccessor* accessor, std::string_view name, bool convert = true);
double GetColumnDouble(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert = true);
double GetColumnDouble(const zb::DynamicAccessor* accessor, std::string_view name, bool convert = true);
std::string GetColumnString(const zb::DynamicAccessor* accessor, DBORDINAL ordinal, bool convert = true);
std::string GetColumnString(const zb::DynamicAccessor* accessor, std::string_view name, bool convert = true);
zb::OleDateTime GetColumnDate(const zb::DynamicAccessor* accessor, DBORDINAL ordinal);
zb::OleDateTime GetColumnDate(const zb::DynamicAccessor* accessor, std::string_view name);
