/*
 * Tests how the program finds its own folders from its executable path and the environment.
 * ScopedEnvironmentVariable sets or unsets HOME, TMPDIR and the XDG variables for one scope, so
 * each case sees only its own values. The folders for runtime, locks and sockets must be owned by
 * the user, mode 0700 and not reached through a link; when one is not, a fallback or an empty path
 * is expected. Cleanup tests create folders with crafted names and ages, then check exactly which
 * ones the removal functions delete.
 */
#include "platform/paths/ProgramPaths.h"
#include "../ScopedEnvironmentVariable.h"
#include "support/ScopedUsersFolderInTmp.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zb::test::ScopedEnvironmentVariable;

// The file name is dropped. A last folder whose name contains Debug or Release in any case is
// dropped too, even inside a longer word such as MyDebugBuild or Debugger. When no folder is left,
// the result is ./.
TEST(ProgramPathsTest, ProgramDirectoryDropsABuildFolder)
{
    struct Case {
        const char* executable;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/b/Debug/x", "/a/b/"},
        {"/a/Release64/x", "/a/"},
        {"/a/bin/x", "/a/bin/"},
        {"/Prog/App/release_x86/zentrobalt", "/Prog/App/"},
        {"/Prog/App/MyDebugBuild/zentrobalt", "/Prog/App/"},
        {"/Prog/App/RELEASE/zentrobalt", "/Prog/App/"},
        {"/Debug/App/zentrobalt", "/Debug/App/"},  // only the last folder counts
        {"/Debugger/zentrobalt", "/"},
        {"/usr/bin/zentrobalt", "/usr/bin/"},
        {"/zentrobalt", "/"},
        {"/a//b//x", "/a//b/"},
        {"/a/Debug//x", "/a/"},
        {"rel/dir/x", "rel/dir/"},
        {"Release/x", "./"},
        {"x", "./"},
        {"", "./"},
    };
    // Doubled slashes stay as written except the one before the file name, e.g. "/a//b//x" gives
    // "/a//b/".
    for (const Case& c : cases)
        EXPECT_EQ(zb::ProgramDirectoryFromExecutable(c.executable), c.expected) << c.executable;
}

TEST(ProgramPathsTest, ProgramDirectoryIsTheFolderOfTheRunningTest)
{
    const std::string executable = zb::ExecutablePath();
    ASSERT_FALSE(executable.empty());
    // equivalent compares the files themselves, so the check holds even when the two paths are
    // spelled differently.
    EXPECT_TRUE(std::filesystem::equivalent(executable, "/proc/self/exe"));

    const std::string directory = zb::ProgramDirectory();
    ASSERT_TRUE(directory.ends_with('/'));
    EXPECT_TRUE(std::filesystem::equivalent(directory, zb::test::BinDir()));
}

TEST(ProgramPathsTest, DataIsSearchedInTheProgramDirectoryThenInShareBesideIt)
{
    const auto folders = zb::DataSearchDirectories();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], zb::ProgramDirectory());
    // The program directory ends in a slash, so the first parent_path only strips the empty last
    // part. For "/usr/bin/" the parents give "/usr", and the second folder is
    // "/usr/share/zentrobalt/".
    const std::filesystem::path parent = std::filesystem::path(zb::ProgramDirectory()).parent_path().parent_path();
    EXPECT_EQ(folders[1], parent / "share" / "zentrobalt" / "");
}

TEST(ProgramPathsTest, XdgFoldersFollowTheEnvironment)
{
    ScopedEnvironmentVariable home("HOME", "/home/tester");
    struct Case {
        std::optional<std::string> value;
        const char* expectedConfig;
        const char* expectedState;
    };
    // Only an absolute XDG value is used, with zentrobalt appended. Unset, empty or relative
    // values fall back to .config and .local/state under HOME.
    const Case cases[] = {
        {"/xdg", "/xdg/zentrobalt", "/xdg/zentrobalt"},
        {std::nullopt, "/home/tester/.config/zentrobalt", "/home/tester/.local/state/zentrobalt"},
        {"", "/home/tester/.config/zentrobalt", "/home/tester/.local/state/zentrobalt"},
        {"relative/path", "/home/tester/.config/zentrobalt", "/home/tester/.local/state/zentrobalt"},
    };
    for (const Case& c : cases) {
        ScopedEnvironmentVariable config("XDG_CONFIG_HOME", c.value);
        ScopedEnvironmentVariable state("XDG_STATE_HOME", c.value);
        EXPECT_EQ(zb::ConfigDirectory(), c.expectedConfig) << c.value.value_or("(unset)");
        EXPECT_EQ(zb::StateDirectory(), c.expectedState) << c.value.value_or("(unset)");
    }
}

