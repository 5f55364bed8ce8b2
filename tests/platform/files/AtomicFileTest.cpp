#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/paths/ProgramPaths.h"
#include "support/FileContents.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(AtomicFileTest, WritesAndReplacesWholeContentsLeavingNoTemporaryFiles)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    const auto path = folder / "file.txt";
    const std::string binary("a\0b\n\xFF", 5);

    ASSERT_TRUE(zb::WriteFileAtomically(path, "a much longer first version\n"));
    ASSERT_TRUE(zb::WriteFileAtomically(path, binary));
    EXPECT_EQ(zb::test::ReadWholeFile(path), binary);
    ASSERT_TRUE(zb::WriteFileAtomically(path, ""));
    EXPECT_EQ(zb::test::ReadWholeFile(path), "");

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile)
{
    const auto path = zb::test::MakeTempDir("atomic") / "file.txt";
    std::ofstream(path) << "old";
    std::filesystem::permissions(path, std::filesystem::perms(0644));

    ASSERT_TRUE(zb::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ModeOf(path), 0644u);
}

TEST(AtomicFileTest, ANewFileFollowsTheUmask)
{
    const auto path = zb::test::MakeTempDir("atomic") / "new.zbt";
    const mode_t old = ::umask(022);
    const bool written = zb::WriteFileAtomically(path, "new");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(path), 0644u);
}

TEST(AtomicFileTest, SavingThroughASymbolicLinkWritesTheFileItNames)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    std::filesystem::create_directory(folder / "real");
    const auto real = folder / "real" / "project.zbt";
    std::ofstream(real) << "old";
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    const auto link = folder / "link.zbt";
    std::filesystem::create_symlink("real/project.zbt", link);

    ASSERT_TRUE(zb::WriteFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(zb::test::ReadWholeFile(real), "new");
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"), {}), 1);
}

TEST(AtomicFileTest, SavingAHardLinkedFileKeepsTheLinks)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    const auto first = folder / "first.zbt";
    const auto second = folder / "second.zbt";
    std::ofstream(first) << "a longer old text";
    std::filesystem::create_hard_link(first, second);

    ASSERT_TRUE(zb::WriteFileAtomically(first, "new"));
    EXPECT_EQ(zb::test::ReadWholeFile(second), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(first), 2u);
    ASSERT_TRUE(zb::WriteFileAtomically(second, "a much longer new text"));
    EXPECT_EQ(zb::test::ReadWholeFile(first), "a much longer new text");
}

TEST(AtomicFileTest, FailsInAMissingFolder)
{
    const auto path = zb::test::MakeTempDir("atomic") / "missing" / "file.txt";
    EXPECT_FALSE(zb::WriteFileAtomically(path, "x"));
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

// While another save in the folder holds the lock, its temporary file is a
// write under way, not a stale one: the save goes ahead and leaves it.
TEST(AtomicFileTest, ASharedFileSaveLeavesTheTemporaryFileOfASaveUnderWay)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    const auto locks = zb::test::MakeTempDir("locks");
    const auto path = folder / "project.zbt";
    const auto underWay = folder / ".project.zbt.zentrobalt-Ab12Cd";
    std::ofstream(underWay) << "being written";
    zb::FileLock otherSave(zb::SaveLockFile(locks, folder));
    ASSERT_TRUE(otherSave.TryLockFor({}));

    ASSERT_TRUE(zb::WriteSharedFileAtomically(path, "new", locks));
    EXPECT_EQ(zb::test::ReadWholeFile(path), "new");
    EXPECT_TRUE(std::filesystem::exists(underWay));

    otherSave.Unlock();
    ASSERT_TRUE(zb::WriteSharedFileAtomically(path, "newer", locks));
    EXPECT_FALSE(std::filesystem::exists(underWay));
}

