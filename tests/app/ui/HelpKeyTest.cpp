// F1 in the main window opens what the Help button opens: the About box.
#include "MainWindowTestSupport.h"

#include "app/ui/CAboutDlg.h"
#include "app/ui/CMainFrame.h"
#include "core/server/CoreRegistration.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(HelpKeyTest, F1OpensTheAboutBox)
{
    CMainFrame* frame = StartMainWindow();
    ASSERT_NE(frame, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, zb::test::kStateDeadlineMs));

    bool aboutShown = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        aboutShown = qobject_cast<CAboutDlg*>(modal) != nullptr;
        if (modal)
            modal->close();
    });
    QTest::keyClick(frame, Qt::Key_F1);
    QCoreApplication::processEvents();  // the check runs here when no box opened
    EXPECT_TRUE(aboutShown);
    TestApp().ExitInstance();
}

}  // namespace
