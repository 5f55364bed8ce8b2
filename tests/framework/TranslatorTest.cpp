/*
 * Loads an inline XML table into a CTranslator and checks string lookups by number and by name,
 * fallback between languages, escape handling, failed loads and merges, file encodings, and how
 * dialog and menu entries are applied to Qt widgets. The widget tests tag controls, dialogs and
 * menu actions with numbers through the zb id helpers, then compare texts after translation. Every
 * fixture test starts from the same freshly loaded table, with English as both the current and the
 * fallback language.
 */
#include "framework/CTranslator.h"

#include "framework/ControlIds.h"
#include "framework/FrameworkTestApplication.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A table with the cases the lookups must handle.
constexpr const char* kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<translator>
  <dialog id="7">
    <caption><en>Dialog</en><de>Dialogfenster</de></caption>
    <control id="10"><en>Save</en><de>Speichern</de></control>
    <control id="11"><en></en></control>
    <control id="12"><en>Nested</en><de>Verschachtelt</de></control>
  </dialog>
  <dialog id="8"><control id="10"><en>Other form</en></control></dialog>
  <dialog id="9"><control id="1"><en>x</en></control></dialog>
  <stringtable defaultlanguage="en">
    <string id="1"><en>Save</en><de>   </de></string>
    <string id="2"><de>Nur deutsch</de></string>
    <string id="3"><en>A</en></string>
    <string id="3"><en>B</en></string>
    <string id="4"><en>two\nlines</en></string>
    <string id="5"><en>back\\nslash</en></string>
    <string id="6"><en>tab\there \'q\' \"d\" \? &amp; &lt;</en></string>
    <string id="7"><en>  many
        blanks   here </en><de>viele</de></string>
    <string id="8" strid="Open\nfile"><de>Datei öffnen</de></string>
    <string id="9x"><en>nine</en></string>
    <string><en>no number</en></string>
  </stringtable>
  <menu id="5">
    <caption><en>ignored</en></caption>
    <submenu id="0">
      <caption><en>&amp;File</en><de>&amp;Datei</de></caption>
      <item id="100"><en>&amp;New\tCtrl+N</en><de>&amp;Neu\tCtrl+N</de></item>
      <submenu id="2">
        <caption><en>More</en><de>Mehr</de></caption>
        <item id="101"><en>Deep</en><de>Tief</de></item>
      </submenu>
    </submenu>
  </menu>
</translator>
)";

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)zb::test::App();
        // LoadFromMemory returns 1 on success; false replaces the table, while true merges into
        // it, as the merge test shows.
        ASSERT_EQ(1, translator.LoadFromMemory(kTable, false));
        translator.SetFallbackLanguage("en");
        translator.SetLanguage("en");
    }

    CTranslator translator;
};

TEST_F(TranslatorTest, LooksUpStringsWithFallbackAndEscapes)
{
    // Each case sets the fallback language before its lookup; the current language stays English
    // from SetUp.
    struct Case {
        int number;
        const char* language;
        const char* fallback;
        std::string expected;
    };
    const Case cases[] = {
        {1, "de", "en", "Save"},  // white-space-only German adds nothing
        {1, "", "en", "Save"},  // empty language: the current one
        {2, "fr", "en", "Nur deutsch"},  // neither language: the first text
        {3, "en", "en", "B"},  // a repeated number keeps the later text
        {4, "en", "en", "two\nlines"},  // \n becomes a line break
        {5, "en", "en", "back\\\nslash"},  // \\n: \n replaced first, then \\ by one
        {6, "en", "en", "tab\there 'q' \"d\" ? & <"},
        {7, "en", "en", "many blanks here"},  // white space condensed
        {7, "de", "xx", "viele"},
        {9, "en", "en", "nine"},  // numbers read like atoi
        {0, "en", "en", "no number"},  // no id: number 0
        {131, "de", "en", ""},  // missing number: empty text
    };
    for (const Case& c : cases) {
        translator.SetFallbackLanguage(c.fallback);
        // The streamed number and language identify a failing case in the output.
        EXPECT_EQ(c.expected, translator.GetString(c.number, c.language)) << c.number << " " << c.language;
    }
}

