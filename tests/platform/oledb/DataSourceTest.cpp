#include "platform/oledb/DataSource.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/oledb/Command.h"
#include "platform/oledb/SchemaCheck.h"
#include "platform/oledb/Session.h"
#include "platform/oledb/TestDatabase.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::MakeTempDir("datasource");
        std::filesystem::create_directories(m_dir / "data");
        m_database = m_dir / "data" / "catalog.mdb";
        test::CreateDatabase(m_database,
                             "CREATE TABLE t (id INTEGER, name TEXT);"
                             "INSERT INTO t VALUES (1, 'one'), (2, 'two');");
    }

    int CountRows(const DataSource& dataSource)
    {
        Session session;
        EXPECT_EQ(session.Open(dataSource), S_OK);
        Command<DynamicAccessor> command;
        EXPECT_EQ(command.Open(session, "SELECT id FROM t"), S_OK);
        int rows = 0;
        while (command.MoveNext() == S_OK)
            ++rows;
        return rows;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_database;
};

TEST_F(DataSourceTest, DataLinkFileNamesTheDatabaseRelativeToItsOwnFolder)
{
    test::WriteTextFile(m_dir / "data" / "catalog.udl",
                        "[oledb]\n; Everything after this line is an OLE DB initstring\n"
                        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=catalog.mdb;Mode=Read\n");
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromFileName(m_dir / "data" / "catalog.udl"), S_OK);
    EXPECT_EQ(dataSource.DatabaseFile(), m_database);
    EXPECT_EQ(CountRows(dataSource), 2);
}

TEST_F(DataSourceTest, InitializationStringOpensAbsoluteOrBaseRelativePaths)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string() +
                                                      ";Jet OLEDB:Database Password=qv7#plinthor"),
              S_OK);
    EXPECT_EQ(CountRows(dataSource), 2);
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=data/catalog.mdb;Mode=Read", m_dir), S_OK);
    EXPECT_EQ(dataSource.DatabaseFile(), m_database);
}

TEST_F(DataSourceTest, FailuresLeaveNothingOpen)
{
    test::WriteTextFile(m_dir / "notadb.mdb", std::string(4096, 'x'));
    test::WriteTextFile(m_dir / "empty.udl", "[oledb]\n");
    test::WriteTextFile(m_dir / "elsewhere.udl", "Data Source=missing.mdb");
    struct Case {
        const char* name;
        std::function<HRESULT(DataSource&)> open;
        HRESULT expected;
    };
    const Case cases[] = {
        {"missing file",
         [&](DataSource& d) { return d.OpenFromInitializationString("Data Source=nothere.mdb", m_dir); },
         STG_E_FILENOTFOUND},
        {"a folder", [&](DataSource& d) { return d.OpenFromInitializationString("Data Source=data", m_dir); },
         STG_E_FILENOTFOUND},
        {"not a database",
         [&](DataSource& d) { return d.OpenFromInitializationString("Data Source=notadb.mdb", m_dir); }, E_FAIL},
        {"no data source", [&](DataSource& d) { return d.OpenFromInitializationString("Provider=X;Mode=Read", m_dir); },
         E_FAIL},
        {"missing data link", [&](DataSource& d) { return d.OpenFromFileName(m_dir / "none.udl"); },
         STG_E_FILENOTFOUND},
        {"empty data link", [&](DataSource& d) { return d.OpenFromFileName(m_dir / "empty.udl"); }, STG_E_FILENOTFOUND},
        {"data link to a missing file", [&](DataSource& d) { return d.OpenFromFileName(m_dir / "elsewhere.udl"); },
         STG_E_FILENOTFOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataSource dataSource;
        ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
        EXPECT_EQ(c.open(dataSource), c.expected);
        EXPECT_FALSE(dataSource.IsOpen());
        Session session;
        EXPECT_EQ(session.Open(dataSource), E_UNEXPECTED);
    }
}

TEST_F(DataSourceTest, NothingIsWrittenEvenWhenACommandTriesTo)
{
    const auto before = test::FileSnapshot::Of(m_database);
    {
        DataSource dataSource;
        ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string() + ";Mode=ReadWrite"),
                  S_OK);
        Session session;
        ASSERT_EQ(session.Open(dataSource), S_OK);
        Command<DynamicAccessor> command;
        for (const char* text : {"INSERT INTO t VALUES (3, 'three')", "DELETE FROM t", "DROP TABLE t",
                                 "CREATE TABLE u (x)", "PRAGMA user_version = 7"}) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(FAILED(command.Open(session, text)));
        }
        EXPECT_EQ(CountRows(dataSource), 2);
    }
    EXPECT_TRUE(test::FileSnapshot::Of(m_database) == before);
    EXPECT_FALSE(std::filesystem::exists(m_database.string() + "-journal"));
}

