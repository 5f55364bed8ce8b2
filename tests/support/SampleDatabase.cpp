/*
 * Points the core's global device database at the build's sample database or at a changed copy.
 * The switch goes through the Path value under the core's registry key: setting or deleting it and
 * then reconnecting chooses the file. Copies are changed with the SQLite library and come with a
 * data-link file that names the copy. QuerySampleDatabase reads the sample file directly and
 * read-only.
 */
#include "support/SampleDatabase.h"

#include "support/ChildProcess.h"
#include "support/CraftedDatabase.h"
#include "support/TestEnvironment.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "core/server/CoreGlobals.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

namespace zb::test {
namespace {

constexpr const char* kCoreKey = "SOFTWARE\\TALVEN\\Zentrobalt-Core";

HRESULT Reconnect()
{
    CoInitialize();
    g_deviceDatabase.Close();
    // Closes before connecting, so that an open connection is replaced. The answer is the HRESULT
    // of Connect.
    return g_deviceDatabase.Connect();
}

void ReconnectOrThrow()
{
    if (FAILED(Reconnect()))
        throw std::runtime_error("the device database does not open");
}

void Execute(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may leave no message, hence "?". The message is freed before the throw,
        // since the std::string holds its own copy.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + sql + ": " + message);
    }
}

}  // namespace

void ConnectSampleDatabase()
{
    RegisterModules();
    // Deleting Path makes the connection use the sample database in the program folder.
    Registry::DeleteValue(RegistryHive::LocalMachine, kCoreKey, "Path");
    ReconnectOrThrow();
}

std::filesystem::path ChangedDatabaseCopy(const std::string& database, const std::string& dataLink,
                                          const std::vector<std::string>& statements)
{
    const std::filesystem::path folder = MakeTempDir("database");
    const auto file = folder / database;
    std::filesystem::copy_file(BinDir() / database, file);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the copy");
    for (const std::string& sql : statements)
        Execute(db, sql);
    sqlite3_close(db);
    // The data link names the copy by file name only, in the same folder, and asks for read-only
    // access.
    std::ofstream(folder / dataLink) << "[oledb]\n; Everything after this line is an OLE DB initstring\n"
                                     << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" << file.filename().string()
                                     << ";Mode=Read\n";
    return folder;
}

std::filesystem::path DeepTableDatabaseCopy(const std::string& database, const std::string& dataLink)
{
    const std::filesystem::path folder = ChangedDatabaseCopy(
        database, dataLink, {"PRAGMA page_size = 512", "VACUUM", "CREATE TABLE Deep (Id INTEGER PRIMARY KEY)"});
    DeepenTable(folder / database, "Deep", 50'000);
    return folder;
}

std::vector<DatabaseEdit> HostileEdits(const std::string& table)
{
    // For a table Devices, the rows move to Devices_rows. A view named Devices returns them joined
    // with a counter that never stops, so every row repeats without end. The LIMIT variant caps
    // that at three million rows.
    const std::string moved = "ALTER TABLE [" + table + "] RENAME TO [" + table + "_rows]";
    const std::string endless = "CREATE VIEW [" + table +
        "] AS WITH RECURSIVE endless(n) AS "
        "(SELECT 1 UNION ALL SELECT n + 1 FROM endless) SELECT [" +
        table + "_rows].* FROM endless, [" + table + "_rows]";
    return {
        {"a view that never ends", {moved, endless}},
        {"a view of millions of rows", {moved, endless + " LIMIT 3000000"}},
        {"a trigger", {"CREATE TRIGGER [" + table + "_audit] AFTER INSERT ON [" + table + "] BEGIN SELECT 1; END"}},
        {"a virtual table", {"CREATE VIRTUAL TABLE [" + table + "_search] USING fts5(body)"}},
    };
}

ChangedSampleDatabase::ChangedSampleDatabase(const std::vector<std::string>& statements)
    : m_folder(ChangedDatabaseCopy("ZBTDB.mdb", "ZBTDB.udl", statements))
{
    RegisterModules();
    // Path is set before reconnecting, so that the new connection opens the copy.
    Registry::SetString(RegistryHive::LocalMachine, kCoreKey, "Path", m_folder.string());
    ReconnectOrThrow();
}

ChangedSampleDatabase::~ChangedSampleDatabase()
{
    Registry::DeleteValue(RegistryHive::LocalMachine, kCoreKey, "Path");
    // Its failure is ignored, since a destructor must not throw.
    Reconnect();
}

std::string QuerySampleDatabase(const std::string& sql)
{
    sqlite3* db = nullptr;
    const std::string file = (BinDir() / "ZBTDB.mdb").string();
    std::string answer;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // A NULL value, no row, or a failure to open or prepare gives an empty answer.
            // Finalize and close accept the null handles those cases leave.
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

}  // namespace zb::test
