#include "platform/files/AtomicFile.h"

#include "platform/files/FileLock.h"
#include "platform/files/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {
namespace {

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder entry itself is on disk.
void SyncDirectory(const std::filesystem::path& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
}

std::filesystem::path FolderOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? "." : folder;
}

// A link in a folder that everyone may write to and only owners may clean
// (sticky, like /tmp) may have been put there by another user to point
// anywhere: as the kernel's protected_symlinks would, it is followed only
// when it is the user's own or the folder owner's.
bool MayFollowLink(const std::filesystem::path& folder, uid_t linkOwner)
{
    struct stat info { };
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    const bool shared = (info.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkOwner == ::geteuid() || linkOwner == info.st_uid;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a dangling link names the file to create. Nothing when a link of
// the chain may not be followed.
std::optional<std::filesystem::path> FinalTarget(std::filesystem::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link { };
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        if (!MayFollowLink(FolderOf(path), link.st_uid))
            return std::nullopt;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The process's umask, read without changing it (umask() would, for every thread).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    }
    return 022;
}

bool RewriteInPlace(const std::filesystem::path& path, std::string_view contents, off_t oldSize)
{
    // The path is the end of its links: a link put there since is not followed.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    if (fd.Get() < 0)
        return false;
    // Reserving the space first keeps a full disk from leaving half a file.
    const auto size = static_cast<off_t>(contents.size());
    if (size > oldSize) {
        const int reserved = ::posix_fallocate(fd.Get(), oldSize, size - oldSize);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return false;
    }
    bool ok = WriteAll(fd.Get(), contents) && ::ftruncate(fd.Get(), size) == 0 && ::fsync(fd.Get()) == 0;
    return ::close(fd.Release()) == 0 && ok;
}

// The temporary files of a write are named ".NAME.zentrobalt-XXXXXX" beside
// the file: the mark keeps the tidy-up off other tools' files and the user's
// own ".NAME.backup".
std::string TemporaryPrefix(const std::filesystem::path& path)
{
    return "." + path.filename().string() + ".zentrobalt-";
}

bool IsTemporaryName(const std::string& name, const std::string& prefix)
{
    constexpr size_t kUniqueLength = 6;  // what mkostemp puts in place of XXXXXX
    if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A new private file beside the target; its name is left in `temp`.
UniqueFd MakeTemporaryFile(const std::filesystem::path& target, std::string& temp)
{
    temp = (FolderOf(target) / (TemporaryPrefix(target) + "XXXXXX")).string();
    return UniqueFd(::mkostemp(temp.data(), O_CLOEXEC));
}

bool ReplaceByRename(const std::filesystem::path& path, std::string_view contents, mode_t mode)
{
    const std::filesystem::path folder = FolderOf(path);
    std::string temp;
    UniqueFd fd = MakeTemporaryFile(path, temp);
    if (fd.Get() < 0)
        return false;
    // The temporary file stays private until its contents are complete.
    bool ok = WriteAll(fd.Get(), contents) && ::fsync(fd.Get()) == 0 && ::fchmod(fd.Get(), mode) == 0;
    ok = ::close(fd.Release()) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(folder);
    return true;
}

bool WriteTarget(const std::filesystem::path& target, std::string_view contents, HardLinks hardLinks)
{
    struct stat existing { };
    if (::stat(target.c_str(), &existing) != 0)
        return ReplaceByRename(target, contents, 0666 & ~CurrentUmask());
    if (hardLinks == HardLinks::Keep && S_ISREG(existing.st_mode) && existing.st_nlink > 1)
        return RewriteInPlace(target, contents, existing.st_size);
    return ReplaceByRename(target, contents, existing.st_mode & 07777);
}

void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        struct stat info { };
        const std::filesystem::path& file = entry->path();
        if (IsTemporaryName(file.filename().string(), prefix) && ::lstat(file.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(file.c_str());
    }
}

// True, with errno EFBIG, for contents longer than maxBytes.
bool IsTooLong(std::string_view contents, std::size_t maxBytes)
{
    if (contents.size() <= maxBytes)
        return false;
    errno = EFBIG;
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, HardLinks hardLinks,
                         std::size_t maxBytes)
{
    if (IsTooLong(contents, maxBytes))
        return false;
    const std::optional<std::filesystem::path> target = FinalTarget(path);
    return target && WriteTarget(*target, contents, hardLinks);
}

bool WriteSharedFileAtomically(const std::filesystem::path& path, std::string_view contents,
                               const std::filesystem::path& lockFolder, std::size_t maxBytes)
{
    if (IsTooLong(contents, maxBytes))
        return false;
    const std::optional<std::filesystem::path> target = FinalTarget(path);
    if (!target)
        return false;
    // Other saves take milliseconds; a lock held for longer is left alone.
    constexpr std::chrono::seconds kLockTimeout{5};
    std::optional<FileLock> saveLock;
    try {
        if (const std::filesystem::path lockFile = SaveLockFile(lockFolder, FolderOf(*target)); !lockFile.empty())
            saveLock.emplace(lockFile);
    } catch (const std::system_error&) {
    }
    if (saveLock && saveLock->TryLockFor(kLockTimeout))
        RemoveStaleTemporaryFilesOf(*target);
    return WriteTarget(*target, contents, HardLinks::Keep);
}

std::filesystem::path SaveLockFile(const std::filesystem::path& lockFolder, const std::filesystem::path& folder)
{
    struct stat info { };
    if (lockFolder.empty() || ::stat(folder.c_str(), &info) != 0)
        return {};
    return lockFolder / (std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + ".lock");
}

std::string TemporaryFileProblem(const std::filesystem::path& path)
{
    const std::optional<std::filesystem::path> target = FinalTarget(path);
    if (!target)
        return FolderOf(path).string() + ": " + std::strerror(EACCES);
    std::string temp;
    const UniqueFd fd = MakeTemporaryFile(*target, temp);
    if (fd.Get() < 0)
        return FolderOf(*target).string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return {};
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& path)
{
    if (const std::optional<std::filesystem::path> target = FinalTarget(path))
        RemoveStaleTemporaryFilesOf(*target);
}

}  // namespace zb
