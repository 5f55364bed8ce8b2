/*
 * Checks that ReadRegularFile returns a regular file's bytes whole and unaltered, and refuses
 * anything else, or anything over the size limit, with an emptied result.
 */
#include "platform/files/RegularFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace {

TEST(RegularFileTest, ReadsARegularFileWhole)
{
    const auto path = zb::test::MakeTempDir("regular") / "file.cfg";
    // An embedded NUL and a high byte show the read is binary and not cut at a terminator; the
    // four bytes sit exactly at the limit.
    const std::string bytes("a\0b\xFF", 4);
    std::ofstream(path, std::ios::binary) << bytes;
    std::string content;
    ASSERT_TRUE(zb::ReadRegularFile(path, 4, content));
    EXPECT_EQ(content, bytes);
}

TEST(RegularFileTest, RefusesFifosDevicesFoldersAndOversizedFilesAtOnce)
{
    const auto folder = zb::test::MakeTempDir("regular");
    const auto fifo = folder / "fifo.zbt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto large = folder / "large.zbt";
    // Five bytes, one over the limit of 4 used below.
    std::ofstream(large) << "12345";

    for (const std::filesystem::path& path :
         {fifo, std::filesystem::path("/dev/zero"), folder, large, folder / "none"}) {
        SCOPED_TRACE(path.string());
        std::string content = "old";
        EXPECT_FALSE(zb::ReadRegularFile(path, 4, content));
        EXPECT_TRUE(content.empty());
    }
}

}  // namespace
