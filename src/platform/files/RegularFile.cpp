/*
 * Reads a whole regular file into a string in one pass, sized by fstat, and tells apart a failure,
 * a file over the cap and a read. ReadRegularFile folds that into a bool, so its callers cannot
 * tell a too-large file from a failed one.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

FileRead TryReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& content)
{
    // Cleared first, so every answer but Read leaves content empty.
    content.clear();
    if (path.empty())
        return FileRead::Failed;
    // O_NONBLOCK keeps a FIFO without writer from blocking the open.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return FileRead::Failed;
    struct stat status { };
    // The type is checked on the open descriptor, so the file checked is the file read; a
    // directory, FIFO or device fails.
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        return FileRead::Failed;
    // A file of exactly maxBytes is still read; the check comes before any allocation.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return FileRead::TooLarge;
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = ::read(file.Get(), content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            content.clear();
            return FileRead::Failed;
        }
        if (got == 0)
            break;  // a file that shrank while read keeps what was read
        done += static_cast<std::size_t>(got);
    }
    // Only the bytes read are kept; growth past the fstat size is not read.
    content.resize(done);
    return FileRead::Read;
}

bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& content)
{
    return TryReadRegularFile(path, maxBytes, content) == FileRead::Read;
}

}  // namespace zb
