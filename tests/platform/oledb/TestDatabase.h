#pragma once
// Small database files for the tests, written through the SQLite C API (the
// code under test only ever reads them), and file snapshots that show a file
// was left as it was.
#include "support/FileContents.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb::test {

// Creates (or extends) the database file by running the SQL script.
inline void CreateDatabase(const std::filesystem::path& file, const std::string& script)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + file.string());
    }
    char* error = nullptr;
    // No syncing: the files are scratch and only need to be whole for readers.
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    const int code = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (code != SQLITE_OK)
        throw std::runtime_error("script failed: " + message);
}

inline void WriteTextFile(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The bytes and modification time of a file, to compare before and after.
struct FileSnapshot {
    std::string bytes;
    timespec modified{};

    static FileSnapshot Of(const std::filesystem::path& file)
    {
        FileSnapshot snapshot;
        snapshot.bytes = zb::test::ReadWholeFile(file);
        struct stat info { };
        if (::stat(file.c_str(), &info) == 0)
            snapshot.modified = info.st_mtim;
        return snapshot;
    }

    bool operator==(const FileSnapshot& other) const
    {
        return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec &&
            modified.tv_nsec == other.modified.tv_nsec;
    }
};

}  // namespace zb::test
