/*
 * Tests DynamicAccessor through Command. ColumnTypeFromDeclaration maps a declared SQL type to an
 * OLE DB binding type, size, precision and scale. The accessor then reads and writes row values by
 * ordinal or by name, with the name matched without regard to case. The fixture's table has a
 * first row holding one value of each kind. Its second row holds nulls, plus values that do not
 * fit their columns. Tests read the first row and call MoveNext when they need the second.
 */
#include "platform/oledb/DynamicAccessor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/oledb/Command.h"
#include "platform/oledb/TestDatabase.h"
#include "platform/oledb/Utf16Text.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

TEST(ColumnTypeTest, DeclaredTypesMapToBindings)
{
    struct Case {
        const char* declared;
        DBTYPE type;
        DBLENGTH size;
        uint8_t precision;
        uint8_t scale;
    };
    // Known names map to fixed types, in any case and with extra blanks. Sizes come from
    // parentheses, with 8000 for bare char and 4000 for TEXT. NUMERIC defaults to precision 18 and
    // scale 0, and a scale above the precision is cut to it, so NUMERIC(5,9) gives scale 5. Under
    // the affinity rules, FLOATING POINT binds as I4 because "POINT" contains "INT", which is
    // checked first.
    const Case cases[] = {
        {"INTEGER", DBTYPE_I4, 0, 0, 0},
        {"smallint", DBTYPE_I2, 0, 0, 0},
        {"VARCHAR(50)", DBTYPE_STR, 50, 0, 0},
        {"char", DBTYPE_STR, 8000, 0, 0},
        {"NVARCHAR(20)", DBTYPE_WSTR, 20, 0, 0},
        {"TEXT", DBTYPE_WSTR, 4000, 0, 0},
        {"  Double   Precision ", DBTYPE_R8, 0, 0, 0},
        {"decimal(10, 3)", DBTYPE_NUMERIC, 0, 10, 3},
        {"NUMERIC", DBTYPE_NUMERIC, 0, 18, 0},
        {"NUMERIC(5,9)", DBTYPE_NUMERIC, 0, 5, 5},
        {"YESNO", DBTYPE_BOOL, 0, 0, 0},
        {"DATETIME", DBTYPE_DATE, 0, 0, 0},
        {"TIMESTAMP", DBTYPE_DBTIMESTAMP, 0, 0, 0},
        {"CURRENCY", DBTYPE_CY, 0, 0, 0},
        {"LONGBINARY", DBTYPE_IUNKNOWN, 0, 0, 0},
        // Names outside the list go by SQLite's affinity rules.
        {"UNSIGNED BIG INT", DBTYPE_I4, 0, 0, 0},
        {"FLOATING POINT", DBTYPE_I4, 0, 0, 0},
        {"CHARACTER VARYING(7)", DBTYPE_WSTR, 7, 0, 0},
        {"MYBLOBTYPE", DBTYPE_IUNKNOWN, 0, 0, 0},
        {"WHATEVER", DBTYPE_EMPTY, 0, 0, 0},
        {"", DBTYPE_EMPTY, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const ColumnType type = ColumnTypeFromDeclaration(c.declared);
        EXPECT_EQ(type.type, c.type);
        EXPECT_EQ(type.size, c.size);
        EXPECT_EQ(type.precision, c.precision);
        EXPECT_EQ(type.scale, c.scale);
    }
}

class DynamicAccessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = test::MakeTempDir("dynamic") / "values.mdb";
        // The first row puts 'abcdef' into VARCHAR(3) and a two-character text into NVARCHAR(2).
        // The second row leaves most columns null, puts the text 'abc' into an INTEGER, and puts
        // 300 into a TINYINT.
        test::CreateDatabase(file,
                             "CREATE TABLE v (i2 SMALLINT, i4 INTEGER, i8 BIGINT, ui1 TINYINT, ui4 UINT4,"
                             " r4 SINGLE, r8 DOUBLE, yes YESNO, cy CURRENCY, num DECIMAL(10,3),"
                             " dt DATETIME, d DATE, t TIME, ts TIMESTAMP, s VARCHAR(3), w NVARCHAR(2),"
                             " b BLOB, MixedCase INTEGER);"
                             "INSERT INTO v VALUES (-7, 2147483647, 5000000000, 255, 4294967295,"
                             " 0.5, -2.7, 1, 1.99, -12.345,"
                             " '2000-01-01 12:00:00', '2024-02-29', '13:45:10', '2024-02-29T13:45:10.25',"
                             " 'abcdef', 'a\xF0\x9F\x98\x80', x'00FF10', 3);"
                             "INSERT INTO v (i4, ui1, s) VALUES ('abc', 300, 'ab');");
        ASSERT_EQ(m_dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
        ASSERT_EQ(m_session.Open(m_dataSource), S_OK);
        ASSERT_EQ(m_command.Open(m_session, "SELECT * FROM v"), S_OK);
        // The command is left on the first row.
        ASSERT_EQ(m_command.MoveNext(), S_OK);
    }

    // On a failed lookup the EXPECT marks the test, and 0 is returned so the calling helper goes
    // on.
    DBORDINAL Ordinal(std::string_view name)
    {
        DBORDINAL ordinal = 0;
        EXPECT_TRUE(m_command.GetOrdinal(name, &ordinal)) << name;
        return ordinal;
    }

    DBTYPE Type(std::string_view name)
    {
        DBTYPE type = DBTYPE_EMPTY;
        EXPECT_TRUE(m_command.GetColumnType(Ordinal(name), &type));
        return type;
    }

    DBSTATUS Status(std::string_view name)
    {
        DBSTATUS status = 0;
        EXPECT_TRUE(m_command.GetStatus(Ordinal(name), &status));
        return status;
    }

    // T must be exactly the C++ type of the column's binding, or GetValue returns false, as the i2
    // read into int32_t below shows.
    template <class T> T Value(std::string_view name)
    {
        T value{};
        EXPECT_TRUE(m_command.GetValue(Ordinal(name), &value)) << name;
        return value;
    }

    DataSource m_dataSource;
    Session m_session;
    Command<DynamicAccessor> m_command;
};

