/*
 * Checks Command against a database that CommandTest::SetUp builds fresh for each test: a
 * three-row parts table and an empty table. It covers moves past either end, bound and numbered
 * parameters, the codes returned for refused SQL text, quoted table names, and both accessor
 * kinds. A fixed record supplies DefaultCommand, ColumnMap and ClearRecord. DynamicAccessor values
 * are read and written with GetValue and SetValue by 1-based ordinal.
 */
#include "platform/oledb/Command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/oledb/SqlText.h"
#include "platform/oledb/TestDatabase.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

// A fixed row record of the kind the table accessors are.
class PartRecord {
public:
    int32_t Id = 0;
    int16_t Rank = 0;
    double Weight = 0;
    // Six bytes hold at most five characters plus the terminator, so longer values are cut short.
    char Size[6] = {};
    int16_t Stocked = 0;

    // Open(session) without any text runs this command.
    static std::string_view DefaultCommand() { return "SELECT Id, Rank, Weight, Size, Stocked FROM parts ORDER BY Id"; }
    void ColumnMap(ColumnBinder& map)
    {
        // The ordinals follow the order of the DefaultCommand select list.
        map.Column(1, Id);
        map.Column(2, Rank);
        map.Column(3, Weight);
        map.Column(4, Size);
        // A true value reads as -1 and a false one as 0.
        map.YesNoColumn(5, Stocked);
    }
    // Resets every field; the record is cleared this way past the end and where a column is NULL.
    void ClearRecord() { *this = PartRecord(); }
};

// A record whose map names a column the command does not deliver.
class OverreachingRecord {
public:
    int32_t Id = 0;
    int32_t Missing = 0;
    static std::string_view DefaultCommand() { return "SELECT Id FROM parts"; }
    void ColumnMap(ColumnBinder& map)
    {
        map.Column(1, Id);
        // Ordinal 2 is beyond the single column the command delivers, so Open fails with
        // DB_E_BADORDINAL.
        map.Column(2, Missing);
    }
    void ClearRecord() { *this = OverreachingRecord(); }
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto file = test::MakeTempDir("command") / "parts.mdb";
        // Row 2 builds its Size with ||, and row 3 leaves Rank, Weight and Stocked NULL.
        test::CreateDatabase(file,
                             "CREATE TABLE parts (Id INTEGER, Rank SMALLINT, Weight DOUBLE, Size VARCHAR(10),"
                             " Stocked YESNO);"
                             "INSERT INTO parts VALUES (1, 10, 1.5, 'DN150A', 1);"
                             "INSERT INTO parts VALUES (2, 20, 2.5, 'a\xC3\xA4\xC3\xA4' || 'b', 0);"
                             "INSERT INTO parts VALUES (3, NULL, NULL, '\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4', NULL);"
                             "CREATE TABLE empty (x INTEGER);");
        // An ASSERT failure in SetUp stops the test before its body runs.
        ASSERT_EQ(m_dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
        ASSERT_EQ(m_session.Open(m_dataSource), S_OK);
    }

    DataSource m_dataSource;
    Session m_session;
};

TEST_F(CommandTest, MovesStayPastTheEndTheyReached)
{
    Command<DynamicAccessor> command;
    ASSERT_EQ(command.Open(m_session, "SELECT Id FROM parts ORDER BY Id"), S_OK);
    using Move = HRESULT (Command<DynamicAccessor>::*)();
    struct Step {
        Move move;
        const char* name;
        HRESULT result;
        int32_t id;  // of the row, when one was fetched
    };
    // Past the end, MoveNext stays there and MovePrev gives row 3. Before the start, MovePrev
    // stays there and MoveNext gives row 1.
    const Step steps[] = {
        {&Command<DynamicAccessor>::MoveNext, "next", S_OK, 1},
        {&Command<DynamicAccessor>::MoveNext, "next", S_OK, 2},
        {&Command<DynamicAccessor>::MoveNext, "next", S_OK, 3},
        {&Command<DynamicAccessor>::MoveNext, "next", DB_S_ENDOFROWSET, 0},
        {&Command<DynamicAccessor>::MoveNext, "next again", DB_S_ENDOFROWSET, 0},
        {&Command<DynamicAccessor>::MovePrev, "prev", S_OK, 3},
        {&Command<DynamicAccessor>::MovePrev, "prev", S_OK, 2},
        {&Command<DynamicAccessor>::MoveFirst, "first", S_OK, 1},
        {&Command<DynamicAccessor>::MovePrev, "prev", DB_S_ENDOFROWSET, 0},
        {&Command<DynamicAccessor>::MovePrev, "prev again", DB_S_ENDOFROWSET, 0},
        {&Command<DynamicAccessor>::MoveNext, "next", S_OK, 1},
        {&Command<DynamicAccessor>::MoveLast, "last", S_OK, 3},
        {&Command<DynamicAccessor>::MoveFirst, "first", S_OK, 1},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + steps[i].name);
        EXPECT_EQ((command.*steps[i].move)(), steps[i].result);
        // The row is read only after a successful move, because no row is current after
        // DB_S_ENDOFROWSET.
        if (steps[i].result == S_OK) {
            int32_t id = 0;
            EXPECT_TRUE(command.GetValue(1, &id));
            EXPECT_EQ(id, steps[i].id);
        }
    }
}

