// The settings page: the language saved at once for the next start, the unit
// labels applied and saved on leaving.
#include "MainWindowTestSupport.h"

#include "app/settings/CAppSettings.h"
#include "app/ui/CPageSettings.h"
#include "core/RecordingMessageBoxService.h"
#include "framework/ApplicationTexts.h"
#include "physical/PhysicalGlobals.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Tests the settings page against the real default settings file. SetUp deletes the file, resets
// g_appSettings to English and enters the page; TearDown deletes it again. Choosing a different
// language writes the file at once, with a message; unit labels are written only on leaving, and
// only when changed. Messages go to the recording service, which stands in for real boxes while
// m_override lives. WriteTime is used to check that a leave without a change leaves the file's
// write time as it was.
fs::file_time_type WriteTime()
{
    std::error_code error;
    // The error_code overload returns a minimal time instead of throwing when the file is missing.
    return fs::last_write_time(CAppSettings::DefaultFile(), error);
}

class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove(CAppSettings::DefaultFile());
        g_appSettings.SetDefaults();
        g_appSettings.m_language = "en";
        TestApp().SetLanguage("en");
        // The page reads the current settings on enter, so it is entered only after they are
        // reset.
        m_page.OnPageEnter();
    }

    // The next test starts without a stored choice and with the labels as stored.
    void TearDown() override
    {
        fs::remove(CAppSettings::DefaultFile());
        g_appSettings.SetDefaults();
        g_substanceDb.SetPlainUnitLabels(g_appSettings.m_convertUnitLabels ? 1 : 0);
    }

    void ChooseLanguage(int index)
    {
        // setCurrentIndex does not emit activated, the signal for a user's choice, so it is
        // emitted here.
        m_page.LanguageList()->setCurrentIndex(index);
        emit m_page.LanguageList()->activated(index);
    }

    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
    CPageSettings m_page{ApplicationTexts(), nullptr};
};

TEST_F(SettingsPageTest, TheStoredLanguageChangesOnlyWithAMessageAndTakesEffectAtTheNextStart)
{
    // Index 0 is the language already in use, so no message is shown and no file is written.
    ChooseLanguage(0);
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_FALSE(fs::exists(CAppSettings::DefaultFile()));

    ChooseLanguage(1);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "The new language settings will take effect on next program start.");
    EXPECT_EQ(m_boxes.boxes[0].caption, "Zentrobalt: Information");
    CAppSettings next;
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.m_language, "de");

    // The page shows the language the program runs in.
    m_page.OnPageLeave();
    m_page.OnPageEnter();
    EXPECT_EQ(m_page.LanguageList()->currentText(), "English");
}

TEST_F(SettingsPageTest, UnitLabelsAreSavedOnceWhenLeavingChanged)
{
    m_page.PlainUnitLabels()->setChecked(true);
    // Checked and unchecked again before leaving: nothing differs from the stored labels, so
    // nothing is written.
    m_page.PlainUnitLabels()->setChecked(false);
    m_page.OnPageLeave();
    EXPECT_FALSE(fs::exists(CAppSettings::DefaultFile()));

    m_page.PlainUnitLabels()->setChecked(true);
    m_page.OnPageLeave();
    CAppSettings next;
    ASSERT_TRUE(next.Load());
    EXPECT_TRUE(next.m_convertUnitLabels);
    const auto written = WriteTime();
    // A leave with the labels unchanged since the last save writes nothing, so the write time
    // stays the same.
    m_page.OnPageLeave();
    EXPECT_EQ(WriteTime(), written);
}

TEST_F(SettingsPageTest, AFailedSaveSaysSoAndKeepsTheOldChoice)
{
    // A configuration folder under a regular file cannot be written, not even by root.
    const fs::path folder = CAppSettings::DefaultFile().parent_path();
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";

    ChooseLanguage(1);
    m_page.PlainUnitLabels()->setChecked(true);
    m_page.OnPageLeave();

    // The blocking file is removed before the asserts so that a failure cannot leave it behind for
    // the next test.
    fs::remove(folder);
    // One message from the failed language save, and one from the failed unit label save on
    // leaving.
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    for (const auto& box : m_boxes.boxes) {
        EXPECT_EQ(box.text, "Unable to save data.");
        EXPECT_EQ(box.caption, "Zentrobalt: Error");
    }
    EXPECT_EQ(g_appSettings.m_language, "en");
    EXPECT_EQ(m_page.LanguageList()->currentText(), "English");
    EXPECT_FALSE(g_appSettings.m_convertUnitLabels);
    EXPECT_FALSE(m_page.PlainUnitLabels()->isChecked());
}

}  // namespace