TEST(ProgramPathsTest, PrivateTempDirectoriesAreUniqueAndOwnerOnly)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    EXPECT_EQ(zb::TempDirectory(), tmp);

    // Two calls must give different folders in TMPDIR, each mode 0700.
    const auto first = zb::CreatePrivateTempDirectory();
    const auto second = zb::CreatePrivateTempDirectory();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), tmp);
    struct stat info { };
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // When TMPDIR does not exist, failure shows as an empty path, not an exception.
    ScopedEnvironmentVariable missing("TMPDIR", (tmp / "missing").string());
    EXPECT_TRUE(zb::CreatePrivateTempDirectory().empty());
}

TEST(ProgramPathsTest, RuntimeDirectoryIsTheSessionsOrTheUsersOwn)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    {
        // The session folder is made 0700 first; per the tests below, a folder with a wider mode
        // would not be accepted.
        std::filesystem::permissions(tmp, std::filesystem::perms::owner_all);
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", tmp.string());
        EXPECT_EQ(zb::RuntimeDirectory(), tmp);
    }
    ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const auto own = tmp / ("zentrobalt-runtime-" + std::to_string(::getuid()));
    // Without a session folder, the user's own folder is TMPDIR/zentrobalt-runtime-<uid>. It is
    // created once and found again on the second call.
    EXPECT_EQ(zb::RuntimeDirectory(), own);
    EXPECT_EQ(zb::RuntimeDirectory(), own);  // found again
    struct stat info { };
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Its name has no process number, so cleanup of stale process folders must keep it.
    zb::RemoveStaleTempDirectories();
    EXPECT_TRUE(std::filesystem::is_directory(own));  // not taken for a process's folder

    ::chmod(own.c_str(), 0750);
    // Once the folder is 0750 or is a plain file, it is not reused or replaced, and the empty path
    // reports that.
    EXPECT_TRUE(zb::RuntimeDirectory().empty());
    std::filesystem::remove(own);
    std::ofstream(own) << "a file";
    EXPECT_TRUE(zb::RuntimeDirectory().empty());
}

// Another user who may enter or write into the session's folder could listen
// there first and learn what connects.
TEST(ProgramPathsTest, RuntimeFolderThatIsNotPrivateGivesWayToTheUsersOwn)
{
    // Each case points XDG_RUNTIME_DIR at something not private. This includes a link to a folder
    // that is itself 0700, a relative path and a plain file. Every case must fall back to the
    // user's own folder.
    const auto tmp = zb::test::MakeTempDir("tmp");
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    const auto own = tmp / ("zentrobalt-runtime-" + std::to_string(::getuid()));
    const auto session = zb::test::MakeTempDir("session");
    const auto link = zb::test::MakeTempDir("link") / "runtime";
    std::filesystem::create_directory_symlink(session, link);
    const auto file = session / "file";
    std::ofstream(file) << "a file";

    const struct {
        std::filesystem::path runtime;
        std::filesystem::perms mode;
    } cases[] = {
        {session, std::filesystem::perms::all},
        {session, std::filesystem::perms::owner_all | std::filesystem::perms::group_all},
        {session,
         std::filesystem::perms::owner_all | std::filesystem::perms::others_read | std::filesystem::perms::others_exec},
        {link, std::filesystem::perms::owner_all},  // a link to a private folder
        {"relative", std::filesystem::perms::owner_all},
        {file, std::filesystem::perms::owner_all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime.string() + " " + std::to_string(static_cast<int>(c.mode)));
        // The session folder's mode is reset for each case. For the link case it is owner-only, so
        // only the link itself can be the reason for refusal.
        std::filesystem::permissions(session, c.mode);
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", c.runtime.string());
        EXPECT_EQ(zb::RuntimeDirectory(), own);
    }
}

