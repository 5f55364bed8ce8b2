/*
 * Tests CDeviceDatabase against device databases that the fixture header writes into a temporary
 * folder. The tests cover where Connect looks for the database, which HRESULT it returns when the
 * database is missing or broken, how m_version comes from the revision history, and how GetString
 * picks a language. Each test gets a fresh folder with a program subdirectory. The registry key
 * that the search reads is deleted after every test, so its values cannot leak into the next one.
 * The tests read the object's data source, session and recordset members directly to see what is
 * open.
 */
#include "common/devicedb/CDeviceDatabase.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/devicedb/DeviceDatabaseFixture.h"
#include "platform/oledb/SqliteError.h"
#include "platform/registry/Registry.h"
#include "support/TestEnvironment.h"

namespace {

// The machine-wide key whose Path value can send Connect to another folder.
constexpr const char* kCoreKey = "SOFTWARE\\TALVEN\\Zentrobalt-Core";

class CDeviceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = zb::test::MakeTempDir("devicedb");
        // Kept as a string ending in a separator, the form in which it is passed to Connect.
        m_programDirectory = (m_root / "program").string() + "/";
        std::filesystem::create_directories(m_programDirectory);
    }

    void TearDown() override { zb::Registry::DeleteTree(zb::RegistryHive::LocalMachine, kCoreKey); }

    std::filesystem::path ProgramFile(const char* name) const
    {
        return std::filesystem::path(m_programDirectory) / name;
    }

    static void SetRegistryPath(const std::string& path)
    {
        // ASSERT inside a helper only leaves the helper, not the calling test.
        ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::LocalMachine, kCoreKey, "Path", path));
    }

    static void WriteDataLink(const std::filesystem::path& file, const std::string& dataSource)
    {
        zb::test::WriteTextFile(file,
                                "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                    dataSource + ";Mode=Read\r\n");
    }

    // After Close or a failed Connect, all five of these must be closed.
    static void ExpectNothingOpen(const CDeviceDatabase& database)
    {
        EXPECT_FALSE(database.m_dataSource.IsOpen());
        EXPECT_FALSE(database.m_session.IsOpen());
        EXPECT_FALSE(database.m_deviceData.IsOpen());
        EXPECT_FALSE(database.m_strings.IsOpen());
        EXPECT_FALSE(database.m_meterTypes.IsOpen());
    }

    std::filesystem::path m_root;
    std::string m_programDirectory;
};

TEST_F(CDeviceDatabaseTest, ConnectOpensEveryCommandBeforeItsFirstRow)
{
    zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"));
    CDeviceDatabase database;
    ASSERT_EQ(database.Connect(m_programDirectory), S_OK);
    EXPECT_STREQ(database.m_version, "1.1");  // the newest revision
    EXPECT_TRUE(database.m_session.IsOpen());
    // The meter type rows come back ordered: Id 2 was inserted before Id 1, yet Id 1 comes first.
    ASSERT_EQ(database.m_meterTypes.MoveNext(), S_OK);
    EXPECT_EQ(database.m_meterTypes.Id, 1);
    database.Close();
    ExpectNothingOpen(database);
    // Close keeps m_version.
    EXPECT_STREQ(database.m_version, "1.1");
    database.Close();  // closing twice is harmless
}

