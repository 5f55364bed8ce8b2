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

// A new folder holding a copy of one of the build's databases (by its name)
// changed by SQL statements, and a data-link file of the given name to it.
std::filesystem::path ChangedDatabaseCopy(const std::string& database, const std::string& dataLink,
                                          const std::vector<std::string>& statements);

// As ChangedDatabaseCopy, the database on the smallest pages with a table
// whose b-tree is 50,000 pages deep, as in a crafted file (see DeepenTable):
// deeper than SQLite's structure check could walk on an 8 MB stack.
std::filesystem::path DeepTableDatabaseCopy(const std::string& database, const std::string& dataLink);

// Changes an attacker would make to a database file the program reads: the
// table replaced by a view (with the table's columns) that never ends or that
// yields millions of rows, a trigger on it, a virtual table beside it.
struct DatabaseEdit {
    std::string name;
    std::vector<std::string> statements;
};
std::vector<DatabaseEdit> HostileEdits(const std::string& table);

// Runs one query on the sample database with the SQLite library and answers
// the first column of its first row as text.
std::string QuerySampleDatabase(const std::string& sql);

}  // namespace zb::test
