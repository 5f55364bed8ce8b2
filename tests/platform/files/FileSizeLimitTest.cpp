// A file is never written larger than its reader takes, and a reader tells
// a file over its limit from one it cannot read at all.
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/paths/ProgramPaths.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(FileSizeLimitTest, AReadTellsAFileOverTheLimitFromOneItCannotRead)
{
    const fs::path folder = zb::test::MakeTempDir("limit");
    // Builds a file that claims the given size without using disk: a short header is written, then
    // resize_file extends it.
    const auto sparse = [&folder](const char* name, std::uintmax_t size) {
        const fs::path path = folder / name;
        std::ofstream(path) << "<zentrobalt>";
        fs::resize_file(path, size);  // costs no disk
        return path;
    };
    const fs::path fifo = folder / "fifo.zbt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Besides the three sized files, a fifo, a device, the folder itself and a missing name are
    // not readable regular files and must each come back as Failed.
    const struct {
        fs::path path;
        zb::FileRead read;
        std::size_t size;
    } cases[] = {
        {sparse("at-limit.zbt", zb::kMaxUserFileBytes), zb::FileRead::Read, zb::kMaxUserFileBytes},
        {sparse("over-limit.zbt", zb::kMaxUserFileBytes + 1), zb::FileRead::TooLarge, 0},
        {sparse("far-over.zbt", 64 * zb::kMaxUserFileBytes), zb::FileRead::TooLarge, 0},
        {fifo, zb::FileRead::Failed, 0},
        {"/dev/zero", zb::FileRead::Failed, 0},
        {folder, zb::FileRead::Failed, 0},
        {folder / "missing.zbt", zb::FileRead::Failed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The content is prefilled so every case shows the output is replaced: the whole file on
        // Read, empty for TooLarge and Failed.
        std::string content = "old";
        EXPECT_EQ(zb::TryReadRegularFile(c.path, zb::kMaxUserFileBytes, content), c.read);
        EXPECT_EQ(content.size(), c.size);
        // The bool form must agree with the three-way form, true only for Read.
        EXPECT_EQ(zb::ReadRegularFile(c.path, zb::kMaxUserFileBytes, content), c.read == zb::FileRead::Read);
    }
}

// Both writers: contents up to the limit replace the file, one byte more is
// refused with EFBIG before anything is made, the old file kept as it was.
TEST(FileSizeLimitTest, AWriteOverTheLimitLeavesTheOldFileAndNothingElse)
{
    using Write = std::function<bool(const fs::path&, std::string_view, std::size_t)>;
    const fs::path locks = zb::LockDirectory();
    const struct {
        const char* name;
        Write write;
    } writers[] = {
        {"plain",
         [](const fs::path& path, std::string_view contents, std::size_t maxBytes) {
             return zb::WriteFileAtomically(path, contents, zb::HardLinks::Keep, maxBytes);
         }},
        {"shared",
         [&locks](const fs::path& path, std::string_view contents, std::size_t maxBytes) {
             return zb::WriteSharedFileAtomically(path, contents, locks, maxBytes);
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const fs::path folder = zb::test::MakeTempDir("limit");
        const fs::path file = folder / "project.zbt";
        // The first write creates the file with three bytes, under the 8-byte limit.
        ASSERT_TRUE(writer.write(file, "old", 8));
        // Exactly 8 bytes is accepted, so the limit is inclusive.
        ASSERT_TRUE(writer.write(file, "12345678", 8));
        EXPECT_EQ(zb::test::ReadWholeFile(file), "12345678");

        // errno is cleared so that an EFBIG seen next can only come from the refused write.
        errno = 0;
        EXPECT_FALSE(writer.write(file, "123456789", 8));
        EXPECT_EQ(errno, EFBIG);
        // A new file over the limit is refused too and must not be created.
        EXPECT_FALSE(writer.write(folder / "new.zbt", "123456789", 8));
        EXPECT_EQ(zb::test::ReadWholeFile(file), "12345678");
        // One entry left means neither new.zbt nor any leftover temporary file from the refused
        // writes exists.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);

        // Without a limit a write takes any size.
        const std::string large(zb::kMaxUserFileBytes + 1, 'x');
        // kAnySize lifts the limit, shown with a string one byte over kMaxUserFileBytes.
        EXPECT_TRUE(writer.write(file, large, zb::kAnySize));
        EXPECT_EQ(fs::file_size(file), large.size());
    }
}

}  // namespace