TEST_F(CDeviceDatabaseTest, ConnectFindsTheDatabaseInItsOrder)
{
    const auto registryFolder = m_root / "installed";
    const auto linkedFolder = m_root / "linked";
    std::filesystem::create_directories(registryFolder);
    std::filesystem::create_directories(linkedFolder);
    // The three copies differ only in their version text, so m_version tells which file was
    // opened.
    zb::test::WriteDeviceDatabase(registryFolder / "catalog.mdb", "REG");
    zb::test::WriteDeviceDatabase(linkedFolder / "catalog.mdb", "UDL");
    zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), "PROGRAM");

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* version;
    };
    const Case cases[] = {
        {"registry folder's data link alone decides",
         [&] {
             // The relative Data Source resolves against the registry folder, and the program
             // directory's data link, which names another file, is ignored.
             WriteDataLink(registryFolder / "ZBTDB.udl", "catalog.mdb");
             WriteDataLink(ProgramFile("ZBTDB.udl"), (linkedFolder / "catalog.mdb").string());
             SetRegistryPath(registryFolder.string());
         },
         "REG"},
        {"without the registry value the program directory's data link",
         [&] { WriteDataLink(ProgramFile("ZBTDB.udl"), (linkedFolder / "catalog.mdb").string()); }, "UDL"},
        {"an empty registry value counts as none",
         [&] {
             SetRegistryPath("");
             WriteDataLink(ProgramFile("ZBTDB.udl"), (linkedFolder / "catalog.mdb").string());
         },
         "UDL"},
        {"without a data link the program directory's database", [&] {}, "PROGRAM"},
        {"a registry folder without a data link falls back to the program directory's database",
         [&] {
             // Here the registry folder is linkedFolder, which has no data link. The program
             // directory's data link, which points at the REG copy, is then not used either, and
             // the plain program database wins.
             SetRegistryPath(linkedFolder.string());
             WriteDataLink(ProgramFile("ZBTDB.udl"), (registryFolder / "catalog.mdb").string());
         },
         "PROGRAM"},
        {"a data link naming a missing file falls back to the program directory's database",
         [&] { WriteDataLink(ProgramFile("ZBTDB.udl"), "gone.mdb"); }, "PROGRAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no registry value and no data link files, so nothing carries over
        // from earlier cases.
        zb::Registry::DeleteTree(zb::RegistryHive::LocalMachine, kCoreKey);
        std::filesystem::remove(registryFolder / "ZBTDB.udl");
        std::filesystem::remove(ProgramFile("ZBTDB.udl"));
        c.arrange();
        CDeviceDatabase database;
        EXPECT_EQ(database.Connect(m_programDirectory), S_OK);
        EXPECT_STREQ(database.m_version, c.version);
    }
}

TEST_F(CDeviceDatabaseTest, ConnectFailureLeavesNothingOpen)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no database anywhere", [] {}, STG_E_FILENOTFOUND},
        {"a file that is not a database",
         [&] { zb::test::WriteTextFile(ProgramFile("ZBTDB.mdb"), std::string(2048, '\x07')); }, E_FAIL},
        {"the seventh table missing",
         [&] { zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), "1.1", "DROP TABLE ZBT_DATA_TABLES;"); },
         DB_E_NOTABLE},
        {"the last table missing",
         [&] { zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), "1.1", "DROP TABLE ZBT_METER_TYPES;"); },
         DB_E_NOTABLE},
        {"a column renamed",
         [&] {
             // Renaming a column that a command binds is reported differently from a missing
             // table.
             zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), "1.1",
                                           "ALTER TABLE ZBT_BEND_DATA RENAME COLUMN OutletLength TO Outlet;");
         },
         DB_E_PARAMNOTOPTIONAL},  // shown as "Table-Structure is not up to date!"
        {"a revision table whose rows cannot be read",
         [&] {
             // hex(zeroblob(50000)) stores a Version of 100000 characters, and reading the
             // revision rows then stops with DB_E_ABORTLIMITREACHED.
             zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), "1.1",
                                           "UPDATE ZBT_REVISION_HISTORY SET Version = hex(zeroblob(50000));");
         },
         zb::DB_E_ABORTLIMITREACHED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no database in the program directory.
        std::filesystem::remove(ProgramFile("ZBTDB.mdb"));
        c.arrange();
        CDeviceDatabase database;
        EXPECT_EQ(database.Connect(m_programDirectory), c.expected);
        ExpectNothingOpen(database);
        // After a failed Connect the device recordset refuses to move and string lookups answer
        // empty.
        EXPECT_EQ(database.m_deviceData.MoveFirst(), E_UNEXPECTED);
        EXPECT_EQ(database.GetString(1, "en", "en"), "");
    }
}

