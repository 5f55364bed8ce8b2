/*
 * Exercises an advisory lock on a lock file. Separate FileLock objects over one path shut each
 * other out even inside one process, TryLockFor waits at most its timeout, and Lock blocks until
 * the holder lets go. Ownership follows moves and scopes. The last test forks a child so that a
 * lock held by a killed process can be observed from the parent.
 */
#include "platform/files/FileLock.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
protected:
    // Only the path is formed here; no file exists until a FileLock is constructed on it, which
    // CreatesMissingLockFilePrivately checks first.
    std::filesystem::path m_path = zb::test::MakeTempDir("lock") / "hive.lock";
};

TEST_F(FileLockTest, SeparateObjectsInOneProcessExcludeEachOther)
{
    zb::FileLock first(m_path);
    zb::FileLock second(m_path);

    ASSERT_TRUE(first.TryLockFor(0ms));
    EXPECT_TRUE(first.IsLocked());
    // With a 0ms timeout the call asks for no waiting, so the refusal comes at once.
    EXPECT_FALSE(second.TryLockFor(0ms));
    EXPECT_FALSE(second.IsLocked());

    first.Unlock();
    EXPECT_FALSE(first.IsLocked());
    EXPECT_TRUE(second.TryLockFor(0ms));
    // Now second holds the lock, so the earlier holder is refused in turn.
    EXPECT_FALSE(first.TryLockFor(0ms));
}

TEST_F(FileLockTest, CreatesMissingLockFilePrivately)
{
    ASSERT_FALSE(std::filesystem::exists(m_path));
    zb::FileLock lock(m_path);
    struct stat info { };
    ASSERT_EQ(::stat(m_path.c_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileLockTest, UnopenableLockFileThrows)
{
    // The missing subdirectory makes the file impossible to open, so construction itself throws.
    EXPECT_THROW(zb::FileLock(m_path.parent_path() / "missing" / "x.lock"), std::system_error);
}

TEST_F(FileLockTest, TryLockForGivesUpAfterTimeoutWithoutTakingLock)
{
    zb::FileLock holder(m_path);
    holder.Lock();
    zb::FileLock waiter(m_path);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waiter.TryLockFor(60ms));
    // The waiter is expected to keep trying for the whole timeout, not give up early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
    EXPECT_FALSE(waiter.IsLocked());
    EXPECT_TRUE(holder.IsLocked());
}

TEST_F(FileLockTest, WaitersGetTheLockWhenTheHolderLetsGo)
{
    zb::FileLock holder(m_path);
    holder.Lock();
    zb::FileLock timedWaiter(m_path);
    zb::FileLock blockingWaiter(m_path);

    std::thread releaser([&] {
        std::this_thread::sleep_for(30ms);
        holder.Unlock();
    });
    // The releaser frees the lock after about 30ms, well inside the deadline, so the timed wait
    // should succeed.
    EXPECT_TRUE(timedWaiter.TryLockFor(zb::test::kStateDeadline));
    releaser.join();

    std::thread secondReleaser([&] {
        std::this_thread::sleep_for(30ms);
        timedWaiter.Unlock();
    });
    blockingWaiter.Lock();
    EXPECT_TRUE(blockingWaiter.IsLocked());
    secondReleaser.join();
}

TEST_F(FileLockTest, DestructionAndMoveKeepTheLockWithItsOwner)
{
    zb::FileLock other(m_path);
    {
        zb::FileLock lock(m_path);
        ASSERT_TRUE(lock.TryLockFor(0ms));
        zb::FileLock moved(std::move(lock));
        EXPECT_TRUE(moved.IsLocked());
        EXPECT_FALSE(lock.IsLocked());
        lock.Unlock();  // the moved-from object must not release the lock
        EXPECT_FALSE(other.TryLockFor(0ms));
    }
    EXPECT_TRUE(other.TryLockFor(0ms));
}

TEST_F(FileLockTest, ScopedFileLockHoldsForItsScope)
{
    zb::FileLock lock(m_path);
    zb::FileLock other(m_path);
    {
        zb::ScopedFileLock scoped(lock);
        EXPECT_FALSE(other.TryLockFor(0ms));
    }
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(other.TryLockFor(0ms));
}

TEST_F(FileLockTest, LockOfAKilledProcessIsReleased)
{
    // The pipe lets the parent wait until the child really holds the lock before probing it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        zb::FileLock lock(m_path);
        lock.Lock();
        const char byte = 'x';
        (void)!::write(ready[1], &byte, 1);
        // The child stays alive holding the lock and never returns into the test framework; only
        // SIGKILL ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    zb::FileLock lock(m_path);
    EXPECT_FALSE(lock.TryLockFor(0ms));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Reaping the child first means its process is gone; the 5s wait gives the release time to
    // become visible.
    EXPECT_TRUE(lock.TryLockFor(5s));
}

}  // namespace