// A lock file that another user may open, that user may hold: the lock
// folder is the user's private one, the session's when that is private, else
// one in the cache; one that is not private is not taken.
TEST(ProgramPathsTest, LockFolderIsPrivateToTheUser)
{
    using std::filesystem::perms;
    const auto session = zb::test::MakeTempDir("session");
    const auto cache = zb::test::MakeTempDir("cache");
    const auto inCache = cache / "zentrobalt" / "locks";
    ScopedEnvironmentVariable cacheHome("XDG_CACHE_HOME", cache.string());
    const struct {
        std::optional<std::string> runtime;
        perms sessionMode;
        std::filesystem::path expected;
    } cases[] = {
        {session.string(), perms(0700), session / "zentrobalt-locks"},
        {session.string(), perms(0755), inCache},
        {std::nullopt, perms(0700), inCache},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime.value_or("no session folder") + " " + std::to_string(static_cast<int>(c.sessionMode)));
        std::filesystem::permissions(session, c.sessionMode);
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(zb::LockDirectory(), c.expected);
        struct stat info { };
        // lstat checks the folder itself without following a link. It must be a directory owned by
        // this user with mode 0700.
        ASSERT_EQ(::lstat(c.expected.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    // An existing lock folder that is 0777, or a link in its place, is refused with an empty path
    // rather than having its mode changed.
    std::filesystem::permissions(inCache, perms(0777));
    EXPECT_TRUE(zb::LockDirectory().empty());
    std::filesystem::remove(inCache);
    std::filesystem::create_directory_symlink(session / "zentrobalt-locks", inCache);
    EXPECT_TRUE(zb::LockDirectory().empty());
}

// A socket's path holds at most 107 bytes; its folder is the runtime folder
// while the whole path fits.
TEST(ProgramPathsTest, SocketFolderIsTheRuntimeFolderWhileThePathFits)
{
    constexpr size_t kName = 52;
    // 107 - 1 - 52 = 54, so a 54-byte folder plus a slash plus a 52-byte name is exactly 107
    // bytes. One more byte in the folder no longer fits.
    constexpr size_t kFolder = 107 - 1 - kName;
    const auto runtimeFolder = zb::test::MakeLongTempDir(kFolder);
    const auto longerFolder = zb::test::MakeLongTempDir(kFolder + 1);
    ASSERT_EQ(runtimeFolder.native().size(), kFolder) << runtimeFolder;
    // MakeLongTempDir cannot make a path shorter than the scratch tree allows, so the test is
    // skipped when the exact length is out of reach.
    if (longerFolder.native().size() != kFolder + 1)
        GTEST_SKIP() << "even a folder in /tmp is too long for a runtime folder that fits";
    // The user's own folder in a TMPDIR whose path leaves room for the socket.
    const auto tmp = zb::test::MakeTempDirInTmp();
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    const auto own = tmp / ("zentrobalt-runtime-" + std::to_string(::getuid()));
    if (own.native().size() + 1 + kName > 107)
        GTEST_SKIP() << "a folder in /tmp is too long for a socket in the user's own folder: " << own;
    {
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", runtimeFolder.string());
        EXPECT_EQ(zb::SocketDirectory(kName), runtimeFolder);
    }
    ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", longerFolder.string());
    // A runtime folder one byte too long is passed over for the user's own folder under TMPDIR.
    EXPECT_EQ(zb::SocketDirectory(kName), own);
}

// Where the runtime folder and the temporary folder are both too long, the
// socket goes into the user's own folder in /tmp, made as private as the others.
TEST(ProgramPathsTest, SocketFolderOutOfLongFoldersIsTheUsersOwnInTmp)
{
    const zb::test::ScopedUsersFolderInTmp usersFolder;
    // Both TMPDIR and the runtime folder are 150 bytes, so neither leaves room for a 52-byte
    // socket name.
    ScopedEnvironmentVariable tmpdir("TMPDIR", zb::test::MakeLongTempDir(150).string());
    for (const std::optional<std::string>& runtimeFolder :
         {std::optional<std::string>(zb::test::MakeLongTempDir(150).string()), std::optional<std::string>()}) {
        SCOPED_TRACE(runtimeFolder.value_or("no runtime folder"));
        ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", runtimeFolder);
        const auto folder = zb::SocketDirectory(52);
        EXPECT_EQ(folder, usersFolder.Path());
        struct stat info { };
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        // 077 masks the group and other bits, which must all be clear.
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
}

TEST(ProgramPathsTest, StaleTempFoldersOfEndedProcessesAreRemoved)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    // The child exits and is reaped at once, so its process number belongs to no running process
    // when the stale folder is named after it.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);

    const auto own = zb::CreatePrivateTempDirectory();
    const auto stale = tmp / ("zentrobalt-" + std::to_string(ended) + "-AbC123");
    std::filesystem::create_directories(stale / "mail");
    std::ofstream(stale / "mail" / "project.zbt") << "customer data";
    // These must survive. One has no process number, and one has a one-character tail where the
    // removed folder has six.
    const std::filesystem::path others[] = {tmp / "zentrobalt-abcdef",
                                            tmp / ("zentrobalt-" + std::to_string(ended) + "-x"), tmp / "unrelated"};
    for (const auto& other : others)
        std::filesystem::create_directory(other);
    std::ofstream(tmp / "unrelated" / "kept") << "x";
    // A link that matches the stale pattern must not be followed, so the file in the linked folder
    // must survive.
    std::filesystem::create_directory_symlink(tmp / "unrelated",
                                              tmp / ("zentrobalt-" + std::to_string(ended) + "-link00"));

    zb::RemoveStaleTempDirectories();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::is_directory(own));
    for (const auto& other : others)
        EXPECT_TRUE(std::filesystem::is_directory(other)) << other;
    EXPECT_TRUE(std::filesystem::exists(tmp / "unrelated" / "kept"));
}

// Mail attachments outlive the program that wrote them, for the mail
// program to read; a start a day later removes them, and nothing else.
TEST(ProgramPathsTest, MailAttachmentFoldersGoADayLater)
{
    const auto tmp = zb::test::MakeTempDir("tmp");
    ScopedEnvironmentVariable tmpdir("TMPDIR", tmp.string());
    const auto young = zb::CreateMailAttachmentDirectory();
    ASSERT_FALSE(young.empty());
    EXPECT_THAT(young.filename().string(), testing::StartsWith("zentrobalt-mail-"));
    struct stat info { };
    ASSERT_EQ(::stat(young.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ofstream(young / "Zentrobalt.zbt") << "customer data";
    const auto old = zb::CreateMailAttachmentDirectory();
    std::ofstream(old / "Zentrobalt.pdf") << "%PDF";
    const auto unrelated = tmp / "zentrobalt-mail-x";
    std::filesystem::create_directory(unrelated);
    const auto link = tmp / "zentrobalt-mail-link00";
    std::filesystem::create_directory_symlink(unrelated, link);
    // The old attachment folder and the unrelated one are backdated 25 hours, past the one-day
    // limit.
    const auto dayAndMore = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    for (const auto& path : {old, unrelated})
        std::filesystem::last_write_time(path, dayAndMore);
    ::timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 25 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

    zb::RemoveStaleTempDirectories();
    EXPECT_TRUE(std::filesystem::is_directory(old));  // no process's folder
    // Only the backdated folder made by CreateMailAttachmentDirectory goes. The young one, the
    // wrongly named folder and the link stay.
    zb::RemoveOldMailAttachmentDirectories();
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(young / "Zentrobalt.zbt"));
    EXPECT_TRUE(std::filesystem::is_directory(unrelated));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(ProgramPathsTest, TempDirectoryDefaultsToTmp)
{
    // An unset and an empty TMPDIR both give /tmp.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedEnvironmentVariable tmpdir("TMPDIR", value);
        EXPECT_EQ(zb::TempDirectory(), "/tmp");
    }
}

}  // namespace