TEST_F(CDeviceDatabaseTest, VersionOfTheNewestRevisionOrAQuestionMark)
{
    struct Case {
        const char* name;
        std::string version;
        std::string changes;
        const char* expected;
    };
    const Case cases[] = {
        {"newest by date, not by row order", "2.0", "INSERT INTO ZBT_REVISION_HISTORY VALUES ('1.5', '2021-01-01');",
         "2.0"},
        {"cut to 15 bytes", "1.2.3.4.5.6.7.8.9", "", "1.2.3.4.5.6.7.8"},
        {"cut without splitting a character", "12345678901234\xC3\xA4", "", "12345678901234"},
        {"empty history", "1.0", "DELETE FROM ZBT_REVISION_HISTORY;", "?"},
        {"no history table", "1.0", "DROP TABLE ZBT_REVISION_HISTORY;", "?"},
    };
    // The fixture dates the given version 2021-06-30 and adds 0.9 from 2020; in the first case 1.5
    // is inserted last, yet the 2.0 row with the later date decides. "1.2.3.4.5.6.7.8.9" has 17
    // bytes and is cut to 15. In the next case 14 digits plus the two-byte UTF-8 ä make 16 bytes,
    // and a cut at 15 would split the ä, so it stops at 14. A missing or empty history still
    // connects, with "?" as the version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ProgramFile("ZBTDB.mdb"));
        zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"), c.version, c.changes);
        CDeviceDatabase database;
        ASSERT_EQ(database.Connect(m_programDirectory), S_OK);
        EXPECT_STREQ(database.m_version, c.expected);
    }
}

TEST_F(CDeviceDatabaseTest, GetStringFallsBackAndExpandsEscapes)
{
    zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"));
    CDeviceDatabase database;
    ASSERT_EQ(database.Connect(m_programDirectory), S_OK);
    struct Case {
        int32_t id;
        const char* language;
        const char* fallback;
        std::string expected;
    };
    const Case cases[] = {
        {1, "de", "en", "Druckverlust"},
        {1, "fr", "en", "Pressure drop"},
        {2, "de", "en", "Line one\nLine two\tend\rx \\path"},  // the German value is empty
        {3, "en", "en", ""},
        {3, "fr", "de", "Nur deutsch"},
        {4, "en", "en", zb::test::kLongString},  // whole, not cut to 50
        {1, "fr", nullptr, ""},
        {0, "en", "en", ""},
        {-1, "en", "en", ""},
        {1, nullptr, "en", ""},
        {1, "en' OR '1'='1", nullptr, ""},
    };
    // Id 1 in French falls back to English. Id 2's German value is empty and counts as missing;
    // its English value has the backslash sequences for newline, tab and carriage return expanded,
    // while the backslash before "path" stays. Id 3 has no English row, so with English as
    // fallback the answer is empty, and with German as fallback it is found. A null fallback with
    // no match, a null language, an id of 0 or -1, and a language holding quotes and an OR clause
    // all answer empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + (c.language ? c.language : "(null)"));
        EXPECT_EQ(database.GetString(c.id, c.language, c.fallback), c.expected);
    }
}

TEST_F(CDeviceDatabaseTest, NothingIsWritten)
{
    zb::test::WriteDeviceDatabase(ProgramFile("ZBTDB.mdb"));
    // The snapshot is taken before Connect, so opening, reading every row, and closing are all
    // covered.
    const auto before = zb::test::FileSnapshot::Of(ProgramFile("ZBTDB.mdb"));
    {
        CDeviceDatabase database;
        ASSERT_EQ(database.Connect(m_programDirectory), S_OK);
        while (database.m_deviceData.MoveNext() == S_OK) {
        }
        EXPECT_EQ(database.GetString(1, "de", "en"), "Druckverlust");
        database.Close();
    }
    EXPECT_TRUE(zb::test::FileSnapshot::Of(ProgramFile("ZBTDB.mdb")) == before);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_programDirectory), std::filesystem::directory_iterator()),
        1);  // no journal or other file beside it
}

}  // namespace
