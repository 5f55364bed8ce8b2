/*
 * Tests DataSource, which opens a SQLite database named by an initialization string or a data link
 * file. Session and Command<DynamicAccessor> then run statements on its connection. The tests
 * check how relative paths are resolved, and that a failed open leaves the data source closed.
 * They check that nothing is written to the file, and which connection settings are used. Files
 * whose schema holds more than plain tables, or whose structure, size or counts pass a bound, must
 * be refused with their own HRESULT. Runaway statements and oversized values must fail while the
 * connection stays usable. StatementStepLimit, CallsFunction and CreatedObjectKind are tested on
 * their own.
 */
#include "platform/oledb/DataSource.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "platform/oledb/Command.h"
#include "platform/oledb/DatabaseFailureReason.h"
#include "platform/oledb/SchemaCheck.h"
#include "platform/oledb/Session.h"
#include "platform/oledb/SqliteError.h"
#include "platform/oledb/StatementStepLimit.h"
#include "platform/oledb/TestDatabase.h"
#include "support/CraftedDatabase.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

// Each test gets a fresh temporary folder with data/catalog.mdb, holding table t with two rows.
// CountRows gives 2 when the data source still works.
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

    // Opens a new Session on the data source and counts the rows of t by calling MoveNext until it
    // stops returning S_OK. Failures are EXPECTs, not ASSERTs, so a broken data source shows up as
    // a count other than 2 instead of aborting the helper.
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

    // A copy of the test database in a folder of its own, changed by the script.
    std::filesystem::path ChangedCopy(const std::string& script) const
    {
        // Each copy gets its own temporary folder, so cases never see one another's files.
        // CreateDatabase then runs the script on the copied file.
        const auto file = test::MakeTempDir("changed") / "changed.mdb";
        std::filesystem::copy_file(m_database, file);
        test::CreateDatabase(file, script);
        return file;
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
    // The link names only "catalog.mdb". It must be found beside the .udl in data/, not in the
    // working directory.
    ASSERT_EQ(dataSource.OpenFromFileName(m_dir / "data" / "catalog.udl"), S_OK);
    EXPECT_EQ(dataSource.DatabaseFile(), m_database);
    EXPECT_EQ(CountRows(dataSource), 2);
}

TEST_F(DataSourceTest, InitializationStringOpensAbsoluteOrBaseRelativePaths)
{
    DataSource dataSource;
    // An absolute Data Source is used as it stands, and the extra password key does not stop the
    // open.
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string() +
                                                      ";Jet OLEDB:Database Password=qv7#plinthor"),
              S_OK);
    EXPECT_EQ(CountRows(dataSource), 2);
    // The second argument is the folder that a relative Data Source is resolved against. Opening
    // again on the same object also shows that a second open replaces the first.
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
    // STG_E_FILENOTFOUND is expected for a missing file, a folder, and a link that is missing,
    // empty or names a missing file. E_FAIL is expected for a file that is not a database and for
    // a string without Data Source.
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
        // The data source is opened first, so the checks below show that a failed open also closes
        // what was already open.
        ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
        EXPECT_EQ(c.open(dataSource), c.expected);
        EXPECT_FALSE(dataSource.IsOpen());
        Session session;
        // E_UNEXPECTED is what Session::Open gives for a data source that is not open.
        EXPECT_EQ(session.Open(dataSource), E_UNEXPECTED);
    }
}

