#include "platform/oledb/DataSource.h"

#include <sqlite3.h>

#include "platform/oledb/DataLink.h"
#include "platform/oledb/SqliteError.h"

namespace zb {
namespace {

// A file that is not a database opens without complaint; the first read of
// its schema tells.
HRESULT CheckIsDatabase(sqlite3* connection)
{
    const int code = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? S_OK : E_FAIL;
}

}  // namespace

HRESULT DataSource::OpenFromInitializationString(std::string_view initializationString,
                                                 const std::filesystem::path& baseFolder)
{
    Close();
    const auto parsed = ParseInitializationString(initializationString);
    if (!parsed || parsed->dataSource.empty())
        return E_FAIL;
    return OpenDatabaseFile(baseFolder / std::filesystem::path(parsed->dataSource));
}

HRESULT DataSource::OpenFromFileName(const std::filesystem::path& dataLinkFile)
{
    Close();
    const auto initializationString = ReadDataLinkFile(dataLinkFile);
    if (!initializationString)
        return STG_E_FILENOTFOUND;
    return OpenFromInitializationString(*initializationString, dataLinkFile.parent_path());
}

void DataSource::Close()
{
    m_connection.reset();
    m_databaseFile.clear();
}

HRESULT DataSource::OpenDatabaseFile(const std::filesystem::path& file)
{
    std::error_code error;
    // An absolute path also keeps SQLite from reading a "file:" name as a URI.
    const auto path = std::filesystem::absolute(file, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(path, error))
        return STG_E_FILENOTFOUND;

    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::shared_ptr<sqlite3> connection(raw, sqlite3_close_v2);
    if (code != SQLITE_OK)
        return HResultFromSqlite(code);
    sqlite3_extended_result_codes(raw, 1);
    // The file is outside input: no schema trick may corrupt it or run
    // functions with side effects from its views and triggers.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (const HRESULT hr = CheckIsDatabase(raw); FAILED(hr))
        return hr;
    sqlite3_exec(raw, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);

    m_connection = std::move(connection);
    m_databaseFile = path;
    return S_OK;
}

}  // namespace zb
