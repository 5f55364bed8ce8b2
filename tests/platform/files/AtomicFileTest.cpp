#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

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
    const auto path = folder / "project.zbt";
    const auto underWay = folder / ".project.zbt.Ab12Cd";
    std::ofstream(underWay) << "being written";
    zb::FileLock otherSave = zb::FileLock::OnFolder(folder);
    ASSERT_TRUE(otherSave.TryLockFor({}));

    ASSERT_TRUE(zb::WriteSharedFileAtomically(path, "new"));
    EXPECT_EQ(zb::test::ReadWholeFile(path), "new");
    EXPECT_TRUE(std::filesystem::exists(underWay));

    otherSave.Unlock();
    ASSERT_TRUE(zb::WriteSharedFileAtomically(path, "newer"));
    EXPECT_FALSE(std::filesystem::exists(underWay));
}

}  // namespace
