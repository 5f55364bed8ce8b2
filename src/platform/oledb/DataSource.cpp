#include "platform/oledb/DataSource.h"

#include <sqlite3.h>

#include <string>

#include "platform/oledb/DataLink.h"
#include "platform/oledb/SchemaCheck.h"
#include "platform/oledb/SqliteError.h"
#include "platform/oledb/StatementStepLimit.h"

namespace zb {
namespace {

// The most memory SQLite may take in this process: the shipped databases
// need a few MiB; a query over a hostile file fails at this bound instead of
// taking the machine's memory.
constexpr sqlite3_int64 kHeapLimit = 256 * 1024 * 1024;

// Bounds on what one statement may ask of SQLite, far above what the
// system's own statements and the shipped databases use.
constexpr struct {
    int limit;
    int value;
} kStatementLimits[] = {
    {SQLITE_LIMIT_LENGTH, 65'536},  // a text or blob value; the longest shipped one is a 5.5 KB schema text
    {SQLITE_LIMIT_SQL_LENGTH, 100'000},  // a statement, also one of the schema
    {SQLITE_LIMIT_EXPR_DEPTH, 100},     {SQLITE_LIMIT_COMPOUND_SELECT, 16}, {SQLITE_LIMIT_VDBE_OP, 100'000},
    {SQLITE_LIMIT_ATTACHED, 0},         {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// The file is outside input: no schema trick may corrupt it or run functions
// with side effects from its views and triggers, no statement may run
// without bound, and temporary data stays in memory under the heap limit
// (no temporary file can grow, and none is left behind).
void Confine(sqlite3* connection)
{
    static const bool heapLimited = (sqlite3_hard_heap_limit64(kHeapLimit), true);
    (void)heapLimited;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    for (const auto& bound : kStatementLimits)
        sqlite3_limit(connection, bound.limit, bound.value);
    sqlite3_exec(connection, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
}

// A file that is not a database opens without complaint; the first read of
// its schema tells. One that holds more than plain tables is refused.
HRESULT CheckIsDatabase(sqlite3* connection)
{
    const StatementStepLimit limit(connection);
    const int code = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return E_FAIL;
    return HoldsOnlyPlainTables(connection) ? S_OK : STG_E_INVALIDHEADER;
}

// The file as a read-only, immutable URI: SQLite then neither writes a
// journal or shared-memory file beside it nor reads one that another process
// left there, and takes no locks. Every byte outside the unreserved set is
// percent-encoded, so no character of the path reads as a URI parameter.
std::string ImmutableFileUri(const std::filesystem::path& absolutePath)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // An empty authority, so that a path starting with "//" stays a path.
    std::string uri = "file://";
    for (const char c : absolutePath.native()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri + "?immutable=1";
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
    const auto path = std::filesystem::absolute(file, error).lexically_normal();
    if (error || !std::filesystem::is_regular_file(path, error))
        return STG_E_FILENOTFOUND;

    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(ImmutableFileUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::shared_ptr<sqlite3> connection(raw, sqlite3_close_v2);
    if (code != SQLITE_OK)
        return HResultFromSqlite(code);
    sqlite3_extended_result_codes(raw, 1);
    Confine(raw);
    if (const HRESULT hr = CheckIsDatabase(raw); FAILED(hr))
        return hr;
    sqlite3_exec(raw, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);

    m_connection = std::move(connection);
    m_databaseFile = path;
    return S_OK;
}

}  // namespace zb
