#include "platform/oledb/DataSource.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/oledb/DataLink.h"
#include "platform/oledb/RunWithStack.h"
#include "platform/oledb/SchemaCheck.h"
#include "platform/oledb/SqliteError.h"
#include "platform/oledb/SqliteStatement.h"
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
    {SQLITE_LIMIT_COLUMN, 500},  // the widest shipped table has 218 columns
    {SQLITE_LIMIT_EXPR_DEPTH, 100},     {SQLITE_LIMIT_COMPOUND_SELECT, 16}, {SQLITE_LIMIT_VDBE_OP, 100'000},
    {SQLITE_LIMIT_ATTACHED, 0},         {SQLITE_LIMIT_WORKER_THREADS, 0},
};

// SQLite's structure check walks each b-tree by recursion, a level of stack
// for each page on the way down, and a crafted file can chain all its pages
// into one way down. At four times the 256 bytes a level that Debian's SQLite
// 3.40 takes, a file of at most 1,024 of the smallest pages (512 KiB) needs
// 1 MiB and is checked on the caller's stack; a larger one on a stack of its
// own, sized for the deepest tree under the size bound (131,072 levels, where
// the main thread's 8 MB hold some 32,000).
constexpr int64_t kSmallestPageBytes = 512;
constexpr int64_t kStackBytesPerLevel = 1024;
constexpr int64_t kLevelsOnAnyStack = 1024;
constexpr size_t kStructureCheckStackBytes =
    DataSource::kMaxFileBytes / kSmallestPageBytes * kStackBytesPerLevel + 8 * 1024 * 1024;

// The column of a schema row that holds its CREATE text, in the statement by
// which SQLite reads the schema ("SELECT * FROM sqlite_schema").
constexpr int kSchemaTextColumn = 4;

// The file is outside input: no schema trick may corrupt it or run functions
// with side effects from its views and triggers, no statement may run
// without bound, and temporary data stays in memory under the heap limit
// (no temporary file can grow, and none is left behind). As SQLite advises
// for files of uncertain origin, each page's cells are checked as it is read
// and nothing is memory-mapped, so that a damaged page is an error.
void Confine(sqlite3* connection)
{
    static const bool heapLimited = (sqlite3_hard_heap_limit64(kHeapLimit), true);
    (void)heapLimited;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    for (const auto& bound : kStatementLimits)
        sqlite3_limit(connection, bound.limit, bound.value);
    sqlite3_exec(connection, "PRAGMA temp_store = MEMORY; PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0", nullptr,
                 nullptr, nullptr);
}

// A failed check: SQLite's code for a damaged file also stands for a schema
// text beyond the column limit.
HRESULT CheckFailure(int code)
{
    return (code & 0xFF) == SQLITE_CORRUPT ? STG_E_DOCFILECORRUPT : HResultFromSqlite(code);
}

// The size of the file that SQLite has open, taken before anything of it is
// read: every later read is bounded by it. -1 when it cannot be had.
sqlite3_int64 FileBytes(sqlite3* connection)
{
    sqlite3_file* file = nullptr;
    sqlite3_int64 bytes = -1;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
        file->pMethods)
        file->pMethods->xFileSize(file, &bytes);
    return bytes;
}

// What is left of the schema's bounds while SQLite reads it.
struct SchemaBudget {
    sqlite3* connection;
    int64_t objectsLeft = DataSource::kMaxSchemaObjects;
    int64_t bytesLeft = DataSource::kMaxSchemaBytes;
    bool passed = false;
};

// Counts each schema row as SQLite reads it, before it parses the row's
// CREATE text, and stops the reading once the rows pass the bounds.
int CountSchemaRow(unsigned, void* budgetPointer, void* statement, void*)
{
    auto& budget = *static_cast<SchemaBudget*>(budgetPointer);
    budget.bytesLeft -= sqlite3_column_bytes(static_cast<sqlite3_stmt*>(statement), kSchemaTextColumn);
    if (--budget.objectsLeft < 0 || budget.bytesLeft < 0) {
        budget.passed = true;
        sqlite3_interrupt(budget.connection);
    }
    return 0;
}

// SQLite reads the schema when it prepares the first statement that names a
// table; a file that is not a database fails there. It parses each CREATE
// text as it reads it, work that the step limit does not see and that grows
// faster than the text (a table's constraints are compared in pairs): the
// schema's bounds keep it small.
HRESULT ReadSchema(sqlite3* connection)
{
    SchemaBudget budget{connection};
    sqlite3_trace_v2(connection, SQLITE_TRACE_ROW, CountSchemaRow, &budget);
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(connection, "SELECT count(*) FROM sqlite_schema", -1, &raw, nullptr);
    sqlite3_finalize(raw);
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    if (budget.passed)
        return STG_E_DOCFILETOOLARGE;
    return code == SQLITE_OK ? S_OK : CheckFailure(code);
}

// SQLite's own structure check, which reads every page of the file once and
// stops at the first fault: a file it reports anything for is refused.
HRESULT RunStructureCheck(sqlite3* connection)
{
    const StatementStepLimit limit(connection);
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    const SqliteStatement statement(raw);
    if (code == SQLITE_OK)
        code = sqlite3_step(raw);
    if (code != SQLITE_ROW)
        return CheckFailure(code);
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return answer && std::string_view(answer) == "ok" ? S_OK : STG_E_DOCFILECORRUPT;
}

// The structure check on a stack that no tree of the file can overflow; a
// file whose check would need a stack that cannot be had is refused. A thread
// costs more than the check of a small file.
HRESULT CheckStructure(sqlite3* connection, sqlite3_int64 fileBytes)
{
    if (fileBytes / kSmallestPageBytes <= kLevelsOnAnyStack)
        return RunStructureCheck(connection);
    HRESULT result = E_OUTOFMEMORY;
    RunWithStack(kStructureCheckStackBytes, [&] { result = RunStructureCheck(connection); });
    return result;
}

// A file that is not a database opens without complaint; the first read of
// its schema tells. Only its schema is read before the structure check, and
// one that holds more than plain tables is refused before it too: the check
// computes generated columns, which that refusal keeps out.
HRESULT CheckIsDatabase(sqlite3* connection)
{
    const sqlite3_int64 fileBytes = FileBytes(connection);
    if (fileBytes < 0)
        return E_FAIL;
    if (fileBytes > DataSource::kMaxFileBytes)
        return STG_E_DOCFILETOOLARGE;
    if (const HRESULT hr = ReadSchema(connection); FAILED(hr))
        return hr;
    {
        const StatementStepLimit limit(connection);
        if (!HoldsOnlyPlainTables(connection))
            return STG_E_INVALIDHEADER;
    }
    return CheckStructure(connection, fileBytes);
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