TEST_F(DataSourceTest, NothingIsWrittenEvenWhenACommandTriesTo)
{
    // Snapshot taken before anything opens. It is compared after the block, once the data source
    // and session are destroyed.
    const auto before = test::FileSnapshot::Of(m_database);
    {
        DataSource dataSource;
        // Mode=ReadWrite is asked for, yet every write statement below must fail, so the mode in
        // the string does not make the file writable.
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
    // A write transaction in rollback-journal mode would create this file beside the database. Its
    // absence shows none began.
    EXPECT_FALSE(std::filesystem::exists(m_database.string() + "-journal"));
}

TEST_F(DataSourceTest, TheFileIsOpenedDefensivelyWithUntrustedSchema)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    // sqlite3_db_config with -1 reads a setting without changing it. Defensive mode must be on (1)
    // and trusted schema off (0).
    sqlite3* connection = dataSource.Connection().get();
    for (const int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
        int value = -1;
        ASSERT_EQ(sqlite3_db_config(connection, option, -1, &value), SQLITE_OK);
        EXPECT_EQ(value, option == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0) << option;
    }
    // Cells checked as pages are read, nothing memory-mapped.
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    for (const auto& [pragma, expected] : {std::pair{"PRAGMA cell_size_check", 1}, std::pair{"PRAGMA mmap_size", 0}}) {
        Command<DynamicAccessor> command;
        ASSERT_EQ(command.Open(session, pragma), S_OK) << pragma;
        ASSERT_EQ(command.MoveNext(), S_OK) << pragma;
        int32_t value = -1;
        EXPECT_TRUE(command.GetValue(1, &value));
        EXPECT_EQ(value, expected) << pragma;
    }
}

TEST_F(DataSourceTest, SessionKeepsTheConnectionAfterTheDataSourceCloses)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    // The session still runs statements after Close, so it must keep the connection alive by
    // itself rather than borrow it from the data source.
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
    // A view over an endless recursive query. Its text is a schema object that must be refused by
    // its kind without being evaluated.
    const std::string view = "CREATE VIEW v AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                             "SELECT n FROM r";
    // An index, and constraints made only of literals, operators and IN lists, open. Views,
    // triggers (even with comments between CREATE and TRIGGER), virtual tables, generated columns,
    // and CHECK or DEFAULT expressions that call a function give STG_E_INVALIDHEADER. The 'f(x)'
    // inside a string literal is not a call.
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
        {"a generated column", "ALTER TABLE t ADD COLUMN slow AS (instr(hex(zeroblob(id)), 'x'))", STG_E_INVALIDHEADER},
        {"a stored generated column", "CREATE TABLE g (a INTEGER, b INTEGER GENERATED ALWAYS AS (a * 2) STORED)",
         STG_E_INVALIDHEADER},
        {"a check calling a function", "CREATE TABLE c (a TEXT CHECK (length(a) < 9))", STG_E_INVALIDHEADER},
        {"a default calling a function", "CREATE TABLE d (a TEXT DEFAULT (hex(zeroblob(9))))", STG_E_INVALIDHEADER},
        {"plain constraints",
         "CREATE TABLE p (a VARCHAR(50) NOT NULL DEFAULT 'f(x)', b INTEGER DEFAULT (-1) CHECK (b IN (-1, 1)), "
         "PRIMARY KEY (a))",
         S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = ChangedCopy(c.script);
        DataSource dataSource;
        EXPECT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), c.expected);
        // IsOpen must agree with the result, true only after S_OK.
        EXPECT_EQ(dataSource.IsOpen(), c.expected == S_OK);
    }
}

// A script creating that many tables on small pages, each with a column
// default of the given length.
std::string ManyTables(int64_t count, size_t defaultLength = 0)
{
    // Each table needs at least a page, so 512-byte pages keep the file small while the table
    // count grows.
    std::string script = "PRAGMA page_size = 512;";
    for (int64_t k = 0; k < count; ++k)
        script += "CREATE TABLE t" + std::to_string(k) + " (a DEFAULT '" + std::string(defaultLength, 'x') + "');";
    return script;
}

// A script creating one table of that many columns.
std::string WideTable(int columns)
{
    std::string script = "CREATE TABLE w (";
    // For example, WideTable(3) gives "CREATE TABLE w (c0, c1, c2)": a bare first name, then ", c"
    // before each later one.
    for (int k = 0; k < columns; ++k)
        script += (k ? ", c" : "c") + std::to_string(k);
    return script + ")";
}

