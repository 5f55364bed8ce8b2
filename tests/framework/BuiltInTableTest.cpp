// The built-in table holds every dialog, control, menu entry and string of
// the program's vocabulary with its texts in English and German.
#include "framework/BuiltInTableTexts.h"
#include "framework/CTranslator.h"
#include "framework/ControlIds.h"
#include "framework/FrameworkTestApplication.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int kTableResource = 145;
constexpr int kMainMenu = 128;

// The table writes line breaks and tabs as \n and \t, and its reading
// condenses runs of blanks into one.
std::string Shown(const char* stored)
{
    std::string text = stored ? stored : "";
    // The search resumes one past the escape, which after a replacement is the character after the
    // new line break or tab; a backslash before any other letter stays as it is.
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    // Each pass finds the first double blank and drops one of its two, so a run shrinks by one per
    // pass: "a   b" becomes "a  b", then "a b".
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
        if (at + 1 < text.size() && (text[at + 1] == 'n' || text[at + 1] == 't'))
            text.replace(at, 2, text[at + 1] == 'n' ? "\n" : "\t");
    }
    return text;
}

std::string German(const zb::test::ExpectedText& row)
{
    // Rows without a German text are expected to show their English text in German as well.
    return Shown(row.german ? row.german : row.english);
}

class BuiltInTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)zb::test::App();
        // The table is loaded fresh into each test's own translator; English as the fallback is
        // what lets a language the table lacks, such as French below, yield the English texts.
        ASSERT_EQ(1, translator.LoadFromResource(kTableResource, false));
        translator.SetFallbackLanguage("en");
    }

    CTranslator translator;
};

TEST_F(BuiltInTableTest, HoldsEveryStringInBothLanguages)
{
    // A number given twice keeps the texts of its last row.
    std::map<int, const zb::test::ExpectedText*> last;
    // For example, two rows with number 5 leave the second row's pointer in the map, so only its
    // texts are checked.
    for (const auto& row : zb::test::kExpectedStrings)
        last[row.id] = &row;
    for (const auto& [id, row] : last) {
        EXPECT_EQ(Shown(row->english), translator.GetString(id, "en")) << id;
        EXPECT_EQ(German(*row), translator.GetString(id, "de")) << id;
        EXPECT_EQ(Shown(row->english), translator.GetString(id, "fr")) << id;
    }
    EXPECT_EQ("", translator.GetString(131, "en"));
    EXPECT_EQ("MA", translator.GetString(218931200, "de"));
    EXPECT_EQ("The report template could not be opened.\nPrinting ist not possible.", translator.GetString(19, "en"));
}

TEST_F(BuiltInTableTest, TranslatesEveryDialogAndControl)
{
    std::map<int, std::unique_ptr<QWidget>> forms;
    std::map<std::pair<int, int>, QLabel*> controls;
    for (const auto& row : zb::test::kExpectedDialogTexts) {
        // One widget per dialog number; a row with control number 0 stands for the dialog itself
        // and is checked against its window title, the others get a label that the form owns and
        // deletes.
        auto& form = forms[row.dialog];
        if (!form)
            form = std::make_unique<QWidget>();
        if (row.id == 0)
            continue;
        auto* label = new QLabel(QStringLiteral("untranslated"), form.get());
        zb::SetControlId(label, row.id);
        controls[{row.dialog, row.id}] = label;
    }
    // English first, then German on the same widgets, so each translation has to overwrite the
    // texts the previous one set.
    for (const char* language : {"en", "de"}) {
        translator.SetLanguage(language);
        for (const auto& [dialog, form] : forms)
            translator.TranslateDialog(dialog, form.get());
        for (const auto& row : zb::test::kExpectedDialogTexts) {
            const std::string expected = std::string(language) == "en" ? Shown(row.english) : German(row);
            const QWidget* target = row.id == 0 ? forms[row.dialog].get() : controls[{row.dialog, row.id}];
            const QString shown = row.id == 0 ? target->windowTitle() : static_cast<const QLabel*>(target)->text();
            EXPECT_EQ(expected, shown.toStdString()) << language << " dialog " << row.dialog << " control " << row.id;
        }
    }
}

TEST_F(BuiltInTableTest, TranslatesTheMainMenu)
{
    QMenuBar bar;
    std::map<int, QMenu*> submenus;
    std::map<int, QAction*> items;
    QMenu* current = nullptr;
    // A row with dialog 1 opens a new submenu and every later row adds an item to it, so the
    // table's first menu row must be a submenu or current is still null.
    for (const auto& row : zb::test::kExpectedMenuTexts) {
        if (row.dialog == 1) {
            current = bar.addMenu(QStringLiteral("submenu"));
            submenus[row.id] = current;
            current->addSeparator();  // separators keep their place and text
        } else {
            QAction* item = current->addAction(QStringLiteral("item"));
            zb::SetCommandId(item, row.id);
            items[row.id] = item;
        }
    }
    // An entry whose command number the table does not list must keep its own text in both
    // languages.
    QAction* recentFile = submenus[0]->addAction(QStringLiteral("Recent file"));
    zb::SetCommandId(recentFile, 57616);
    for (const char* language : {"en", "de"}) {
        translator.SetLanguage(language);
        translator.TranslateMenu(kMainMenu, &bar);
        for (const auto& row : zb::test::kExpectedMenuTexts) {
            const std::string expected = std::string(language) == "en" ? Shown(row.english) : German(row);
            const QString shown = row.dialog == 1 ? submenus[row.id]->title() : items[row.id]->text();
            EXPECT_EQ(expected, shown.toStdString()) << language << " " << row.id;
        }
        EXPECT_EQ("Recent file", recentFile->text());
    }
}

}  // namespace