TEST_F(TranslatorTest, LooksUpStringsByName)
{
    // The name's escapes are replaced when it is read, and the default
    // language gets the name itself as its text.
    EXPECT_EQ("Datei öffnen", translator.GetStringByName("Open\nfile", "de"));
    EXPECT_EQ("Open\nfile", translator.GetStringByName("Open\nfile", "en"));
    // An unknown name comes back unchanged, with its escape left unreplaced.
    EXPECT_EQ("Unknown\\n", translator.GetStringByName("Unknown\\n", "de"));
}

TEST_F(TranslatorTest, FailedLoadsKeepOrClearTheTable)
{
    translator.SetLanguage("de");
    // A missing resource and malformed XML both return 0 and leave the table and both languages as
    // they were.
    EXPECT_EQ(0, translator.LoadFromResource(987654, false));  // no such resource
    EXPECT_EQ(0, translator.LoadFromMemory("<translator><oops></translator>", false));
    // Language xx has no text for number 1, so the fallback en gives Save.
    EXPECT_EQ("Save", translator.GetString(1, "xx"));
    EXPECT_EQ("de", translator.GetLanguage());
    EXPECT_EQ("en", translator.GetFallbackLanguage());
    EXPECT_EQ("B", translator.GetString(3));

    EXPECT_EQ(0, translator.LoadFromMemory("<other/>", false));  // well formed, not a table
    // A well-formed document that is not a table clears the strings and both language settings.
    EXPECT_EQ("", translator.GetString(3));
    EXPECT_EQ("", translator.GetLanguage());
    EXPECT_EQ("", translator.GetFallbackLanguage());
}

TEST_F(TranslatorTest, MergeAddsAndReplacesTexts)
{
    // Merging replaces only the languages given for an existing number: number 3 gains German C
    // but keeps English B, number 50 is added, and untouched numbers stay.
    EXPECT_EQ(1,
              translator.LoadFromMemory("<translator><stringtable><string id='3'><de>C</de></string>"
                                        "<string id='50'><en>new</en></string></stringtable></translator>",
                                        true));
    EXPECT_EQ("C", translator.GetString(3, "de"));
    EXPECT_EQ("B", translator.GetString(3, "en"));
    // With no language given, the current language en is used.
    EXPECT_EQ("new", translator.GetString(50));
    EXPECT_EQ("two\nlines", translator.GetString(4));
}

TEST_F(TranslatorTest, LoadsFilesInUtf8AndWindows1252)
{
    // Both files are written in binary mode so their bytes reach disk unchanged.
    const auto folder = zb::test::MakeTempDir("translator");
    const std::string utf8 = (folder / "utf8.xml").string();
    const std::string legacy = (folder / "legacy.xml").string();
    std::ofstream(utf8, std::ios::binary)
        << "\xEF\xBB\xBF<translator><stringtable><string id='1'><de>Gr\xC3\xB6\xC3\x9F"
           "e</de></string></stringtable></translator>";
    std::ofstream(legacy, std::ios::binary) << "<translator><stringtable><string id='1'><de>Gr\xF6\xDF"
                                               "e 20\xB0"
                                               "C</de></string></stringtable></translator>";
    // Both encodings load into the same UTF-8 texts, and each load replaces the previous table.
    EXPECT_EQ(1, translator.LoadFromFile(utf8, false));
    EXPECT_EQ("Größe", translator.GetString(1, "de"));
    EXPECT_EQ(1, translator.LoadFromFile(legacy, false));
    EXPECT_EQ("Größe 20°C", translator.GetString(1, "de"));
    // A missing file returns 0 and keeps the last table loaded.
    EXPECT_EQ(0, translator.LoadFromFile((folder / "missing.xml").string(), false));
    EXPECT_EQ("Größe 20°C", translator.GetString(1, "de"));
}

