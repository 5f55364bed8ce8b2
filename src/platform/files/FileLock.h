#pragma once
// An exclusive lock between processes on a lock file. It rests on flock(), so
// two FileLock objects on the same file exclude each other even inside one
// process, and the kernel drops the lock when the holding process dies.
#include <chrono>
#include <filesystem>

namespace zb {

class FileLock {
public:
    // Opens (creating it with mode 0600 if missing) the lock file; throws
    // std::system_error when the file cannot be opened.
    explicit FileLock(const std::filesystem::path& lockFilePath);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Tries until the timeout has passed, with short sleeps in between;
    // a zero timeout makes one try. Returns true once the lock is held.
    bool TryLockFor(std::chrono::milliseconds timeout);

    // Waits as long as it takes; throws std::system_error on failure.
    void Lock();

    void Unlock();
    bool IsLocked() const { return m_locked; }

    const std::filesystem::path& Path() const { return m_path; }

private:
    bool TryLockOnce();
    void Close() noexcept;

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_locked = false;
};

// Holds a FileLock for the lifetime of a scope.
class ScopedFileLock {
public:
    explicit ScopedFileLock(FileLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~ScopedFileLock() { m_lock.Unlock(); }

    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

private:
    FileLock& m_lock;
};

}  // namespace zb
