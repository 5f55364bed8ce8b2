/*
 * Wraps one file descriptor and a flag saying whether this object holds the flock() lock. The
 * constructor opens the file. TryLockOnce, TryLockFor and Lock take the lock, Unlock releases it,
 * and Close releases it and closes the descriptor, as the destructor and move assignment do. A
 * moved-from object has fd -1 and no lock, so destroying it does nothing, TryLockFor answers false
 * and Lock throws.
 */
#include "platform/files/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zb {
namespace {

constexpr std::chrono::milliseconds kPollInterval{5};

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockFilePath) : m_path(lockFilePath)
{
    do {
        // Only EINTR is retried; any other open error throws with its errno.
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        ThrowErrno(("cannot open lock file " + m_path.string()).c_str());
}

FileLock::~FileLock()
{
    Close();
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_locked(std::exchange(other.m_locked, false))
{ }

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        // Drops this object's own lock and descriptor before taking over the other's.
        Close();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_locked = std::exchange(other.m_locked, false);
    }
    return *this;
}

bool FileLock::TryLockOnce()
{
    // Already held: flock is not asked again.
    if (m_locked)
        return true;
    if (m_fd < 0)
        return false;
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Any failure other than EINTR, including the one returned while another holder has the lock,
    // leaves the lock not held.
    m_locked = result == 0;
    return m_locked;
}

bool FileLock::TryLockFor(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!TryLockOnce()) {
        const auto now = std::chrono::steady_clock::now();
        // A closed descriptor fails at once instead of sleeping until the deadline.
        if (now >= deadline || m_fd < 0)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Sleeps 5 ms, or less when less is left, but at least 1 ms: with 3 ms left it sleeps 3
        // ms; with 0.4 ms left, truncated to 0, it sleeps 1 ms.
        std::this_thread::sleep_for(std::max(std::chrono::milliseconds{1}, std::min(left, kPollInterval)));
    }
    return true;
}

void FileLock::Lock()
{
    if (m_locked)
        return;
    if (m_fd < 0)
        throw std::system_error(EBADF, std::generic_category(), "lock file is closed");
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        ThrowErrno(("cannot lock " + m_path.string()).c_str());
    m_locked = true;
}

void FileLock::Unlock()
{
    if (!m_locked)
        return;
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

void FileLock::Close() noexcept
{
    Unlock();
    if (m_fd >= 0) {
        ::close(m_fd);
        // -1 marks the object closed, so a second Close does nothing.
        m_fd = -1;
    }
}

}  // namespace zb