TEST_F(DataSourceTest, TheFileIsOpenedDefensivelyWithUntrustedSchema)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    sqlite3* connection = dataSource.Connection().get();
    for (const int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
        int value = -1;
        ASSERT_EQ(sqlite3_db_config(connection, option, -1, &value), SQLITE_OK);
        EXPECT_EQ(value, option == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0) << option;
    }
}

TEST_F(DataSourceTest, SessionKeepsTheConnectionAfterTheDataSourceCloses)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    dataSource.Close();
    Command<DynamicAccessor> command;
    ASSERT_EQ(command.Open(session, "SELECT count(*) FROM t"), S_OK);
    ASSERT_EQ(command.MoveNext(), S_OK);
    int32_t count = 0;
    EXPECT_TRUE(command.GetValue(1, &count));
    EXPECT_EQ(count, 2);
}

TEST_F(DataSourceTest, AFileHoldingMoreThanPlainTablesIsRefused)
{
    const std::string view = "CREATE VIEW v AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                             "SELECT n FROM r";
    const struct {
        const char* name;
        std::string script;
        HRESULT expected;
    } cases[] = {
        {"an index", "CREATE UNIQUE INDEX t_id ON t (id)", S_OK},
        {"a view", view, STG_E_INVALIDHEADER},
        {"a trigger", "CREATE TRIGGER t_log AFTER INSERT ON t BEGIN SELECT 1; END", STG_E_INVALIDHEADER},
        {"a trigger behind comments", "CREATE /* x */ TRIGGER t_log -- y\n BEFORE DELETE ON t BEGIN SELECT 1; END",
         STG_E_INVALIDHEADER},
        {"a virtual table", "CREATE VIRTUAL TABLE s USING fts5(body)", STG_E_INVALIDHEADER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = test::MakeTempDir("schema") / "changed.mdb";
        std::filesystem::copy_file(m_database, file);
        test::CreateDatabase(file, c.script);
        DataSource dataSource;
        EXPECT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), c.expected);
        EXPECT_EQ(dataSource.IsOpen(), c.expected == S_OK);
    }
}

TEST_F(DataSourceTest, AStatementThatRunsAwayFailsWithinItsBounds)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    for (const char* sql : {
             "SELECT n FROM r ORDER BY n DESC LIMIT 1",  // never ends, sorting into temporary storage
             "SELECT zeroblob(1000) FROM r ORDER BY random()",  // temporary storage without end
             "SELECT n FROM r LIMIT 1 OFFSET 1000000000000",  // ends some day
         }) {
        SCOPED_TRACE(sql);
        Command<DynamicAccessor> command;
        EXPECT_TRUE(FAILED(command.Open(session, endless + sql)));
    }
    Command<DynamicAccessor> command;
    EXPECT_TRUE(FAILED(command.Open(session, "SELECT zeroblob(2000000000)")));  // a value beyond the bound
    // The connection serves the next statement as before.
    EXPECT_EQ(CountRows(dataSource), 2);
}

TEST(SchemaCheckTest, FindsWhatACreateStatementMakes)
{
    const struct {
        const char* sql;
        const char* kind;
    } cases[] = {
        {"CREATE TABLE t (x)", "table"},
        {"create temp table t (x)", "table"},
        {"  CREATE\n\tUNIQUE INDEX i ON t (x)", "index"},
        {"CREATE/**/VIEW v AS SELECT 1", "view"},
        {"CREATE -- note\n TEMPORARY TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END", "trigger"},
        {"CREATE VIRTUAL TABLE s USING fts5(x)", "virtual"},
        {"SELECT 1", ""},
        {"CREATE /* unended", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreatedObjectKind(c.sql), c.kind) << c.sql;
}

}  // namespace
}  // namespace zb
