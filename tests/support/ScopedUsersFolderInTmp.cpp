/*
 * Holds an exclusive flock on /tmp for its whole life, so tests that use the per-uid folder run
 * one at a time. At the end it removes the folder only when the folder was absent at the start.
 */
#include "support/ScopedUsersFolderInTmp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace zb::test {

ScopedUsersFolderInTmp::ScopedUsersFolderInTmp()
    : m_lockedTmp(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      m_path(std::filesystem::path("/tmp") / ("zentrobalt-runtime-" + std::to_string(::getuid())))
{
    // A signal may interrupt the wait for the other tests' turns.
    while (m_lockedTmp >= 0 && ::flock(m_lockedTmp, LOCK_EX) != 0 && errno == EINTR)
        continue;
    std::error_code ignored;
    // The check comes after the lock is taken, so a test that finished earlier has already cleaned
    // up.
    m_existed = std::filesystem::exists(m_path, ignored);
}

ScopedUsersFolderInTmp::~ScopedUsersFolderInTmp()
{
    std::error_code ignored;
    if (!m_existed)
        std::filesystem::remove_all(m_path, ignored);
    if (m_lockedTmp >= 0)
        ::close(m_lockedTmp);
}

}  // namespace zb::test