TEST_F(DynamicAccessorTest, NumbersAreBoundByTheirDeclaredTypes)
{
    EXPECT_EQ(Type("i2"), DBTYPE_I2);
    EXPECT_EQ(Value<int16_t>("i2"), -7);
    EXPECT_EQ(Value<int32_t>("i4"), 2147483647);
    EXPECT_EQ(Value<int64_t>("i8"), 5000000000);
    EXPECT_EQ(Value<uint8_t>("ui1"), 255);
    EXPECT_EQ(Value<uint32_t>("ui4"), 4294967295u);
    EXPECT_EQ(Value<float>("r4"), 0.5f);
    EXPECT_EQ(Value<double>("r8"), -2.7);
    EXPECT_EQ(Type("yes"), DBTYPE_BOOL);
    // YESNO true reads as -1, all bits set, as the OLE DB boolean type defines true.
    EXPECT_EQ(Value<int16_t>("yes"), -1);
    EXPECT_EQ(Type("cy"), DBTYPE_CY);
    // CURRENCY is held scaled by 10,000, so 1.99 reads as 19900.
    EXPECT_EQ(Value<int64_t>("cy"), 19900);

    const auto numeric = Value<DB_NUMERIC>("num");
    EXPECT_EQ(numeric.precision, 10);
    EXPECT_EQ(numeric.scale, 3);
    EXPECT_EQ(numeric.sign, 0);
    // DB_NUMERIC keeps the magnitude little-endian in val and the sign apart. -12.345 at scale 3
    // is 12345 in the low two bytes, and sign 0 marks it negative.
    EXPECT_EQ(numeric.val[0] | numeric.val[1] << 8, 12345);

    // The value's C++ type must match the column's exactly.
    int32_t wrong = 0;
    EXPECT_FALSE(m_command.GetValue(Ordinal("i2"), &wrong));
    EXPECT_FALSE(m_command.SetValue(Ordinal("r8"), 1.0f));
}

