// The socket tests ask for folders of exact path lengths: every length that
// /tmp leaves room for must come out exactly, whatever the scratch tree's own
// length, or a test checks a path that does not fit as if it did.
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(LongTempDirTest, EveryLengthComesOutExactly)
{
    const size_t scratch = zb::test::ScratchDir().native().size();
    for (size_t length = 30; length <= scratch + 120; ++length) {
        const auto dir = zb::test::MakeLongTempDir(length);
        EXPECT_EQ(dir.native().size(), length) << dir;
        struct stat info { };
        ASSERT_EQ(::stat(dir.c_str(), &info), 0) << dir;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}
