/*
 * Finds a database's data-link file and opens the data source from it. The file's folder comes
 * from a registry path or from a search of the data folders. If that open fails, OpenDatabase
 * tries initialisation strings from FallbackInitializationString, one sharing mode at a time.
 */
#include "platform/oledb/DatabaseLocation.h"

#include <filesystem>

#include "platform/oledb/DataLink.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/registry/Registry.h"

namespace zb {
namespace {

// The program directory, or the installed data folder beside it when the
// data link lies there instead.
std::filesystem::path DataDirectory(const DatabaseLocation& location)
{
    const auto folders = DataSearchDirectories(location.programDirectory);
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        // If the existence check itself fails with an error, the folder counts as not holding the
        // data link; when no folder matches, the first searched folder is used.
        if (std::filesystem::exists(folder / location.dataLinkFileName, error))
            return folder;
    }
    return folders.front();
}

std::filesystem::path DataLinkFile(const DatabaseLocation& location)
{
    const auto path = Registry::QueryString(RegistryHive::LocalMachine, location.registryKey, "Path");
    // An empty registry value counts as absent, so the folder search decides.
    if (path && !path->empty())
        return std::filesystem::path(*path) / location.dataLinkFileName;
    return DataDirectory(location) / location.dataLinkFileName;
}

}  // namespace

HRESULT OpenDatabase(DataSource& dataSource, const DatabaseLocation& location)
{
    HRESULT hr = dataSource.OpenFromFileName(DataLinkFile(location));
    if (SUCCEEDED(hr))
        return hr;
    // Reading is tried before the exclusive mode; when both fail, the result of the last attempt
    // is returned.
    for (const std::string_view mode : {"Read", "Read|Share Deny Read|Share Deny Write"}) {
        hr = dataSource.OpenFromInitializationString(FallbackInitializationString(location, mode));
        if (SUCCEEDED(hr))
            return hr;
    }
    return hr;
}

std::string FallbackInitializationString(const DatabaseLocation& location, std::string_view mode)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
        QuoteInitializationValue((DataDirectory(location) / location.databaseFileName).string()) +
        ";Mode=" + std::string(mode) +
        ";Persist Security Info=False;Jet OLEDB:Database Password=" + QuoteInitializationValue(location.password);
}

}  // namespace zb