// The names in a folder.
std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Writes the file in a child that the kernel kills (SIGXFSZ) once it has
// written a few bytes: a write killed midway. The one file it left behind;
// empty when it was not killed so or left no one file.
std::filesystem::path KillAWriteMidway(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    const std::set<std::string> before = Names(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit fewBytes{16, 16};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &fewBytes);
        ::setrlimit(RLIMIT_CORE, &noCore);
        zb::WriteFileAtomically(path, std::string(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
        return {};
    std::set<std::string> added = Names(folder);
    std::erase_if(added, [&](const std::string& name) { return before.contains(name); });
    return added.size() == 1 ? folder / *added.begin() : std::filesystem::path();
}

// The tidy-up takes only what the program's own killed writes left: the
// user's backup and other tools' temporary files share the pattern
// ".NAME.XXXXXX" and stay.
TEST(AtomicFileTest, TheTidyUpRemovesOnlyTheProgramsOwnLeftovers)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    const auto path = folder / "p.zbt";
    std::ofstream(path) << "saved";
    const std::set<std::string> others = {".p.zbt.backup", ".p.zbt.abc123"};
    for (const std::string& name : others)
        std::ofstream(folder / name) << "the user's";
    const auto leftover = KillAWriteMidway(path);
    ASSERT_FALSE(leftover.empty());

    zb::RemoveStaleTemporaryFiles(path);
    EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    for (const std::string& name : others)
        EXPECT_EQ(zb::test::ReadWholeFile(folder / name), "the user's") << name;
    EXPECT_EQ(zb::test::ReadWholeFile(path), "saved");
}

// Another user may put a link into a folder like /tmp that points at a
// file of yours, or at a name of your folder: a save there would write your
// file. Links are followed where the kernel's protected_symlinks follows
// them, at every hop.
TEST(AtomicFileTest, ALinkInASharedFolderIsFollowedOnlyWhereTheKernelWouldFollowIt)
{
    if (const std::string problem = zb::test::OtherUserProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    using std::filesystem::perms;
    struct Case {
        const char* name;
        perms folderMode;
        bool othersFolder;  // the link's folder belongs to the other user
        bool othersLink;  // the other user made the link
        bool dangling;  // the link names a file not there yet
        bool throughOwnLink;  // the save reaches it through a link of yours
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", perms(01777), false, true, false, false, false},
        {"another user's dangling link in a shared folder", perms(01777), false, true, true, false, false},
        {"another user's link reached through yours", perms(01777), false, true, false, true, false},
        {"your own link in a shared folder", perms(01777), false, false, false, false, true},
        {"your own dangling link in a shared folder", perms(01777), false, false, true, false, true},
        {"the folder owner's link in its shared folder", perms(01777), true, true, false, false, true},
        {"another user's link in a folder without the sticky bit", perms(0777), false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mine = zb::test::MakeTempDir("mine");
        const auto file = mine / (c.dangling ? "new.zbt" : "mine.zbt");
        if (!c.dangling)
            std::ofstream(file) << "yours";
        const auto shared = zb::test::MakeSharedTempDir(c.folderMode);
        if (c.othersFolder) {
            ASSERT_EQ(::chown(shared.c_str(), zb::test::OtherUid(), zb::test::OtherUid()), 0);
            std::filesystem::permissions(shared, c.folderMode);
        }
        const auto link = shared / "trap.zbt";
        if (c.othersLink)
            ASSERT_EQ(zb::test::OtherUserProcess({"ln", "-s", file.string(), link.string()}).Wait(), 0);
        else
            std::filesystem::create_symlink(file, link);
        auto path = link;
        if (c.throughOwnLink) {
            path = mine / "entry.zbt";
            std::filesystem::create_symlink(link, path);
        }
        const std::set<std::string> before = Names(mine);

        EXPECT_EQ(zb::WriteFileAtomically(path, "project"), c.followed);
        EXPECT_EQ(std::filesystem::read_symlink(link), file);
        if (c.followed) {
            EXPECT_EQ(zb::test::ReadWholeFile(file), "project");
            continue;
        }
        EXPECT_EQ(Names(mine), before);
        EXPECT_EQ(Names(shared), std::set<std::string>{"trap.zbt"});
        EXPECT_EQ(zb::test::ReadWholeFile(file), c.dangling ? "" : "yours");
        EXPECT_FALSE(zb::TemporaryFileProblem(path).empty());
    }
}

// Any user who may open a folder may lock it; the lock that orders this
// user's saves there is a file in a folder of the user's own, which another
// user can neither open nor hold, so it holds up no save and the tidy-up
// still runs.
TEST(AtomicFileTest, AnotherUsersLockOnTheFolderHoldsUpNoSave)
{
    if (const std::string problem = zb::test::OtherUserProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    using std::filesystem::perms;
    const struct {
        const char* folder;
        perms folderMode;
        const char* lock;
    } cases[] = {{"shared", perms(01777), "--shared"},
                 {"shared", perms(01777), "--exclusive"},
                 {"own", perms(0755), "--shared"},
                 {"own", perms(0755), "--exclusive"}};
    const auto timedSave = [](const std::filesystem::path& path, const char* contents) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(zb::WriteSharedFileAtomically(path, contents, zb::LockDirectory()));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    };
    for (const auto& c : cases) {
        const auto folder = zb::test::MakeSharedTempDir(c.folderMode);
        const std::string name = std::string(c.folder) + " " + c.lock;
        SCOPED_TRACE(name);
        const auto path = folder / "p.zbt";
        timedSave(path, "saved");
        const auto unlocked = timedSave(path, "saved again");
        const auto leftover = KillAWriteMidway(path);
        ASSERT_FALSE(leftover.empty());
        zb::test::OtherUserProcess holder({"flock", c.lock, folder.string(), "sh", "-c", "echo held; exec cat"});
        ASSERT_EQ(holder.ReadLine(), "held");

        const auto locked = timedSave(path, "new");
        EXPECT_EQ(zb::test::ReadWholeFile(path), "new");
        EXPECT_FALSE(std::filesystem::exists(leftover));
        RecordProperty("locked_over_unlocked " + name, std::to_string(locked / unlocked));

        const auto lockFile = zb::SaveLockFile(zb::LockDirectory(), folder);
        ASSERT_TRUE(std::filesystem::exists(lockFile));
        EXPECT_NE(zb::test::OtherUserProcess({"flock", "--nonblock", c.lock, lockFile.string(), "true"}).Wait(), 0);
    }
}

}  // namespace
