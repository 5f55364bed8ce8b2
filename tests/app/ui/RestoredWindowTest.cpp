// The main window under a real window manager: shown maximised at start and
// restored by the user, it keeps every field usable and stays on the screen.
#include "MainWindowTestSupport.h"

#include "app/ui/CMainFrame.h"
#include "app/ui/CPageData.h"
#include "app/ui/CPagePreselection.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/DataPageControlIds.h"
#include "support/QtTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

// Handles events until the condition holds or a generous deadline has
// passed; whether it holds.
bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(std::chrono::seconds(20));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void SaveScreen(const CMainFrame& frame, const char* name)
{
    const QImage screen = frame.screen()->grabWindow(0).toImage();
    zb::test::SaveScreenshot(screen.copy(frame.frameGeometry().adjusted(-10, -10, 10, 10)), name);
}

TEST(RestoredWindowTest, RestoredAndAtItsSmallestTheWindowKeepsTheFieldsUsable)
{
    if (!qEnvironmentVariableIsSet("ZB_WINDOW_MANAGER"))
        GTEST_SKIP() << "needs an X server with a window manager";
    CMainFrame* frame = StartMainWindow();
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->View()->PreselectionPage()->Button(0), Qt::LeftButton);
    const QWidget* flow = frame->View()->DataPage()->Control(datapage::IDC_FLOW_MAX);
    const QRect available = frame->screen()->availableGeometry();
    ASSERT_TRUE(WaitFor([&] { return frame->isMaximized() && frame->frameGeometry() == available; }));
    SaveScreen(*frame, "mainwindow-maximised-openbox");

    frame->showNormal();
    // The manager moves and sizes the window in steps; restored, it lies on
    // the screen clear of the bottom edge.
    const bool restoredOnScreen = WaitFor([&] {
        const QRect restored = frame->frameGeometry();
        return !frame->isMaximized() && available.contains(restored) && restored.bottom() < available.bottom();
    });
    SaveScreen(*frame, "mainwindow-restored-openbox");
    const QRect restored = frame->frameGeometry();
    EXPECT_TRUE(restoredOnScreen) << restored.x() << "," << restored.y() << " " << restored.width() << "x"
                                  << restored.height();
    EXPECT_GE(flow->width(), flow->sizeHint().width());

    const QSize smallest = frame->minimumSize().expandedTo(frame->minimumSizeHint());
    frame->resize(smallest);
    ASSERT_TRUE(WaitFor([&] { return frame->size() == smallest; }));
    SaveScreen(*frame, "mainwindow-smallest-openbox");
    EXPECT_GE(flow->width(), flow->sizeHint().width());
    TestApp().ExitInstance();
}

}  // namespace
