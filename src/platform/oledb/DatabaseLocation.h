#pragma once
// Finding and opening a database the way both database connections do:
//   1. the data-link file in the folder that the registry value "Path" of an
//      HKEY_LOCAL_MACHINE key names, or else in the data folder: the program
//      directory, or the installed data folder beside it (../share/zentrobalt)
//      when the data link lies there;
//   2. failing that, the database file in the data folder, first
//      opened for reading and then exclusively (on SQLite both are plain
//      read-only opens).
// The password stays a setting that is passed on in the initialisation
// string; it is never logged (and SQLite does not use it).
#include <string>
#include <string_view>

#include "platform/com/HResult.h"
#include "platform/oledb/DataSource.h"

namespace zb {

struct DatabaseLocation {
    std::string programDirectory;  // ends in '/'
    std::string registryKey;  // under HKEY_LOCAL_MACHINE, holding the value "Path"
    std::string dataLinkFileName;  // e.g. "ZBTDB.udl"
    std::string databaseFileName;  // e.g. "ZBTDB.mdb"
    std::string password;
};

// The answer of the last attempt; on failure the data source is closed.
HRESULT OpenDatabase(DataSource& dataSource, const DatabaseLocation& location);

// The initialisation string of a fallback attempt ("Read" or
// "Read|Share Deny Read|Share Deny Write").
std::string FallbackInitializationString(const DatabaseLocation& location, std::string_view mode);

}  // namespace zb