TEST_F(DynamicAccessorTest, DatesTextsAndStreams)
{
    // DATETIME reads as a day count from 1899-12-30, so 2000-01-01 is day 36526, and noon adds
    // 0.5.
    EXPECT_EQ(Value<double>("dt"), 36526.5);
    const auto date = Value<DBDATE>("d");
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 29);
    const auto time = Value<DBTIME>("t");
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 45);
    EXPECT_EQ(time.second, 10);
    const auto stamp = Value<DBTIMESTAMP>("ts");
    EXPECT_EQ(stamp.day, 29);
    EXPECT_EQ(stamp.second, 10);
    // The fraction is in nanoseconds, so .25 s is 250,000,000.
    EXPECT_EQ(stamp.fraction, 250000000u);

    // Texts are cut to the declared size, never inside a character.
    EXPECT_EQ(Value<std::string>("s"), "abc");
    // VARCHAR(3) keeps "abc" of "abcdef" and reports the cut in the status.
    EXPECT_EQ(Status("s"), DBSTATUS_S_TRUNCATED);
    EXPECT_EQ(Value<std::u16string>("w"), u"a");
    DBLENGTH length = 0;
    EXPECT_TRUE(m_command.GetLength(Ordinal("w"), &length));
    // The second character does not fit whole in NVARCHAR(2), so only "a" is kept. The length is
    // in bytes: 2 for one UTF-16 unit.
    EXPECT_EQ(length, 2u);

    auto stream = Value<ComPtr<ISequentialStream>>("b");
    ASSERT_TRUE(stream);
    uint8_t bytes[8] = {};
    uint32_t read = 0;
    // Read gives S_FALSE when fewer bytes than asked come back. The first read gets all 3 bytes of
    // the blob, and the second gets 0 at its end.
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &read), S_FALSE);
    ASSERT_EQ(read, 3u);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
}

TEST_F(DynamicAccessorTest, NullsAndUnconvertibleValuesReadAsZero)
{
    // On the second row, nulls read as zero or empty with status DBSTATUS_S_ISNULL, and a null
    // blob gives no stream.
    ASSERT_EQ(m_command.MoveNext(), S_OK);
    EXPECT_EQ(Value<int16_t>("i2"), 0);
    EXPECT_EQ(Status("i2"), DBSTATUS_S_ISNULL);
    EXPECT_EQ(Value<double>("r8"), 0.0);
    EXPECT_EQ(Value<std::u16string>("w"), u"");
    EXPECT_FALSE(Value<ComPtr<ISequentialStream>>("b"));
    // 'abc' cannot be an integer and 300 is past TINYINT's 255. Both read as 0 with
    // DBSTATUS_E_CANTCONVERTVALUE, not as a cut-down value.
    EXPECT_EQ(Value<int32_t>("i4"), 0);
    EXPECT_EQ(Status("i4"), DBSTATUS_E_CANTCONVERTVALUE);
    EXPECT_EQ(Value<uint8_t>("ui1"), 0);
    EXPECT_EQ(Status("ui1"), DBSTATUS_E_CANTCONVERTVALUE);
    // 'ab' fits VARCHAR(3), so it reads whole with an OK status.
    EXPECT_EQ(Value<std::string>("s"), "ab");
    EXPECT_EQ(Status("s"), DBSTATUS_S_OK);
}