TEST_F(CommandTest, EmptyResultAndClosedCommand)
{
    Command<DynamicAccessor> command;
    // Moving a command that was never opened returns E_UNEXPECTED.
    EXPECT_EQ(command.MoveNext(), E_UNEXPECTED);
    ASSERT_EQ(command.Open(m_session, "SELECT x FROM empty"), S_OK);
    // The column count is known from the open result even when it has no rows.
    EXPECT_EQ(command.GetColumnCount(), 1u);
    EXPECT_EQ(command.MoveNext(), DB_S_ENDOFROWSET);
    EXPECT_EQ(command.MoveFirst(), DB_S_ENDOFROWSET);
    EXPECT_EQ(command.MoveLast(), DB_S_ENDOFROWSET);
    EXPECT_EQ(command.MovePrev(), DB_S_ENDOFROWSET);
    command.Close();
    EXPECT_FALSE(command.IsOpen());
    // Close also resets the column count.
    EXPECT_EQ(command.GetColumnCount(), 0u);
    EXPECT_EQ(command.MoveFirst(), E_UNEXPECTED);
}

TEST_F(CommandTest, ParametersAreBoundNeverSpliced)
{
    struct Case {
        std::vector<DbValue> parameters;
        int rows;
    };
    // Text shaped like SQL must match nothing when bound as a value. A NULL parameter finds no row
    // either, because '= NULL' is never true in SQL.
    const Case cases[] = {
        {{std::string("DN150A")}, 1},
        {{std::string("x' OR '1'='1")}, 0},
        {{std::string("'; DROP TABLE parts; --")}, 0},
        {{std::monostate()}, 0},
    };
    for (const auto& c : cases) {
        Command<DynamicAccessor> command;
        ASSERT_EQ(command.Open(m_session, "SELECT Id FROM parts WHERE Size = ?", c.parameters), S_OK);
        int rows = 0;
        while (command.MoveNext() == S_OK)
            ++rows;
        EXPECT_EQ(rows, c.rows);
    }
    Command<DynamicAccessor> command;
    // The numbered placeholders take parameters by number: ?2 gets 2 for Id and ?1 gets 20 for
    // Rank, which matches row 2.
    ASSERT_EQ(command.Open(m_session, "SELECT Size FROM parts WHERE Id = ?2 AND Rank = ?1", {int64_t{20}, int64_t{2}}),
              S_OK);
    EXPECT_EQ(command.MoveNext(), S_OK);
    // A placeholder with no parameter fails, as does a parameter with no placeholder.
    EXPECT_EQ(command.Open(m_session, "SELECT Id FROM parts WHERE Id = ?"), E_INVALIDARG);
    EXPECT_EQ(command.Open(m_session, "SELECT Id FROM parts", {int64_t{1}}), E_INVALIDARG);
    // A failed Open leaves the command closed even though the Open above had succeeded.
    EXPECT_FALSE(command.IsOpen());
}

