#include "platform/files/AtomicFile.h"

#include "platform/files/UniqueFd.h"

#include <cerrno>
#include <fstream>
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

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a dangling link names the file to create.
std::filesystem::path FinalTarget(std::filesystem::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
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
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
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

bool ReplaceByRename(const std::filesystem::path& path, std::string_view contents, mode_t mode)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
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

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents)
{
    const std::filesystem::path target = FinalTarget(path);
    struct stat existing { };
    if (::stat(target.c_str(), &existing) != 0)
        return ReplaceByRename(target, contents, 0666 & ~CurrentUmask());
    if (S_ISREG(existing.st_mode) && existing.st_nlink > 1)
        return RewriteInPlace(target, contents, existing.st_size);
    return ReplaceByRename(target, contents, existing.st_mode & 07777);
}

}  // namespace zb