TEST_F(DynamicAccessorTest, ColumnsAreFoundByOrdinalAndName)
{
    // Ordinals run from 1 to 18. Ordinal 0 and 19 give an empty name, and 19 has no type.
    EXPECT_EQ(m_command.GetColumnCount(), 18u);
    EXPECT_EQ(m_command.GetColumnName(1), "i2");
    EXPECT_EQ(m_command.GetColumnName(18), "MixedCase");
    EXPECT_EQ(m_command.GetColumnName(19), "");
    EXPECT_EQ(m_command.GetColumnName(0), "");
    // A name lookup ignores case, both in GetOrdinal and in the name form of GetValue.
    EXPECT_EQ(Ordinal("mixedcase"), 18u);
    DBORDINAL ordinal = 0;
    EXPECT_FALSE(m_command.GetOrdinal("nosuch", &ordinal));
    DBTYPE type = 0;
    EXPECT_FALSE(m_command.GetColumnType(19, &type));
    int32_t value = 0;
    EXPECT_TRUE(m_command.GetValue("MIXEDCASE", &value));
    EXPECT_EQ(value, 3);
}

TEST_F(DynamicAccessorTest, ClearValuesZeroesAllButStreams)
{
    // ClearValues zeroes numbers, texts and every byte of DB_NUMERIC, but leaves the blob's stream
    // in place.
    m_command.ClearValues();
    EXPECT_EQ(Value<int32_t>("i4"), 0);
    EXPECT_EQ(Value<std::string>("s"), "");
    const auto numeric = Value<DB_NUMERIC>("num");
    const DB_NUMERIC zero{};
    EXPECT_EQ(std::memcmp(&numeric, &zero, sizeof zero), 0);
    EXPECT_TRUE(Value<ComPtr<ISequentialStream>>("b"));
}

TEST_F(DynamicAccessorTest, SetTextCutsToTheColumnSize)
{
    // VARCHAR(3) has room for "xy" and one more byte, not for the two-byte character that follows,
    // so the text is cut before that character rather than through it.
    EXPECT_TRUE(m_command.SetText(Ordinal("s"), "xy\xC3\xA4"));
    EXPECT_EQ(Value<std::string>("s"), "xy");
    // NVARCHAR(2) keeps two UTF-16 units, "äz", and drops "!". The length, 4, is their byte count.
    EXPECT_TRUE(m_command.SetText(Ordinal("w"), "\xC3\xA4z!"));
    EXPECT_EQ(Value<std::u16string>("w"), u"\u00E4z");
    DBLENGTH length = 0;
    EXPECT_TRUE(m_command.GetLength(Ordinal("w"), &length));
    EXPECT_EQ(length, 4u);
    // SetText fails on a non-text column instead of converting the text.
    EXPECT_FALSE(m_command.SetText(Ordinal("i4"), "1"));
}

TEST(DynamicAccessorExpressionTest, ExpressionsTakeTheirTypesFromTheirValues)
{
    const auto file = test::MakeTempDir("dynamic") / "empty.mdb";
    test::CreateDatabase(file, "CREATE TABLE n (x INTEGER); INSERT INTO n VALUES (1), (2);");
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    Command<DynamicAccessor> command;
    // These columns have no declared types, so each type comes from its value. Count and max give
    // I4, 2.5 gives R8, text gives WSTR, a blob gives a stream, NULL gives WSTR, and
    // 5,000,000,000, too large for 32 bits, gives I8.
    ASSERT_EQ(command.Open(session, "SELECT count(*), 2.5, 'x', x'00', NULL, 5000000000, max(x) FROM n"), S_OK);
    const DBTYPE expected[] = {DBTYPE_I4, DBTYPE_R8, DBTYPE_WSTR, DBTYPE_IUNKNOWN, DBTYPE_WSTR, DBTYPE_I8, DBTYPE_I4};
    for (size_t i = 0; i < std::size(expected); ++i) {
        DBTYPE type = 0;
        EXPECT_TRUE(command.GetColumnType(i + 1, &type));
        EXPECT_EQ(type, expected[i]) << "column " << i + 1;
    }
}

}  // namespace
}  // namespace zb
