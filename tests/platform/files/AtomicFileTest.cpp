#include "platform/files/AtomicFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(AtomicFileTest, WritesAndReplacesWholeContentsLeavingNoTemporaryFiles)
{
    const auto folder = zb::test::MakeTempDir("atomic");
    const auto path = folder / "file.txt";
    const std::string binary("a\0b\n\xFF", 5);

    ASSERT_TRUE(zb::WriteFileAtomically(path, "a much longer first version\n"));
    EXPECT_EQ(ModeOf(path), 0600u);
    ASSERT_TRUE(zb::WriteFileAtomically(path, binary));
    EXPECT_EQ(ReadAll(path), binary);
    ASSERT_TRUE(zb::WriteFileAtomically(path, ""));
    EXPECT_EQ(ReadAll(path), "");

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

TEST(AtomicFileTest, FailsInAMissingFolder)
{
    const auto path = zb::test::MakeTempDir("atomic") / "missing" / "file.txt";
    EXPECT_FALSE(zb::WriteFileAtomically(path, "x"));
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

}  // namespace
