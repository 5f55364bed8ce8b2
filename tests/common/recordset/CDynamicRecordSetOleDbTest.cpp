/*
 * Exercises CDynamicRecordSetOleDb against a database file the fixture creates for each test.
 * Table r has one row that fills every column type and a second row that sets only i4, and to
 * NULL; an empty table sits beside it. Each test executes a query, moves to a row and checks how
 * the typed getters convert and fall back to defaults, how setters change only the fetched row
 * buffer, how stream columns behave and what Execute traces. The getters' bool argument switches
 * conversion; with false, most cross-type reads give the getter's default.
 */
#include "common/recordset/CDynamicRecordSetOleDb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/logging/TraceLog.h"

#include "platform/oledb/DataSource.h"
#include "platform/oledb/TestDatabase.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

namespace {

class CDynamicRecordSetOleDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = zb::test::MakeTempDir("recordset") / "values.mdb";
        // The second INSERT names only i4, so every other column of row two is NULL as well; the
        // tests read txt, num and blob there and rely on that.
        zb::test::CreateDatabase(
            file,
            "CREATE TABLE r (i4 INTEGER, r8 DOUBLE, half DOUBLE, txt TEXT, cy CURRENCY, num DECIMAL(10,3),"
            " yes YESNO, ui4 UINT4, i8 BIGINT, blob BLOB, dt DATETIME, d DATE, t TIME, ts TIMESTAMP,"
            " i2 SMALLINT, r4 SINGLE, vc VARCHAR(5), wide BLOB);"
            "INSERT INTO r VALUES (-7, -2.7, 2.5, '12abc', 1.99, -12.345, 1, 4294967295, 4294967298, x'6869',"
            " '2000-01-01 12:00:00', '2024-02-29', '13:45:10', '2024-02-29 13:45:10.25', 1, 1.0, 'abc',"
            " x'68006900');"
            "INSERT INTO r (i4) VALUES (NULL);"
            "CREATE TABLE empty (x INTEGER);");
        // A fatal ASSERT in SetUp stops the test before its body runs, so no test works on a
        // half-opened session.
        ASSERT_EQ(m_dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
        ASSERT_EQ(m_session.Open(m_dataSource), S_OK);
    }

    // The record set on the first row of r.
    void OpenFirstRow()
    {
        // Execute leaves the set before the first row, as the empty-table test shows; only
        // MoveNext makes row one current.
        ASSERT_TRUE(m_records.Execute(m_session, "SELECT * FROM r"));
        ASSERT_TRUE(m_records.MoveNext());
    }

    zb::DataSource m_dataSource;
    zb::Session m_session;
    CDynamicRecordSetOleDb m_records;
};

