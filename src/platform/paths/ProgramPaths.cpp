/*
 * Works out the program's read-only data folders from the executable's own path, and its writable
 * folders from the XDG and TMPDIR variables, falling back to folders under the home directory or
 * /tmp. Runtime, lock and socket folders are accepted only when lstat shows a real directory owned
 * by this user with no group or other permission bits, so a folder planted under a predictable
 * name is refused rather than used. Temporary folders get unique names from mkdtemp, and their
 * fixed prefixes, plus a process id for task folders, let the two cleanup functions later find and
 * remove those left behind.
 */
#include "platform/paths/ProgramPaths.h"

#include "platform/text/AsciiCase.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zb {
namespace {

constexpr std::string_view kAppFolder = "zentrobalt";
constexpr std::string_view kTempFolderPrefix = "zentrobalt-";
constexpr std::string_view kMailFolderPrefix = "zentrobalt-mail-";
// mkdtemp replaces exactly these six characters, and both cleanup functions rely on six characters
// following the prefix or the dash.
constexpr std::string_view kUniqueSuffix = "XXXXXX";
// Mail attachments younger than this may still be read by a mail program.
constexpr std::chrono::hours kMailFolderLife{24};

// A new folder, mode 0700, in TempDirectory() named by the pattern, its
// "XXXXXX" made unique; empty when it cannot be made.
std::filesystem::path MakeUniqueTempFolder(const std::string& name)
{
    // mkdtemp rewrites the X's inside the buffer, so on success the string itself holds the
    // created path.
    std::string pattern = (TempDirectory() / name).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// A real folder (no link) of this user.
bool IsOwnFolder(const std::filesystem::path& path, struct stat& status)
{
    // lstat rather than stat, so a symbolic link is judged as itself and fails S_ISDIR instead of
    // being followed to a folder someone else chose.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}
constexpr std::string_view kOwnRuntimeFolderPrefix = "zentrobalt-runtime-";
constexpr std::string_view kLockFolder = "zentrobalt-locks";
// A socket address holds the path and its terminating zero.
constexpr size_t kLongestSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

// The process id in a private temporary folder's name "zentrobalt-<pid>-XXXXXX".
std::optional<pid_t> TempFolderOwner(std::string_view name)
{
    if (!name.starts_with(kTempFolderPrefix))
        return std::nullopt;
    name.remove_prefix(kTempFolderPrefix.size());
    // For "zentrobalt-1234-aB3xYz" the rest is "1234-aB3xYz", the dash is at 4 and 11-4-1 = 6
    // characters follow, so it matches; a mail folder's rest "mail-XXXXXX" passes this check but
    // fails at from_chars, because "mail" is no number.
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != 6)
        return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // end must reach the dash, so "12ab-…" is rejected rather than read as 12; pid <= 0 is
    // excluded because kill() treats 0 and negative ids as process groups.
    if (error != std::errc() || end != name.data() + dash || pid <= 0)
        return std::nullopt;
    return pid;
}

bool IsBuildFolderName(std::string_view name)
{
    // Substring match, so names such as "x64-Release" or "debug-build" also count as build
    // folders.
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
    // HOME wins over the password entry; an empty HOME is treated as unset.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // A fixed 16 KiB buffer for the password record; when getpwuid_r fails or finds no entry, the
    // answer is the root folder.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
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

// A real folder (no link) of this user that nobody else may enter.
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat status { };
    // 077 covers the group and other permission bits; any one of them set means the folder is not
    // private.
    return IsOwnFolder(folder, status) && (status.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it names a private folder; empty otherwise. Another
// user who may write into the session's folder could listen or lock there first.
std::filesystem::path PrivateSessionFolder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    return value && *value == '/' && IsPrivateFolder(value) ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path OwnRuntimeFolderIn(const std::filesystem::path& parent)
{
    // The uid in the name, e.g. "zentrobalt-runtime-1000", keeps apart users who share one
    // temporary folder.
    return parent / (std::string(kOwnRuntimeFolderPrefix) + std::to_string(::getuid()));
}

// Makes the folder with mode 0700 unless it is there; the name is
// predictable, so a folder found there may be someone else's.
std::filesystem::path MakePrivateFolder(const std::filesystem::path& folder)
{
    // EEXIST is accepted so an existing folder is reused, but only after IsPrivateFolder has
    // confirmed it; the umask can only remove bits from 0700.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(folder) ? folder : std::filesystem::path();
}

bool SocketFits(const std::filesystem::path& folder, size_t nameLength)
{
    // The 1 is the slash between folder and name: if sun_path held 108 bytes, the limit would be
    // 107, and a 100-byte folder would leave room for a name of at most 6 bytes.
    return folder.native().size() + 1 + nameLength <= kLongestSocketPath;
}

}  // namespace

std::string ExecutablePath()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Any failure gives an empty string, which ProgramDirectoryFromExecutable turns into "./".
    return error ? std::string() : path.string();
}

std::string ProgramDirectoryFromExecutable(std::string_view executablePath)
{
    // Absoluteness is recorded before the folder is cut, so "/prog" still gives "/" when nothing
    // remains.
    const bool absolute = executablePath.starts_with('/');
    const size_t lastSlash = executablePath.rfind('/');
    std::string_view folder =
        lastSlash == std::string_view::npos ? std::string_view() : executablePath.substr(0, lastSlash);
    // Trimming handles doubled separators: "/opt//prog" gives the folder "/opt".
    TrimTrailingSlashes(folder);

    const size_t folderSlash = folder.rfind('/');
    const std::string_view folderName = folderSlash == std::string_view::npos ? folder : folder.substr(folderSlash + 1);
    if (IsBuildFolderName(folderName)) {
        // "/opt/app/Release/prog" gives "/opt/app"; a relative "Debug/prog" leaves nothing and
        // ends as "./".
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
    // lexically_normal folds ".." without touching the disk, so "/opt/app/bin/" gives
    // "/opt/app/share/zentrobalt/"; the final empty element keeps the trailing slash.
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

std::filesystem::path RuntimeDirectory()
{
    if (std::filesystem::path session = PrivateSessionFolder(); !session.empty())
        return session;
    // MakePrivateFolder either creates the per-user folder or accepts an existing one only if it
    // is private; otherwise the result is empty.
    return MakePrivateFolder(OwnRuntimeFolderIn(TempDirectory()));
}

std::filesystem::path LockDirectory()
{
    if (const std::filesystem::path session = PrivateSessionFolder(); !session.empty())
        return MakePrivateFolder(session / kLockFolder);
    const std::filesystem::path cache = XdgDirectory("XDG_CACHE_HOME", ".cache") / kAppFolder;
    std::error_code error;
    // create_directories makes missing parents such as ~/.cache; only the final "locks" folder is
    // required to be private.
    std::filesystem::create_directories(cache, error);
    return error ? std::filesystem::path() : MakePrivateFolder(cache / "locks");
}

std::filesystem::path SocketDirectory(size_t nameLength)
{
    const std::filesystem::path runtime = RuntimeDirectory();
    // An empty runtime folder is passed on as it is; the fallbacks are tried only when a usable
    // runtime folder is too long.
    if (runtime.empty() || SocketFits(runtime, nameLength))
        return runtime;
    // TMPDIR may be long, so plain /tmp is the last try; the length is checked before any folder
    // is made, so no unusable folder is created.
    for (const std::filesystem::path& parent : {TempDirectory(), std::filesystem::path("/tmp")}) {
        const std::filesystem::path own = OwnRuntimeFolderIn(parent);
        if (SocketFits(own, nameLength))
            return MakePrivateFolder(own);
    }
    return {};
}

std::filesystem::path CreatePrivateTempDirectory()
{
    // The pid in the name lets RemoveStaleTempDirectories, through TempFolderOwner, tell whether
    // the owner still runs.
    return MakeUniqueTempFolder(std::string(kTempFolderPrefix) + std::to_string(::getpid()) + "-" +
                                std::string(kUniqueSuffix));
}

std::filesystem::path CreateMailAttachmentDirectory()
{
    return MakeUniqueTempFolder(std::string(kMailFolderPrefix) + std::string(kUniqueSuffix));
}

void RemoveStaleTempDirectories()
{
    std::error_code error;
    // The scan stops at the first error in opening or advancing, leaving the remaining entries
    // unchecked.
    for (std::filesystem::directory_iterator entry(TempDirectory(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        const std::optional<pid_t> owner = TempFolderOwner(path.filename().string());
        struct stat status { };
        if (!owner || !IsOwnFolder(path, status))
            continue;
        // Signal 0 only probes: ESRCH means no such process, so the folder is orphaned; EPERM, a
        // live process of another user, keeps it.
        if (::kill(*owner, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
}

void RemoveOldMailAttachmentDirectories()
{
    // A folder whose modification time lies before now minus 24 hours is old enough to remove.
    const std::time_t oldest = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - kMailFolderLife);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(TempDirectory(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        const std::string name = path.filename().string();
        struct stat status { };
        // The exact length plus the prefix exclude longer names such as
        // "zentrobalt-mail-abcdef-x"; a folder's mtime changes when entries are added or removed,
        // not when a file inside is rewritten.
        if (name.size() != kMailFolderPrefix.size() + kUniqueSuffix.size() || !name.starts_with(kMailFolderPrefix) ||
            !IsOwnFolder(path, status) || status.st_mtime >= oldest)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

}  // namespace zb
