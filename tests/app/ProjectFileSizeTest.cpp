// The program never writes a file that it refuses to open: a project or
// settings file is written up to the size the program reads, and a save of
// more is refused before anything is written.
#include "ProjectSamples.h"

#include "app/settings/CAppSettings.h"
#include "core/RecordingMessageBoxService.h"
#include "framework/ApplicationTexts.h"
#include "platform/files/RegularFile.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::size_t FilesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class ProjectFileSizeTest : public ::testing::Test {
protected:
    fs::path m_folder = zb::test::MakeTempDir("size");
    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

// A customer text long enough to make the file the limit and a byte less
// or more; each byte of "x" is one byte of the file.
TEST_F(ProjectFileSizeTest, AProjectIsWrittenUpToTheLimitAndOpensAgainButNeverBeyond)
{
    CProjectData project = zb::test::SampleProject();
    project.m_commission.m_customer = "x";
    const fs::path probe = m_folder / "probe.zbt";
    ASSERT_TRUE(project.SaveXml(probe));
    const std::size_t bytesBeside = fs::file_size(probe) - 1;
    fs::remove(probe);

    for (const std::size_t size : {zb::kMaxUserFileBytes - 1, zb::kMaxUserFileBytes}) {
        SCOPED_TRACE(size);
        project.m_commission.m_customer = std::string(size - bytesBeside, 'x');
        const fs::path file = m_folder / "fits.zbt";
        ASSERT_TRUE(project.SaveXml(file));
        EXPECT_EQ(fs::file_size(file), size);
        CProjectData loaded;
        ASSERT_TRUE(loaded.LoadXml(file, ApplicationTexts()));
        EXPECT_TRUE(loaded.m_commission.m_customer == project.m_commission.m_customer);
        EXPECT_TRUE(m_boxes.boxes.empty());
    }

    // The old file stays as it was, and no temporary file is left beside it.
    const fs::path file = m_folder / "fits.zbt";
    const std::string old = zb::test::ReadWholeFile(file);
    project.m_commission.m_customer += 'x';
    errno = 0;
    EXPECT_FALSE(project.SaveXml(file));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_FALSE(project.SaveXml(m_folder / "new.zbt"));
    EXPECT_TRUE(zb::test::ReadWholeFile(file) == old);
    EXPECT_EQ(FilesIn(m_folder), 1u);
}

// A language read from a hand-edited file may hold a megabyte of ">", which
// grows to four written as entities: the settings are not written beyond
// the limit either.
TEST_F(ProjectFileSizeTest, SettingsAreNotWrittenBeyondTheLimit)
{
    const fs::path file = m_folder / "Zentrobalt.cfg";
    CAppSettings settings;
    settings.m_language = "de";
    ASSERT_TRUE(settings.Save(file));
    const std::string old = zb::test::ReadWholeFile(file);

    settings.m_language = std::string(zb::kMaxUserFileBytes / 4, '>');
    errno = 0;
    EXPECT_FALSE(settings.Save(file));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(zb::test::ReadWholeFile(file) == old);
    EXPECT_EQ(FilesIn(m_folder), 1u);
}

// A project whose device element carries a hundred thousand attributes took
// a minute to open: it is refused as malformed, as any element with more
// attributes than a project holds.
TEST_F(ProjectFileSizeTest, AnElementCrowdedWithAttributesIsAnInvalidFile)
{
    std::string text = zb::test::ReadWholeFile(zb::test::SourceDir() / "tests/app/data/handwritten.zbt");
    std::string attributes;
    for (int i = 0; i < 100'000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    const std::string device = "<device";
    ASSERT_NE(text.find(device), std::string::npos);
    text.insert(text.find(device) + device.size(), attributes);
    const fs::path file = m_folder / "crowded.zbt";
    std::ofstream(file, std::ios::binary) << text;

    CProjectData project = zb::test::SampleProject();
    EXPECT_FALSE(project.LoadXml(file, ApplicationTexts()));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "Unable to open the file. Invalid file format.");
    zb::test::ExpectSameProject(zb::test::SampleProject(), project);
}

}  // namespace
