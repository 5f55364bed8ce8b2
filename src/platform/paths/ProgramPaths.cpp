#include "platform/paths/ProgramPaths.h"

#include "platform/text/AsciiCase.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace zb {
namespace {

constexpr std::string_view kAppFolder = "zentrobalt";

bool IsBuildFolderName(std::string_view name)
{
    const std::string lower = AsciiToLower(name);
    return lower.find("debug") != std::string::npos || lower.find("release") != std::string::npos;
}

void TrimTrailingSlashes(std::string_view& path)
{
    while (path.ends_with('/'))
        path.remove_suffix(1);
}

std::filesystem::path HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid by the XDG rules), else the default below the home folder.
std::filesystem::path XdgDirectory(const char* variable, const char* defaultBelowHome)
{
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return HomeDirectory() / defaultBelowHome;
}

}  // namespace

std::string ExecutablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ProgramDirectoryFromExecutable(std::string_view executablePath)
{
    const bool absolute = executablePath.starts_with('/');
    const size_t lastSlash = executablePath.rfind('/');
    std::string_view folder =
        lastSlash == std::string_view::npos ? std::string_view() : executablePath.substr(0, lastSlash);
    TrimTrailingSlashes(folder);

    const size_t folderSlash = folder.rfind('/');
    const std::string_view folderName =
        folderSlash == std::string_view::npos ? folder : folder.substr(folderSlash + 1);
    if (IsBuildFolderName(folderName)) {
        folder = folderSlash == std::string_view::npos ? std::string_view() : folder.substr(0, folderSlash);
        TrimTrailingSlashes(folder);
    }

    if (folder.empty())
        return absolute ? "/" : "./";
    return std::string(folder) + '/';
}

std::string ProgramDirectory()
{
    return ProgramDirectoryFromExecutable(ExecutablePath());
}

std::filesystem::path SharedDataDirectory(const std::string& programDirectory)
{
    return (std::filesystem::path(programDirectory) / ".." / "share" / kAppFolder / "").lexically_normal();
}

std::vector<std::filesystem::path> DataSearchDirectories(const std::string& programDirectory)
{
    return {programDirectory, SharedDataDirectory(programDirectory)};
}

std::vector<std::filesystem::path> DataSearchDirectories()
{
    return DataSearchDirectories(ProgramDirectory());
}

std::filesystem::path ConfigDirectory()
{
    return XdgDirectory("XDG_CONFIG_HOME", ".config") / kAppFolder;
}

std::filesystem::path StateDirectory()
{
    return XdgDirectory("XDG_STATE_HOME", ".local/state") / kAppFolder;
}

std::filesystem::path TempDirectory()
{
    if (const char* value = std::getenv("TMPDIR"); value && *value)
        return value;
    return "/tmp";
}

std::filesystem::path CreatePrivateTempDirectory()
{
    std::string pattern = (TempDirectory() / "zentrobalt-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

}  // namespace zb