TEST_F(CommandTest, RefusedTextsGiveTheirCodes)
{
    struct Case {
        const char* text;
        HRESULT expected;
    };
    // More than one statement, or no statement at all, is refused. A trailing comment after a
    // single statement is accepted.
    const Case cases[] = {
        {"SELECT * FROM nosuchtable", DB_E_NOTABLE},
        {"SELECT NoSuchColumn FROM parts", DB_E_PARAMNOTOPTIONAL},  // as Jet said of an unknown column
        {"SELECT [Id] FROM parts ORDER BY [Missing]", DB_E_PARAMNOTOPTIONAL},
        {"SELEC Id FROM parts", DB_E_ERRORSINCOMMAND},
        {"SELECT 1; SELECT 2", DB_E_ERRORSINCOMMAND},
        {"SELECT 1; DELETE FROM parts", DB_E_ERRORSINCOMMAND},
        {"  ;  ", DB_E_ERRORSINCOMMAND},
        {"SELECT [Id], [Size] FROM [parts] ORDER BY [Id] ASC", S_OK},
        {"SELECT 1;  -- trailing comment", S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Command<DynamicAccessor> command;
        EXPECT_EQ(command.Open(m_session, c.text), c.expected);
        EXPECT_EQ(command.IsOpen(), SUCCEEDED(c.expected));
    }
    // A Session that was never opened returns E_UNEXPECTED.
    Session closed;
    Command<DynamicAccessor> command;
    EXPECT_EQ(command.Open(closed, "SELECT 1"), E_UNEXPECTED);
    EXPECT_EQ(command.Open(m_session), E_INVALIDARG);  // a dynamic command has no text of its own
}

TEST_F(CommandTest, QuotedTableNamesNameOneTableOnly)
{
    struct Case {
        const char* table;
        HRESULT expected;
    };
    // The quoting turns the whole string into one table name, so text shaped like SQL, or an empty
    // string, names a table that does not exist.
    const Case cases[] = {
        {"parts", S_OK},
        {"parts\" ORDER BY 1; DROP TABLE parts; --", DB_E_NOTABLE},
        {"parts WHERE 0", DB_E_NOTABLE},
        {"", DB_E_NOTABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Command<DynamicAccessor> command;
        EXPECT_EQ(command.Open(m_session, "SELECT * FROM " + QuoteSqlIdentifier(c.table) + " ORDER BY 1"), c.expected);
    }
}

TEST_F(CommandTest, FixedRecordGetsEachRowAndIsClearedPastTheEnd)
{
    Command<PartRecord> parts;
    ASSERT_EQ(parts.Open(m_session), S_OK);

    ASSERT_EQ(parts.MoveFirst(), S_OK);
    EXPECT_EQ(parts.Id, 1);
    EXPECT_EQ(parts.Rank, 10);
    EXPECT_EQ(parts.Weight, 1.5);
    EXPECT_STREQ(parts.Size, "DN150");  // six characters cut to five
    EXPECT_EQ(parts.Stocked, -1);

    ASSERT_EQ(parts.MoveNext(), S_OK);
    EXPECT_STREQ(parts.Size, "a\xC3\xA4\xC3\xA4");  // five bytes fit exactly
    EXPECT_EQ(parts.Stocked, 0);

    ASSERT_EQ(parts.MoveNext(), S_OK);
    EXPECT_EQ(parts.Id, 3);
    EXPECT_EQ(parts.Rank, 0);  // NULL reads as the cleared value, not the previous row's
    EXPECT_EQ(parts.Weight, 0.0);
    EXPECT_STREQ(parts.Size, "\xC3\xA4\xC3\xA4");  // no half character
    EXPECT_EQ(parts.Stocked, 0);

    // Past the end the record is cleared. memcmp checks all six bytes of Size, not only up to the
    // terminator.
    EXPECT_EQ(parts.MoveNext(), DB_S_ENDOFROWSET);
    const PartRecord cleared;
    EXPECT_EQ(parts.Id, 0);
    EXPECT_EQ(std::memcmp(parts.Size, cleared.Size, sizeof cleared.Size), 0);
    // A further move keeps the record cleared.
    EXPECT_EQ(parts.MoveNext(), DB_S_ENDOFROWSET);
    EXPECT_EQ(parts.Id, 0);
}

TEST_F(CommandTest, FixedRecordNeedsEveryMappedColumn)
{
    Command<OverreachingRecord> command;
    // The failed Open leaves the command closed.
    EXPECT_EQ(command.Open(m_session), DB_E_BADORDINAL);
    EXPECT_FALSE(command.IsOpen());
}

TEST_F(CommandTest, DynamicBufferKeepsItsLastRowPastTheEnd)
{
    Command<DynamicAccessor> command;
    ASSERT_EQ(command.Open(m_session, "SELECT Weight FROM parts WHERE Id = 1"), S_OK);
    ASSERT_EQ(command.MoveNext(), S_OK);
    // SetValue writes into the row buffer; past the end, that written value is what GetValue reads
    // back, unlike a fixed record, which is cleared.
    ASSERT_TRUE(command.SetValue(1, -1.0));
    EXPECT_EQ(command.MoveNext(), DB_S_ENDOFROWSET);
    double weight = 0;
    EXPECT_TRUE(command.GetValue(1, &weight));
    EXPECT_EQ(weight, -1.0);
}

}  // namespace
}  // namespace zb
