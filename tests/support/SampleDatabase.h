#pragma once
// The core's device database connection in tests: the sample database of the
// build, or a changed copy of it that the registry's Path value points to.
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

// Registers the modules and (re)connects the core's device database to the
// sample database in the program folder.
void ConnectSampleDatabase();

// A copy of the sample database changed by SQL statements, connected for the
// fixture's life; the sample database is connected again afterwards.
class ChangedSampleDatabase {
public:
    explicit ChangedSampleDatabase(const std::vector<std::string>& statements);
    ~ChangedSampleDatabase();

    ChangedSampleDatabase(const ChangedSampleDatabase&) = delete;
    ChangedSampleDatabase& operator=(const ChangedSampleDatabase&) = delete;

private:
    std::filesystem::path m_folder;
};

// Runs one query on the sample database with the SQLite library and answers
// the first column of its first row as text.
std::string QuerySampleDatabase(const std::string& sql);

}  // namespace zb::test