// Files whose reading would cost far more than their size: each is refused
// before a table is read, and those within the bounds open.
TEST_F(DataSourceTest, AFileThatWouldCauseWorkBeyondItsSizeIsRefusedBeforeItsTablesAreRead)
{
    // Makes a case maker that builds the file by running a script.
    const auto script = [](const std::string& text) {
        return [text](const std::filesystem::path& file) { test::CreateDatabase(file, text); };
    };
    // Makes a case maker that copies the fixture database and resizes it to exactly the given byte
    // count. Only the size then differs from a file that opens.
    const auto sized = [this](std::uintmax_t bytes) {
        return [this, bytes](const std::filesystem::path& file) {
            std::filesystem::copy_file(m_database, file);
            std::filesystem::resize_file(file, bytes);
        };
    };
    // As a crafted units file: small pages, large records whose read column
    // comes after the blob, and one leaf that every child of the table's root
    // points at, so that a scan meets its row once for every child.
    const auto sharedLeaf = [](const std::filesystem::path& file) {
        test::CreateDatabase(file,
                             "PRAGMA page_size = 512; CREATE TABLE u (id INTEGER PRIMARY KEY, data BLOB, name);"
                             "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 40) "
                             "INSERT INTO u SELECT k, zeroblob(4000), 'unit' FROM n");
        // Before the data source sees the file, a plain read-only connection checks that the
        // crafting worked.
        test::ShareTheFirstChild(file, "u");
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), count(DISTINCT id) FROM u", -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // With 40 distinct ids, count(*) must exceed 400, which proves that a scan meets the
        // shared rows many times over.
        EXPECT_GT(sqlite3_column_int(statement, 0), 10 * sqlite3_column_int(statement, 1));
        sqlite3_finalize(statement);
        sqlite3_close(db);
    };
    // As a crafted file of the bound's size on the smallest pages: one table
    // whose b-tree takes all the pages but the schema's, a level each.
    const auto deepest = [](const std::filesystem::path& file) {
        test::CreateDatabase(file, "PRAGMA page_size = 512; CREATE TABLE deep (id INTEGER PRIMARY KEY)");
        // These are the pages the schema and the empty table already take. DeepenTable gets the
        // remaining kMaxFileBytes / 512 - pages, so the file ends exactly at the bound, as the
        // ASSERT checks.
        const auto pages = std::filesystem::file_size(file) / 512;
        test::DeepenTable(file, "deep", static_cast<uint32_t>(DataSource::kMaxFileBytes / 512 - pages));
        ASSERT_EQ(std::filesystem::file_size(file), DataSource::kMaxFileBytes);
    };
    // Most bounds are tested in pairs, one case past the bound and one at it, so an off-by-one
    // either way fails. Broken structure and too many columns give STG_E_DOCFILECORRUPT, and too
    // large a file, schema count or schema text give STG_E_DOCFILETOOLARGE. The column bound is
    // therefore 500. The schema text bound lies between about 200,000 bytes (four 50,000-character
    // defaults) and 300,000 bytes (six).
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        HRESULT expected;
    } cases[] = {
        {"leaves shared by every child of an interior page", sharedLeaf, STG_E_DOCFILECORRUPT},
        {"a table as deep as the file's pages under the size bound", deepest, STG_E_DOCFILECORRUPT},
        {"a file one byte larger than the bound", sized(DataSource::kMaxFileBytes + 1), STG_E_DOCFILETOOLARGE},
        {"a file of the bound's size", sized(DataSource::kMaxFileBytes), S_OK},
        {"a table of more columns than the bound", script(WideTable(501)), STG_E_DOCFILECORRUPT},
        {"a table of as many columns as the bound", script(WideTable(500)), S_OK},
        {"more schema objects than the bound", script(ManyTables(DataSource::kMaxSchemaObjects + 1)),
         STG_E_DOCFILETOOLARGE},
        {"as many schema objects as the bound", script(ManyTables(DataSource::kMaxSchemaObjects)), S_OK},
        {"more schema text than the bound", script(ManyTables(6, 50'000)), STG_E_DOCFILETOOLARGE},
        {"long schema texts within the bound", script(ManyTables(4, 50'000)), S_OK},
        // The structure check computes a NOT NULL generated column for every
        // row, at a cost the file chooses; the schema check refuses the
        // column before it (the structure check would report this null).
        {"a NOT NULL generated column",
         script("CREATE TABLE g (a, b AS (a)); INSERT INTO g (a) VALUES (NULL); PRAGMA writable_schema = ON; "
                "UPDATE sqlite_schema SET sql = 'CREATE TABLE g (a, b AS (a) NOT NULL)' WHERE name = 'g'"),
         STG_E_INVALIDHEADER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, since copy_file in sized fails if the target already exists.
        const auto file = test::MakeTempDir("bounds") / "catalog.mdb";
        c.make(file);
        DataSource dataSource;
        EXPECT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), c.expected);
        EXPECT_EQ(dataSource.IsOpen(), c.expected == S_OK);
        // The program's log names why, not just the code.
        if (FAILED(c.expected)) {
            // Every refusal code must have its own description, not a fallback text containing
            // "failure 0x".
            EXPECT_EQ(DatabaseFailureReason(c.expected).find("failure 0x"), std::string::npos);
        }
    }
}

TEST_F(DataSourceTest, AStatementThatRunsAwayFailsWithinItsBounds)
{
    DataSource dataSource;
    ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + m_database.string()), S_OK);
    Session session;
    ASSERT_EQ(session.Open(dataSource), S_OK);
    // A recursive CTE with no end condition, put in front of each query below.
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    for (const char* sql : {
             "SELECT n FROM r ORDER BY n DESC LIMIT 1",  // never ends, sorting into temporary storage
             "SELECT zeroblob(1000) FROM r ORDER BY random()",  // temporary storage without end
             "SELECT n FROM r LIMIT 1 OFFSET 1000000000000",  // ends some day
         }) {
        SCOPED_TRACE(sql);
        Command<DynamicAccessor> command;
        // Only FAILED is checked, because a step limit or a temporary storage bound may be what
        // stops each query.
        EXPECT_TRUE(FAILED(command.Open(session, endless + sql)));
    }
    Command<DynamicAccessor> command;
    // zeroblob asks for one value of 2,000,000,000 bytes, beyond the largest value the connection
    // allows.
    EXPECT_TRUE(FAILED(command.Open(session, "SELECT zeroblob(2000000000)")));  // a value beyond the bound
    // The connection serves the next statement as before.
    EXPECT_EQ(CountRows(dataSource), 2);
}

TEST(StatementStepLimitTest, TheSameStatementGetsTheSameAnswerEveryTime)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // The unique_ptr closes the connection on every way out, including a failed ASSERT.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> connection(raw, sqlite3_close);
    const char* counting = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 100000) "
                           "SELECT count(*) FROM r";
    const struct {
        int64_t steps;
        int expected;
    } cases[] = {{StatementStepLimit::kDefaultSteps, SQLITE_OK}, {100'000, SQLITE_INTERRUPT}};
    for (const auto& c : cases) {
        for (int run = 0; run < 3; ++run) {
            // The limit lives only for this run. Each new StatementStepLimit must count from zero,
            // or the later runs would be interrupted sooner.
            const StatementStepLimit limit(connection.get(), c.steps);
            EXPECT_EQ(sqlite3_exec(connection.get(), counting, nullptr, nullptr, nullptr), c.expected) << c.steps;
        }
    }
}

TEST_F(DataSourceTest, ValuesAndRowsBeyondTheirBoundsAreRefused)
{
    // 60,000 characters in single quotes, used below as a column default.
    const std::string longText = "'" + std::string(60'000, 'x') + "'";
    const struct {
        const char* name;
        std::string script;
        const char* query;
    } cases[] = {
        {"a value longer than the bound", "CREATE TABLE v (a TEXT); INSERT INTO v VALUES (hex(zeroblob(50000)))",
         "SELECT a FROM v"},
        // Rows that the file holds in a few bytes each but that take 60 KB in
        // memory, from a default of a column added later.
        {"rows that grow in memory",
         "CREATE TABLE r (id INTEGER); WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < "
         "3000) INSERT INTO r SELECT k FROM n; ALTER TABLE r ADD COLUMN pad TEXT DEFAULT " +
             longText,
         "SELECT * FROM r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = ChangedCopy(c.script);
        DataSource dataSource;
        ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
        Session session;
        ASSERT_EQ(session.Open(dataSource), S_OK);
        Command<DynamicAccessor> command;
        // DB_E_ABORTLIMITREACHED is the code for a value or row past its bound. CountRows then
        // shows the same data source still serves statements.
        EXPECT_EQ(command.Open(session, c.query), DB_E_ABORTLIMITREACHED);
        EXPECT_EQ(CountRows(dataSource), 2);
    }
}

TEST_F(DataSourceTest, AWalFileOpensAsItIsWithNothingWrittenBesideIt)
{
    // A folder name that a URI would read otherwise.
    const auto folder = test::MakeTempDir("wal") / "a?b#c%41 d";
    std::filesystem::create_directories(folder);
    const auto file = folder / "catalog.mdb";
    std::filesystem::copy_file(m_database, file);
    test::CreateDatabase(file, "PRAGMA journal_mode = WAL");
    {
        // A writer that leaves its journal behind, as a process that died would.
        sqlite3* writer = nullptr;
        // wal_autocheckpoint = 0 keeps the inserted row only in the -wal file, never copied into
        // the database.
        ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
        sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; INSERT INTO t VALUES (3, 'three')", nullptr, nullptr,
                     nullptr);
        // The copies are made while the writer is still open. Closing the last connection
        // checkpoints the WAL and deletes it, so the copies keep the uncheckpointed journal.
        const auto left = test::MakeTempDir("left");
        for (const char* suffix : {"", "-wal"})
            std::filesystem::copy_file(file.string() + suffix, left / (std::string("catalog.mdb") + suffix));
        sqlite3_close(writer);
        // The folder is rebuilt with only the database and its -wal, with no -shm file, as a
        // writer that died would leave it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const char* suffix : {"", "-wal"})
            std::filesystem::copy_file(left / (std::string("catalog.mdb") + suffix), file.string() + suffix);
    }
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // The listing and the journal's bytes are recorded before opening, so any -shm or other file
    // created beside them, or any change to the journal, shows up afterwards.
    const auto before = listing();
    const auto journal = test::FileSnapshot::Of(file.string() + "-wal");
    {
        DataSource dataSource;
        ASSERT_EQ(dataSource.OpenFromInitializationString("Data Source=" + file.string()), S_OK);
        EXPECT_EQ(dataSource.DatabaseFile(), file);
        EXPECT_EQ(CountRows(dataSource), 2);  // the file's own rows, not the journal's
    }
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(test::FileSnapshot::Of(file.string() + "-wal") == journal);
}

// CallsFunction must count a name followed by '(' as a call, even when quoted, bracketed or
// followed by a comment. Type sizes, PRIMARY KEY, REFERENCES, UNIQUE, IN, CAST, and parentheses
// inside string literals or quoted identifiers must not count.
TEST(SchemaCheckTest, TellsAFunctionCallFromTypesKeysAndQuotes)
{
    const struct {
        const char* sql;
        bool calls;
    } cases[] = {
        {"CREATE TABLE t (a VARCHAR(50), b DECIMAL(10, 2), PRIMARY KEY (a, b))", false},
        {"CREATE TABLE t(a INTEGER REFERENCES u(id), UNIQUE (a))", false},
        {"CREATE TABLE t (a TEXT DEFAULT 'x(1)' CHECK (a IN ('y(', 'z')), b CHECK (CAST(b AS INTEGER) > 0))", false},
        {"CREATE TABLE [f(] (\"g(\" TEXT, `h(` TEXT CHECK ((`h(`) > 1))", false},
        {"CREATE TABLE t (a CHECK (length(a) < 9))", true},
        {"CREATE TABLE t (a DEFAULT (random()))", true},
        {"CREATE TABLE t (a, b AS (upper (a)))", true},
        {"CREATE TABLE t (a CHECK (\"abs\"(a) > 1))", true},
        {"CREATE TABLE t (a CHECK ([abs] /* note */ (a) > 1))", true},
        {"CREATE TABLE t (a TEXT CHECK ('it''s' <> a AND max(a, 1)))", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallsFunction(c.sql), c.calls) << c.sql;
}

// CreatedObjectKind skips blanks, comments, and TEMP, TEMPORARY or UNIQUE after CREATE, then names
// the object. It gives "" for text that is not a CREATE statement, for an unended comment, and for
// empty text.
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