TEST_F(CDynamicRecordSetOleDbTest, GettersConvertBetweenColumnTypes)
{
    OpenFirstRow();
    struct Case {
        const char* column;
        int32_t asInt, asIntPlain, asBool;
        double asDouble, asDoublePlain;
        const char* asString;
        const char* asStringPlain;
    };
    // Worked values: ui4 holds 4294967295, which is -1 as a 32-bit int, and i8 holds 2^32 + 2,
    // whose low 32 bits are 2. cy 1.99 reads through GetBool as 19900, the currency amount scaled
    // by 10000. Doubles truncate toward zero (-2.7 to -2, 2.5 to 2), text converts its leading
    // digits ("12abc" to 12) and doubles format with six decimals.
    const Case cases[] = {
        {"i4", -7, -7, -7, -7.0, 0.0, "-7", ""},
        {"r8", -2, 0, -2, -2.7, -2.7, "-2.700000", ""},
        {"half", 2, 0, 2, 2.5, 2.5, "2.500000", ""},
        {"txt", 12, 0, 12, 12.0, 0.0, "12abc", "12abc"},
        {"cy", 1, 0, 19900, 1.99, 1.99, "1.990000", ""},
        {"num", -12, -12, -12, -12.345, -12.345, "-12.345000", ""},
        {"yes", 0, 0, 1, 0.0, 0.0, "", ""},
        {"ui4", -1, -1, -1, 4294967295.0, 0.0, "-1", ""},
        {"i8", 2, 2, 2, 4294967298.0, 0.0, "2", ""},
        {"dt", 0, 0, 0, 0.0, 0.0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(m_records.GetInt(c.column, true), c.asInt);
        // The plain columns show which reads need no conversion: GetInt takes i4, num, ui4 and i8;
        // GetDouble takes r8, half, cy and num; GetString takes only txt.
        EXPECT_EQ(m_records.GetInt(c.column, false), c.asIntPlain);
        EXPECT_EQ(m_records.GetBool(c.column, true), c.asBool);
        EXPECT_DOUBLE_EQ(m_records.GetDouble(c.column, true), c.asDouble);
        EXPECT_DOUBLE_EQ(m_records.GetDouble(c.column, false), c.asDoublePlain);
        EXPECT_EQ(m_records.GetString(c.column, true), c.asString);
        EXPECT_EQ(m_records.GetString(c.column, false), c.asStringPlain);
    }
    // A NUMERIC reads the same every time: reading leaves the row's bytes alone.
    EXPECT_DOUBLE_EQ(m_records.GetDouble("num"), -12.345);
    EXPECT_DOUBLE_EQ(m_records.GetDouble("num"), -12.345);
    // yes reads as 1 through GetBool even without conversion, while GetInt, GetDouble and
    // GetString give it their defaults.
    EXPECT_EQ(m_records.GetBool("yes", false), 1);
}

TEST_F(CDynamicRecordSetOleDbTest, StreamsReadAsTextOnce)
{
    OpenFirstRow();
    // A read without conversion leaves the stream untouched, so the converting read after it still
    // gets the whole text.
    EXPECT_EQ(m_records.GetString("blob", false), "");
    EXPECT_EQ(m_records.GetString("blob", true), "hi");
    EXPECT_EQ(m_records.GetString("blob", true), "");  // the stream was read
    EXPECT_EQ(m_records.GetString("wide", true), "hi");  // UTF-16 when it holds zero bytes
}

TEST_F(CDynamicRecordSetOleDbTest, OrdinalsAndNamesOutOfRangeGiveDefaults)
{
    OpenFirstRow();
    // Ordinals start at 1, so count is the last column, wide, and both 0 and count + 1 lie out of
    // range.
    const DBORDINAL count = m_records.GetColumnCount();
    EXPECT_EQ(m_records.GetString(count, true), "hi");  // the last column is read
    EXPECT_EQ(m_records.GetInt(count + 1), 0);
    EXPECT_EQ(m_records.GetInt(DBORDINAL{0}), 0);
    EXPECT_EQ(m_records.GetString(count + 1), "");
    EXPECT_EQ(m_records.GetDouble("nosuch"), 0.0);
    // On an unknown name GetBlob empties the vector it was given as well as returning false.
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_FALSE(m_records.GetBlob("nosuch", bytes));
    EXPECT_TRUE(bytes.empty());
    // An out-of-range date comes back with status Null but still holds a value.
    const zb::OleDateTime date = m_records.GetDate(count + 1);
    EXPECT_EQ(date.GetStatus(), zb::OleDateTime::Status::Null);
    EXPECT_DOUBLE_EQ(date.Value(), 2.0);  // 1900-01-01
    EXPECT_FALSE(m_records.SetInt("nosuch", 1));
}

TEST_F(CDynamicRecordSetOleDbTest, NullReadsAsZeroAfterARowWithAValue)
{
    OpenFirstRow();
    EXPECT_EQ(m_records.GetInt("i4"), -7);
    // Row two is NULL in every column, and NULL reads as each getter's zero: GetString formats an
    // int column's 0 as "0" but gives "" for a text column.
    ASSERT_TRUE(m_records.MoveNext());
    EXPECT_EQ(m_records.GetInt("i4"), 0);
    EXPECT_EQ(m_records.GetString("i4"), "0");
    EXPECT_EQ(m_records.GetString("txt"), "");
    EXPECT_EQ(m_records.GetDouble("num"), 0.0);
    std::vector<uint8_t> bytes{1};
    // A NULL blob still answers true, with the vector emptied.
    EXPECT_TRUE(m_records.GetBlob("blob", bytes));
    EXPECT_TRUE(bytes.empty());
    // The table holds exactly two rows, so there is no third.
    EXPECT_FALSE(m_records.MoveNext());
}

TEST_F(CDynamicRecordSetOleDbTest, MovesOnEmptyAndFailedCommands)
{
    ASSERT_TRUE(m_records.Execute(m_session, "SELECT x FROM empty"));
    EXPECT_EQ(m_records.GetSql(), "SELECT x FROM empty");
    // On an empty result MoveNext fails, yet MoveFirst, MoveLast and MovePrev report success;
    // MoveFirst fails only after Close, which also clears GetSql.
    EXPECT_FALSE(m_records.MoveNext());
    EXPECT_TRUE(m_records.MoveFirst());
    EXPECT_TRUE(m_records.MoveLast());
    EXPECT_TRUE(m_records.MovePrev());
    m_records.Close();
    EXPECT_EQ(m_records.GetSql(), "");
    EXPECT_FALSE(m_records.MoveFirst());

    // A query on a missing table fails to execute and leaves no row to move to; a
    // default-constructed Session fails as well.
    EXPECT_FALSE(m_records.Execute(m_session, "SELECT x FROM nosuchtable"));
    EXPECT_FALSE(m_records.MoveNext());
    EXPECT_FALSE(m_records.Execute(zb::Session(), "SELECT 1"));

    // The ? is bound from the string list; the match is row one, whose i4 GetInt(1) reads by
    // ordinal.
    ASSERT_TRUE(m_records.Execute(m_session, "SELECT i4 FROM r WHERE txt = ?", {std::string("12abc")}));
    ASSERT_TRUE(m_records.MoveNext());
    EXPECT_EQ(m_records.GetInt(1), -7);
}

TEST_F(CDynamicRecordSetOleDbTest, DatesByColumnType)
{
    OpenFirstRow();
    struct Case {
        const char* column;
        int year, month, day, hour, minute, second;
    };
    // A TIME column gets the date 1900-01-01 and a DATE column gets midnight; the .25 seconds of
    // ts do not show in GetSecond, which gives 10.
    const Case cases[] = {
        {"dt", 2000, 1, 1, 12, 0, 0},
        {"d", 2024, 2, 29, 0, 0, 0},
        {"t", 1900, 1, 1, 13, 45, 10},
        {"ts", 2024, 2, 29, 13, 45, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const zb::OleDateTime date = m_records.GetDate(c.column);
        EXPECT_EQ(date.GetStatus(), zb::OleDateTime::Status::Valid);
        EXPECT_EQ(date.GetYear(), c.year);
        EXPECT_EQ(date.GetMonth(), c.month);
        EXPECT_EQ(date.GetDay(), c.day);
        EXPECT_EQ(date.GetHour(), c.hour);
        EXPECT_EQ(date.GetMinute(), c.minute);
        EXPECT_EQ(date.GetSecond(), c.second);
    }
    // The member getter gives a Null date for a non-date column.
    EXPECT_EQ(m_records.GetDate("i4").GetStatus(), zb::OleDateTime::Status::Null);
}

TEST_F(CDynamicRecordSetOleDbTest, SettersChangeOnlyTheCurrentRowBuffer)
{
    OpenFirstRow();
    EXPECT_TRUE(m_records.SetInt("i2", 70000));  // kept to 16 bits
    // 70000 - 65536 = 4464.
    EXPECT_EQ(m_records.GetInt("i2"), 4464);
    EXPECT_TRUE(m_records.SetInt("i8", -1));  // sign-extended
    EXPECT_DOUBLE_EQ(m_records.GetDouble("i8"), -1.0);
    // SetInt refuses DECIMAL and text columns, though GetInt converts both.
    EXPECT_FALSE(m_records.SetInt("num", 5));
    EXPECT_FALSE(m_records.SetInt("txt", 5));

    EXPECT_TRUE(m_records.SetBool("yes", false));
    EXPECT_EQ(m_records.GetBool("yes"), 0);
    // SetBool writes 1 into an int column.
    EXPECT_TRUE(m_records.SetBool("i4", true));
    EXPECT_EQ(m_records.GetInt("i4"), 1);

    EXPECT_TRUE(m_records.SetDouble("cy", 2.5));
    EXPECT_EQ(m_records.GetBool("cy"), 25000);  // the raw amount
    EXPECT_TRUE(m_records.SetDouble("r4", 0.25));
    EXPECT_DOUBLE_EQ(m_records.GetDouble("r4"), 0.25);
    // 1e300 lies beyond the range of a SINGLE, so the set fails; 0.25 fits exactly.
    EXPECT_FALSE(m_records.SetDouble("r4", 1e300));
    // SetDouble refuses an int column.
    EXPECT_FALSE(m_records.SetDouble("i4", 1.0));

    EXPECT_TRUE(m_records.SetString("vc", "abcdefg"));  // VARCHAR(5)
    // The text is cut to the column's five characters, and GetLength below reports those 5.
    EXPECT_EQ(m_records.GetString("vc"), "abcde");
    DBLENGTH length = 0;
    DBORDINAL vc = 0;
    ASSERT_TRUE(m_records.GetOrdinal("vc", &vc));
    EXPECT_TRUE(m_records.GetLength(vc, &length));
    EXPECT_EQ(length, 5u);
    // Non-ASCII bytes go into a text column and come back unchanged.
    EXPECT_TRUE(m_records.SetString("txt", "\xC3\xA4"));
    EXPECT_EQ(m_records.GetString("txt"), "\xC3\xA4");

    EXPECT_TRUE(m_records.SetDate("d", zb::OleDateTime(2001, 2, 3, 4, 5, 6)));
    // A DATE column keeps the day of the given value but drops its time; DATETIME keeps the hour.
    EXPECT_EQ(m_records.GetDate("d").GetDay(), 3);
    EXPECT_EQ(m_records.GetDate("d").GetHour(), 0);
    EXPECT_TRUE(m_records.SetDate("dt", zb::OleDateTime(2001, 2, 3, 4, 5, 6)));
    EXPECT_EQ(m_records.GetDate("dt").GetHour(), 4);
    // SetDate refuses an int column.
    EXPECT_FALSE(m_records.SetDate("i4", zb::OleDateTime(2001, 2, 3, 4, 5, 6)));

    // The database keeps its values.
    CDynamicRecordSetOleDb again;
    // A second record set on the same session still reads the stored "abc" and 1, so the setters
    // above touched only m_records' fetched row.
    ASSERT_TRUE(again.Execute(m_session, "SELECT vc, i2 FROM r"));
    ASSERT_TRUE(again.MoveNext());
    EXPECT_EQ(again.GetString(1), "abc");
    EXPECT_EQ(again.GetInt(2), 1);
}

TEST_F(CDynamicRecordSetOleDbTest, BlobsRoundTripThroughNewStreams)
{
    OpenFirstRow();
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(m_records.GetBlob("blob", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'h', 'i'}));
    // GetBlob refuses a column that is not a stream.
    EXPECT_FALSE(m_records.GetBlob("txt", bytes));

    // The bytes follow i * 7 cut to a byte, so a mismatch at any offset shows in the comparison.
    std::vector<uint8_t> large(150000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(m_records.SetBlob("blob", large));
    // status starts as ISNULL, so the S_OK check proves GetStatus wrote it.
    DBSTATUS status = DBSTATUS_S_ISNULL;
    DBORDINAL ordinal = 0;
    ASSERT_TRUE(m_records.GetOrdinal("blob", &ordinal));
    EXPECT_TRUE(m_records.GetStatus(ordinal, &status));
    EXPECT_EQ(status, DBSTATUS_S_OK);
    EXPECT_TRUE(m_records.GetBlob("blob", bytes));
    EXPECT_EQ(bytes, large);

    // Text in a stream column is kept as UTF-16 and reads back whole.
    const std::string text = "\xC4\x80-\xE2\x82\xAC-ok";  // U+0100, euro sign
    ASSERT_TRUE(m_records.SetString("blob", text));
    EXPECT_EQ(m_records.GetString("blob"), text);

    // An empty text stores an empty stream.
    ASSERT_TRUE(m_records.SetString("blob", ""));
    EXPECT_TRUE(m_records.GetStatus(ordinal, &status));
    EXPECT_EQ(status, DBSTATUS_S_OK);
    EXPECT_TRUE(m_records.GetBlob("blob", bytes));
    EXPECT_TRUE(bytes.empty());

    // A failed write leaves the column NULL.
    EXPECT_FALSE(m_records.SetBlobData(ordinal, nullptr, 3));
    EXPECT_TRUE(m_records.GetStatus(ordinal, &status));
    EXPECT_EQ(status, DBSTATUS_S_ISNULL);
    // Ordinal 1 is i4, not a stream, so SetBlobData refuses it.
    EXPECT_FALSE(m_records.SetBlobData(1, "x", 1));
}

TEST_F(CDynamicRecordSetOleDbTest, FreeGettersKnowNoCurrencyNorStreams)
{
    OpenFirstRow();
    // The free functions read through the DynamicAccessor base. Unlike the member getters they
    // give 0 for the CURRENCY column and "" for the stream, but they still convert DECIMAL and
    // doubles.
    const zb::DynamicAccessor* accessor = &m_records;
    EXPECT_EQ(GetColumnInt(accessor, "i4"), -7);
    EXPECT_EQ(GetColumnInt(accessor, "cy"), 0);
    EXPECT_EQ(GetColumnDouble(accessor, "cy"), 0.0);
    EXPECT_DOUBLE_EQ(GetColumnDouble(accessor, "num"), -12.345);
    EXPECT_EQ(GetColumnString(accessor, "half"), "2.500000");
    EXPECT_EQ(GetColumnString(accessor, "half", false), "");
    EXPECT_EQ(GetColumnString(accessor, "blob"), "");
    EXPECT_EQ(GetColumnDate(accessor, "d").GetDay(), 29);
    // Where the member GetDate gives a Null date for i4, GetColumnDate falls back to a Valid date
    // in 1900.
    const zb::OleDateTime fallback = GetColumnDate(accessor, "i4");
    EXPECT_EQ(fallback.GetStatus(), zb::OleDateTime::Status::Valid);
    EXPECT_EQ(fallback.GetYear(), 1900);

    // A null accessor gives the same defaults instead of failing.
    EXPECT_EQ(GetColumnInt(nullptr, DBORDINAL{1}), 0);
    EXPECT_EQ(GetColumnString(nullptr, "i4"), "");
    EXPECT_EQ(GetColumnDate(nullptr, "d").GetYear(), 1900);
}

TEST_F(CDynamicRecordSetOleDbTest, ExecuteTracesTheTextAndItsResultButNoParameters)
{
    const auto logFile = zb::test::MakeTempDir("recordset") / "trace.log";
    TraceLog* log = TraceLog::Instance();
    // LEVEL_TRACE lets Execute's trace lines reach the file.
    ASSERT_TRUE(log->Open(logFile.c_str(), LEVEL_TRACE));
    EXPECT_TRUE(m_records.Execute(m_session, "SELECT i4 FROM r WHERE txt = ?", {std::string("hidden value")}));
    EXPECT_FALSE(m_records.Execute(m_session, "SELECT x FROM nosuchtable"));
    log->Close();
    // Closing the log and dropping it to LEVEL_NONE keeps later tests from writing to this file.
    log->SetLevel(LEVEL_NONE);

    const std::string lines = zb::test::ReadWholeFile(logFile);
    EXPECT_NE(lines.find("Executing SQL: SELECT i4 FROM r WHERE txt = ?"), std::string::npos);
    // Execute writes its result as eight hex digits, once for the successful query and once for
    // the failed one.
    EXPECT_NE(lines.find("Executing SQL result: 0x00000000"), std::string::npos);
    EXPECT_NE(lines.find("Executing SQL result: 0x80040E37"), std::string::npos);
    EXPECT_EQ(lines.find("hidden value"), std::string::npos);
}

TEST(DoubleCharacterTest, DoublesEveryOccurrence)
{
    EXPECT_EQ(DoubleCharacter("O'Brien's", '\''), "O''Brien''s");
    // Each quote doubles on its own, so two become four; input without the character, or empty
    // input, comes back unchanged.
    EXPECT_EQ(DoubleCharacter("''", '\''), "''''");
    EXPECT_EQ(DoubleCharacter("none", '\''), "none");
    EXPECT_EQ(DoubleCharacter("", '\''), "");
}

}  // namespace
