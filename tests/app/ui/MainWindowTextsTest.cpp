// The main window's toolbar and texts through the real start-up: one page
// button down, labels that fit, and German wherever a German text exists.
#include "MainWindowTestSupport.h"

#include "app/settings/CAppSettings.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CMainToolBar.h"
#include "app/ui/CZentrobaltDoc.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DocumentDialogService.h"
#include "app/ui/QtTranslations.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace {

// Records the filter of each file dialog and cancels it.
class FilterRecordingDialogs : public zb::DocumentDialogService {
public:
    // Open and save-as add to one shared list in the order they are asked, so the untitled-project
    // test expects the same filter twice, open's first.
    std::optional<QString> OpenFileName(QWidget*, const QString& filter, const QString&) override
    {
        filters.push_back(filter.toStdString());
        return std::nullopt;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString& filter, const QString&) override
    {
        filters.push_back(filter.toStdString());
        return std::nullopt;
    }
    // Print setup is refused without recording anything, so only the two file dialogs ever add to
    // filters.
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }

    std::vector<std::string> filters;
};

// The fixture's recording message box service stays in use for the fixture's whole life, so each
// box the program shows lands in m_boxes instead of on screen; m_frame is null until Start runs.
class MainWindowTextsTest : public ::testing::Test {
protected:
    // Starts the program as after choosing the language and restarting.
    void Start(const char* language)
    {
        // The language is saved before start-up runs, because start-up is what reads it, as after
        // a restart.
        CAppSettings settings;
        settings.m_language = language;
        ASSERT_TRUE(settings.Save());
        m_frame = StartMainWindow();
        ASSERT_NE(m_frame, nullptr);
    }

    // Saving "en" and switching to it leave the next test's start-up in English, whatever language
    // this test chose.
    void TearDown() override
    {
        TestApp().ExitInstance();
        CAppSettings settings;
        settings.m_language = "en";
        settings.Save();
        TestApp().SetLanguage("en");
    }

    // Only the four page buttons are looked at; the tests compare the result with a set of one
    // command, so any second checked button fails.
    std::set<int> CheckedButtons() const
    {
        std::set<int> checked;
        for (int command : {ID_SHOW_PRESELECTION, ID_SHOW_DATA, ID_SHOW_METERS, ID_SHOW_SETTINGS})
            if (m_frame->ToolBar()->Action(command)->isChecked())
                checked.insert(command);
        return checked;
    }