TEST_F(TranslatorTest, AppliesTextsToEveryControlOfAFormByNumber)
{
    // The form holds a group with a grandchild button, a label with an empty entry, an unnumbered
    // label, a label with an unknown number, and a child widget with its own dialog number whose
    // label reuses number 10.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* group = new QGroupBox(QStringLiteral("group"));
    auto* inGroup = new QPushButton(QStringLiteral("old"));  // a grandchild of the form
    (new QVBoxLayout(group))->addWidget(inGroup);
    auto* empty = new QLabel(QStringLiteral("keeps?"));
    auto* unnumbered = new QLabel(QStringLiteral("unnumbered"));
    auto* unknown = new QLabel(QStringLiteral("unknown"));
    auto* nestedForm = new QWidget;
    auto* inNestedForm = new QLabel(QStringLiteral("nested form"), nestedForm);
    layout->addWidget(group);
    layout->addWidget(empty);
    layout->addWidget(unnumbered);
    layout->addWidget(unknown);
    layout->addWidget(nestedForm);
    zb::SetControlId(group, 12);
    zb::SetControlId(inGroup, 10);
    zb::SetControlId(empty, 11);
    zb::SetControlId(unknown, 99);
    zb::SetDialogId(nestedForm, 8);
    zb::SetControlId(inNestedForm, 10);

    translator.SetLanguage("de");
    // Controls are found at any depth below the form, but not inside a child that carries its own
    // dialog number.
    translator.TranslateDialog(7, &form);
    EXPECT_EQ("Dialogfenster", form.windowTitle());
    EXPECT_EQ("Verschachtelt", group->title());
    EXPECT_EQ("Speichern", inGroup->text());
    EXPECT_EQ("", empty->text());  // an entry without texts empties the control
    EXPECT_EQ("unnumbered", unnumbered->text());
    EXPECT_EQ("unknown", unknown->text());
    EXPECT_EQ("nested form", inNestedForm->text());  // its own dialog translates it

    // Dialog 8's control 10 has no German text, so the English fallback Other form is used.
    translator.TranslateDialog(8, nestedForm);
    EXPECT_EQ("Other form", inNestedForm->text());

    translator.TranslateDialog(9, &form);  // an entry without caption empties the title
    EXPECT_EQ("", form.windowTitle());
    translator.TranslateDialog(1234, &form);  // no entry: nothing changes
    EXPECT_EQ("Speichern", inGroup->text());

    translator.SetLanguage("en");
    // TranslateControl sets one widget from the given dialog's entry, here back to English.
    translator.TranslateControl(7, inGroup);
    EXPECT_EQ("Save", inGroup->text());
}

TEST_F(TranslatorTest, AppliesMenuTextsByPositionAndCommand)
{
    // File gets New, an unlisted item, a separator and a submenu at position 3, while the table
    // lists its submenu at position 2.
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("file"));
    QAction* newItem = file->addAction(QStringLiteral("new"));
    QAction* unlisted = file->addAction(QStringLiteral("unlisted"));
    file->addSeparator();
    QMenu* more = file->addMenu(QStringLiteral("more"));  // position 3, the table says 2
    QAction* deep = more->addAction(QStringLiteral("deep"));
    zb::SetCommandId(newItem, 100);
    zb::SetCommandId(unlisted, 555);
    zb::SetCommandId(deep, 101);

    translator.SetLanguage("de");
    // The bar's first menu matches submenu 0; items inside it are matched by command number, and
    // each item keeps its command number after getting the new text.
    translator.TranslateMenu(5, &bar);
    EXPECT_EQ("&Datei", file->title());
    EXPECT_EQ("&Neu\tCtrl+N", newItem->text());
    EXPECT_EQ(100, zb::CommandId(newItem));
    EXPECT_EQ("unlisted", unlisted->text());
    EXPECT_EQ("more", more->title());  // submenus match by position, not by text
    // Item 101 is listed only under submenu 2, so the item inside the unmatched submenu keeps its
    // text even though its number is in the table.
    EXPECT_EQ("deep", deep->text());

    // The second submenu is moved in front of the separator, so File's actions become New,
    // unlisted, this submenu, separator, more, with this one at position 2.
    QMenu* second = file->addMenu(QStringLiteral("x"));
    file->removeAction(second->menuAction());
    file->insertMenu(file->actions().at(2), second);  // now at position 2
    QAction* secondDeep = second->addAction(QStringLiteral("deep"));
    zb::SetCommandId(secondDeep, 101);
    // With the position now matching, the submenu caption and its item 101 get German texts.
    translator.TranslateMenu(5, &bar);
    EXPECT_EQ("Mehr", second->title());
    EXPECT_EQ("Tief", secondDeep->text());
}

TEST(TranslatorUnescape, ReplacesInItsOrder)
{
    EXPECT_EQ("a\nb\tc\rd\be\ff\vg'h\"i?j\\k",
              CTranslator::UnescapeText("a\\nb\\tc\\rd\\be\\ff\\vg\\'h\\\"i\\?j\\\\k"));
    // As with string 5 of the table, \n is replaced before \\, so backslash, backslash, n yields a
    // backslash followed by a line break.
    EXPECT_EQ("\\\n", CTranslator::UnescapeText("\\\\n"));
}

}  // namespace
