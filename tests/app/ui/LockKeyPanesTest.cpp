// The lock-key panes of the main window's status bar, read from the X
// server's keyboard state when the program runs on X11.
#include "MainWindowTestSupport.h"

#include "app/ui/CMainFrame.h"
#include "core/server/CoreRegistration.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace {

class LockKeyPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = StartMainWindow();
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override { TestApp().ExitInstance(); }

    QStringList PaneTexts() const
    {
        QStringList texts;
        for (const char* name : {"capsLockPane", "numLockPane", "scrollLockPane"}) {
            const auto* pane = m_frame->statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
            texts << (pane && pane->isVisible() ? pane->text() : QStringLiteral("<missing>"));
        }
        return texts;
    }

    // Waits for the panes to show the texts.
    bool PanesShow(const QStringList& expected) const
    {
        return QTest::qWaitFor([&] { return PaneTexts() == expected; }, zb::test::kStateDeadlineMs);
    }

    CMainFrame* m_frame = nullptr;
};

// Sets the locks in the X server's own keyboard state: Caps Lock and Num
// Lock by their modifiers, Scroll Lock (bound to no modifier in the default
// keymap) by its indicator.
void SetLocks(Display* display, bool on)
{
    const unsigned mask = LockMask | XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    XkbSetNamedIndicator(display, XInternAtom(display, "Scroll Lock", False), True, on ? True : False, False, nullptr);
    XSync(display, False);
}

TEST_F(LockKeyPanesTest, PanesFollowTheXServersLockKeys)
{
    m_frame->show();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // No keyboard state here: the panes are there and empty.
        EXPECT_EQ((QStringList{"", "", ""}), PaneTexts());
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    SetLocks(display, true);
    EXPECT_TRUE(PanesShow({"UF", "NUM", "RF"})) << PaneTexts().join('|').toStdString();
    if (const char* folder = std::getenv("ZB_SCREENSHOT_DIR"))
        m_frame->grab().save(QString::fromUtf8(folder) + "/lock-key-panes.png");
    SetLocks(display, false);
    EXPECT_TRUE(PanesShow({"", "", ""})) << PaneTexts().join('|').toStdString();
    XCloseDisplay(display);
}

}  // namespace
