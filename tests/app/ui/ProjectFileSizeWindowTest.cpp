// Through the real window: a file over the size limit is named as too large
// when opened, and a project that would be saved beyond it is not saved,
// with a message of its own, the old file kept and the project still marked
// as changed.
#include "WholeRoadFixture.h"

#include "platform/files/RegularFile.h"

#include <iterator>

namespace {

struct LanguageTexts {
    const char* language;
    std::string fileTooLarge;
    std::string invalidFile;
    std::string saveTooLarge;
};

const LanguageTexts kLanguages[] = {
    {"en", "Unable to open the file. The file is too large.", "Unable to open the file. Invalid file format.",
     "Unable to save data. The project file would be too large to be opened again, so the file was left as it "
     "was."},
    {"de", "Die Datei konnte nicht geöffnet werden. Die Datei ist zu groß.",
     "Die Datei konnte nicht geöffnet werden. Ungültiges Dateiformat.",
     "Die Daten konnten nicht gespeichert werden. Die Projektdatei wäre zu groß, um wieder geöffnet zu werden; die "
     "Datei wurde daher nicht verändert."},
};

std::string HandwrittenProject()
{
    return zb::test::ReadWholeFile(zb::test::SourceDir() / "tests/app/data/handwritten.zbt");
}

std::size_t FilesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST_F(WholeRoadTest, AFileOverTheLimitIsNamedAsTooLargeWhenOpened)
{
    const fs::path folder = zb::test::MakeTempDir("size");
    const fs::path large = folder / "large.zbt";
    std::ofstream(large, std::ios::binary) << HandwrittenProject();
    fs::resize_file(large, zb::kMaxUserFileBytes + 1);  // sparse: costs no disk

    // A hundred thousand attributes on one element took a minute to refuse.
    std::string crowded = HandwrittenProject();
    std::string attributes;
    for (int i = 0; i < 100'000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    crowded.insert(crowded.find("<device") + 7, attributes);

    for (const LanguageTexts& texts : kLanguages) {
        SCOPED_TRACE(texts.language);
        TestApp().SetLanguage(texts.language);
        const std::pair<QString, std::string> cases[] = {
            {QString::fromStdString(large.string()), texts.fileTooLarge},
            {WrittenProject(folder / "crowded.zbt", crowded), texts.invalidFile},
        };
        for (const auto& [path, message] : cases) {
            m_dialogs.path = path;
            m_boxes.texts.clear();
            EXPECT_FALSE(m_frame->Document()->FileOpen());
            EXPECT_EQ(m_boxes.texts, std::vector<std::string>{message});
            EXPECT_TRUE(m_frame->Document()->PathName().isEmpty());
        }
    }
    TestApp().SetLanguage("en");
}

// A customer text of apostrophes opened on the preselection page stays
// whole, and each of them is written as "&apos;": the file would grow past
// the limit. Closing asks to save, the save is refused with its own message,
// and nothing is lost.
TEST_F(WholeRoadTest, ASaveBeyondTheLimitIsRefusedAndTheProjectStaysChanged)
{
    const std::string customer(zb::kMaxUserFileBytes / 5, '\'');
    std::string project = HandwrittenProject();
    const std::string handwrittenCustomer = "Müller &amp; Co.&#x0D;&#x0A;Hof 1";
    project.replace(project.find(handwrittenCustomer), handwrittenCustomer.size(), customer);
    project = WithAttribute(project, "preselection", "metertype", "0");

    for (const LanguageTexts& texts : kLanguages) {
        SCOPED_TRACE(texts.language);
        TestApp().SetLanguage(texts.language);
        const fs::path folder = zb::test::MakeTempDir("size");
        const fs::path file = folder / "project.zbt";
        m_dialogs.path = WrittenProject(file, project);
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->PreselectionPage()));
        m_frame->Document()->SetModifiedFlag(true);

        m_boxes.answer = IDYES;
        m_boxes.texts.clear();
        EXPECT_FALSE(m_frame->Document()->SaveModified());
        ASSERT_EQ(m_boxes.texts.size(), 2u);  // the question, then the refusal
        EXPECT_EQ(m_boxes.texts[1], texts.saveTooLarge);

        m_dialogs.path = QString::fromStdString((folder / "copy.zbt").string());
        m_boxes.texts.clear();
        EXPECT_FALSE(m_frame->Document()->FileSaveAs());
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{texts.saveTooLarge});

        EXPECT_TRUE(zb::test::ReadWholeFile(file) == project);
        EXPECT_EQ(FilesIn(folder), 1u);
        EXPECT_TRUE(m_frame->Document()->IsModified());
        EXPECT_TRUE(g_projectData.m_commission.m_customer == customer);
        m_boxes.answer = IDOK;
        m_frame->Document()->SetModifiedFlag(false);
    }
    TestApp().SetLanguage("en");
}

}  // namespace