    // Clicking the toolbar's widget goes through the same path as a user's click, not a direct
    // call of the command.
    void ClickButton(int command)
    {
        QWidget* button = m_frame->ToolBar()->widgetForAction(m_frame->ToolBar()->Action(command));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
    CMainFrame* m_frame = nullptr;
};

// The program's own texts of a new project: its title, the question before
// unsaved changes are dropped and the file dialogs' filter.
TEST_F(MainWindowTextsTest, UntitledProjectSpeaksTheProgramsLanguage)
{
    const struct {
        const char* language;
        const char* title;
        const char* question;
        const char* filter;
    } cases[] = {
        {"en", "Untitled", "Save changes to Untitled?", "Zentrobalt Files (*.zbt)"},
        {"de", "Unbenannt", "Änderungen an Unbenannt speichern?", "Zentrobalt Dateien (*.zbt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Start(c.language);
        // The title begins with the untitled name, then Qt's [*] placeholder for the modified
        // mark, then " - ".
        EXPECT_TRUE(m_frame->windowTitle().startsWith(QString::fromUtf8(c.title) + "[*] - "))
            << m_frame->windowTitle().toStdString();
        // Only a modified document makes SaveModified ask, so the flag is set first; exactly one
        // box, holding the question, is expected.
        m_frame->Document()->SetModifiedFlag(true);
        m_boxes.boxes.clear();
        EXPECT_FALSE(m_frame->Document()->SaveModified());  // the box answers neither yes nor no
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, c.question);
        // The flag is cleared so that opening below does not ask to save again before its file
        // dialog is reached.
        m_frame->Document()->SetModifiedFlag(false);
        FilterRecordingDialogs dialogs;
        // The recording dialogs stay in use only until the end of this case.
        const zb::DocumentDialogServiceOverride dialogsInUse(dialogs);
        m_frame->OnCommand(ID_FILE_OPEN);
        m_frame->OnCommand(ID_FILE_SAVE_AS);
        EXPECT_EQ(dialogs.filters, (std::vector<std::string>{c.filter, c.filter}));
        // Each case ends its own instance and goes back to English, so the next case's Start
        // begins from a fresh window.
        TestApp().ExitInstance();
        TestApp().SetLanguage("en");
    }
}

TEST_F(MainWindowTextsTest, ExactlyOnePageButtonIsDownTheCurrentPages)
{
    Start("en");
    CZentrobaltView* view = m_frame->View();
    const struct {
        int click;
        int shown;  // the button of the page shown afterwards
    } steps[] = {
        {ID_SHOW_SETTINGS, ID_SHOW_SETTINGS},
        {ID_SHOW_SETTINGS, ID_SHOW_SETTINGS},  // a second click keeps it down
        {ID_SHOW_DATA, ID_SHOW_SETTINGS},  // refused: no meter type chosen yet
        {ID_SHOW_PRESELECTION, ID_SHOW_PRESELECTION},
        {ID_SHOW_METERS, ID_SHOW_PRESELECTION},  // refused as well
        {ID_SHOW_SETTINGS, ID_SHOW_SETTINGS},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        ClickButton(step.click);
        // Both the page the view shows and the single checked button must match the step: for a
        // refused click both stay on the page shown before.
        EXPECT_EQ(view->CommandOfPage(view->GetCurrentPage()), step.shown);
        EXPECT_EQ(CheckedButtons(), std::set<int>{step.shown});
    }
}

TEST_F(MainWindowTextsTest, GermanShowsTheTablesAndQtsOwnGermanAndLabelsFit)
{
    Start("de");
    QMessageBox question(QMessageBox::Question, QStringLiteral("Zentrobalt"), ReplaceFileQuestion("a.zbt"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes and No come from Qt's own German translation, not from the program's tables.
    EXPECT_EQ(question.button(QMessageBox::Yes)->text().toStdString(), "&Ja");
    EXPECT_EQ(question.button(QMessageBox::No)->text().toStdString(), "&Nein");
    if (const char* keep = std::getenv("ZB_KEEP_GERMAN_BOX"))
        question.grab().save(QString::fromUtf8(keep));
    EXPECT_NE(ReplaceFileQuestion(QStringLiteral("a.zbt")).toStdString().find("a.zbt"), std::string::npos);
    // The German question still holds the file name but none of the English wording.
    EXPECT_EQ(ReplaceFileQuestion(QStringLiteral("a.zbt")).toStdString().find("already exists"), std::string::npos);
    EXPECT_EQ(m_frame->MenuAction(ID_FILE_PRINT_DIALOG)->text().toStdString(), "&Drucken");
    EXPECT_EQ(m_frame->ToolBar()->Action(ID_SHOW_SETTINGS)->text().toStdString(), "Einstellungen");

    for (QAction* action : m_frame->ToolBar()->actions()) {
        auto* button = qobject_cast<QToolButton*>(m_frame->ToolBar()->widgetForAction(action));
        if (!button || action->isSeparator())
            continue;
        SCOPED_TRACE(action->text().toStdString());
        // Each label, measured in the button's font, must leave at least 4 pixels spare within its
        // button; for example a label 56 pixels wide needs a button of 60.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width());
        EXPECT_GE(button->width(), 60);
    }
    // The screenshot is always saved to the scratch folder; an environment variable only adds a
    // second copy.
    const QString shot = QString::fromStdString((zb::test::ScratchDir() / "german.png").string());
    m_frame->grab().save(shot);
    if (const char* keep = std::getenv("ZB_KEEP_GERMAN_SCREENSHOT"))
        m_frame->grab().save(QString::fromUtf8(keep));
}

}  // namespace
