// The number field as a widget: typed keys, paste, drop, input-method text
// and the focus-out signal, under English and German.
#include "WidgetTestSupport.h"

#include "framework/ApplicationTexts.h"
#include "physical/controls/CNumericEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zb::test::LanguageScope;

// Makes the protected dropEvent callable, so a drop can be handed straight to the edit without a
// drag in progress.
struct DroppableEdit : CNumericEdit {
    DroppableEdit() : CNumericEdit(ApplicationTexts()) { }
    void Drop(QDropEvent* event) { dropEvent(event); }
};

TEST(NumericEditTest, TypedKeysUseTheLanguageSeparator)
{
    // Each row types its keys under one language and expects the filtered text: the other
    // language's separator is taken as this one's ("12,5" in English gives "12.5"), a second
    // separator is dropped ("1.5." gives "1.5"), a sign counts only in front ("-3,2-" gives
    // "-3,2", "5-" gives "5"), and letters and spaces vanish ("a1 b2" gives "12").
    const struct {
        const char* language;
        const char* keys;
        const char* expected;
    } cases[] = {
        {"en", "12,5", "12.5"}, {"de", "12.5", "12,5"},     {"en", "1.5.", "1.5"}, {"de", "-3,2-", "-3,2"},
        {"en", "a1 b2", "12"},  {"de", "+1,013", "+1,013"}, {"en", "5-", "5"},
    };
    for (const auto& c : cases) {
        // The edit is created inside the language scope, so it is both made and typed into under
        // that language.
        const LanguageScope language(c.language);
        CNumericEdit edit(ApplicationTexts());
        QTest::keyClicks(&edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(c.expected, edit.text().toStdString()) << c.language << " " << c.keys;
    }
}

TEST(NumericEditTest, EditingKeysStillWork)
{
    CNumericEdit edit(ApplicationTexts());
    // With the length capped at 4, the fifth typed digit is refused, so "12345" leaves "1234".
    edit.SetMaxLength(4);
    QTest::keyClicks(&edit, "12345");
    EXPECT_EQ("1234", edit.text().toStdString());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ("123", edit.text().toStdString());
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ("23", edit.text().toStdString());
    // Ctrl+A selects everything, so the typed "-7" replaces "23" and its minus lands at the front,
    // where a sign is allowed.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, "-7");
    EXPECT_EQ("-7", edit.text().toStdString());
}

TEST(NumericEditTest, PastedDroppedAndComposedTextIsTakenOnlyWhenWhollyANumber)
{
    const LanguageScope language("de");
    DroppableEdit edit;
    edit.setText("5");
    edit.setCursorPosition(1);

    // Under German "1.000,5" is not taken as a number, so the paste is refused and "5" stays;
    // "1,25" is then inserted at the cursor after the 5.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.000,5"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ("5", edit.text().toStdString());
    QGuiApplication::clipboard()->setText(QStringLiteral("1,25"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ("51,25", edit.text().toStdString());

    edit.selectAll();
    // Replacing the whole selection with "1e30" is refused as well, so an exponent form does not
    // get in.
    edit.InsertWhole(QStringLiteral("1e30"));
    EXPECT_EQ("51,25", edit.text().toStdString());

    // The context menu's paste goes the same way.
    edit.clear();
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    ASSERT_NE(nullptr, CNumericEdit::PasteAction(*menu));

    QMimeData dropped;
    edit.setText("1");
    // Of the two drops, "7.7e3" is refused and "7,7" is taken; it lands in front of the existing
    // "1", giving "7,71".
    for (const char* text : {"7.7e3", "7,7"}) {
        dropped.setText(QString::fromLatin1(text));
        QDropEvent drop(QPointF(1, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        // Without a drag in progress the application routes no drop; hand it over directly.
        edit.Drop(&drop);
    }
    EXPECT_EQ("7,71", edit.text().toStdString());

    edit.setText("2");
    edit.setCursorPosition(1);
    // Committed input-method text follows the same rule: "0.5" is refused under German, while "05"
    // is inserted after the "2".
    for (const char* text : {"0.5", "05"}) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromLatin1(text));
        QApplication::sendEvent(&edit, &commit);
    }
    EXPECT_EQ("205", edit.text().toStdString());
}

TEST(NumericEditTest, ContextMenuPasteIsFiltered)
{
    CNumericEdit edit(ApplicationTexts());
    edit.show();
    // Posted with zero delay, the lambda runs inside the menu's own event loop once the menu is
    // shown, so the paste is triggered and the menu closed from within it.
    QGuiApplication::clipboard()->setText(QStringLiteral("9.5"));
    // The menu runs its own loop: trigger its paste as soon as it shows.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, menu);
        CNumericEdit::PasteAction(*menu)->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    EXPECT_EQ("9.5", edit.text().toStdString());
}

TEST(NumericEditTest, ProgramTextIsTakenAsItIsAndFocusLossIsSignalled)
{
    CNumericEdit edit(ApplicationTexts());
    // Text set by the program is not filtered, so "INF" is kept as it stands.
    edit.setText("INF");
    EXPECT_EQ("INF", edit.text().toStdString());

    QSignalSpy lost(&edit, &CNumericEdit::focusLost);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    // A focus loss by Tab emits focusLost and one caused by a popup does not, so exactly one
    // signal is counted.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&edit, &popup);
    EXPECT_EQ(1, lost.count());
}

}  // namespace
