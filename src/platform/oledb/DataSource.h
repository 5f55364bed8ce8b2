#pragma once
// An open database file: the data source of the OLE DB model, over SQLite.
//
// The file is always opened read-only and immutable (nothing in the system
// writes a database), whatever mode the initialisation string asks for:
// nothing is written beside it, and no journal that another program left
// there is read. It is outside input: a file larger than a bound, one whose
// schema holds anything but plain tables and indexes, and one that SQLite's
// structure check finds fault with are refused before any table is read, and
// every statement on it runs within bounds of steps, memory and size (see
// DataSource.cpp and StatementStepLimit); the structure check, which walks
// the file's trees by recursion, has a stack for the deepest tree a file
// under the bound can hold. So a hostile file can at most be refused, and
// the work it causes is bounded by its size. A relative "Data Source" is
// taken relative to a base folder: the data-link file's folder, or the
// folder the caller names.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/com/HResult.h"

struct sqlite3;

namespace zb {

class DataSource {
public:
    // The largest file opened, far above a catalogue a thousand times the
    // shipped one (8 MB), and the most schema it may hold: objects (tables,
    // indexes) and bytes of their CREATE texts, where the shipped files hold
    // 32 objects and 13 KB.
    static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int64_t kMaxSchemaObjects = 1'000;
    static constexpr int64_t kMaxSchemaBytes = 256 * 1024;

    DataSource() = default;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // STG_E_FILENOTFOUND when the file does not exist, E_FAIL when the string
    // names no file or the file is not a database, STG_E_DOCFILETOOLARGE when
    // it or its schema is larger than the bounds above, STG_E_INVALIDHEADER
    // when its schema holds a view, a trigger or a virtual table,
    // STG_E_DOCFILECORRUPT when SQLite's structure check finds fault with it
    // or a table has more columns than the column limit.
    HRESULT OpenFromInitializationString(std::string_view initializationString,
                                         const std::filesystem::path& baseFolder = {});

    // Opens the file that a data-link file names; STG_E_FILENOTFOUND when
    // the data-link file cannot be read.
    HRESULT OpenFromFileName(const std::filesystem::path& dataLinkFile);

    void Close();
    bool IsOpen() const { return m_connection != nullptr; }

    // The database file while open.
    const std::filesystem::path& DatabaseFile() const { return m_databaseFile; }

    // The connection that sessions on this data source share; it stays alive
    // while a session or rowset still uses it.
    const std::shared_ptr<sqlite3>& Connection() const { return m_connection; }

private:
    HRESULT OpenDatabaseFile(const std::filesystem::path& file);

    std::shared_ptr<sqlite3> m_connection;
    std::filesystem::path m_databaseFile;
};

}  // namespace zb
