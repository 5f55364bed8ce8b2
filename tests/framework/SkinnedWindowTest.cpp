#include "framework/CSkinnedWindow.h"

#include "framework/CSkinManager.h"
#include "framework/CWinAppEx.h"
#include "framework/FrameworkTestApplication.h"
#include "framework/SkinFixture.h"
#include "framework/TestBitmaps.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace zb::test;

constexpr int kT = 20;
constexpr int kB = 4;
constexpr int kL = 4;
constexpr int kR = 4;

// Set by the test entry that runs these tests on an X server with a window
// manager, which then moves top-level windows itself.
bool UnderWindowManager()
{
    return qEnvironmentVariableIsSet("ZB_WINDOW_MANAGER");
}

// Handles events until the condition holds; what a window manager does to a
// window arrives as events of the window system.
template <class Condition> void WaitUntil(Condition condition)
{
    while (!condition())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The pointer of the X server itself, moved and clicked through XTEST: the
// server hands its events to whichever client holds the pointer, as with a
// user's hand.
class ServerPointer {
public:
    ServerPointer() : m_display(XOpenDisplay(nullptr)) { }
    ~ServerPointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ServerPointer(const ServerPointer&) = delete;
    ServerPointer& operator=(const ServerPointer&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    void MoveTo(QPoint global)
    {
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        XSync(m_display, False);
    }
    void Press(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
        XSync(m_display, False);
    }
    void Click()
    {
        Press(true);
        Press(false);
    }
    // Where the server shows a window's top-left corner on the screen.
    QPoint WindowPosition(const QWidget& window)
    {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(m_display, static_cast<::Window>(window.winId()), DefaultRootWindow(m_display), 0, 0, &x,
                              &y, &child);
        return {x, y};
    }

private:
    Display* m_display;
};

// A window manager carries out a maximise or restore after the request: done
// when the window's state and its place on the screen agree.
void WaitUntilMaximized(QWidget& window, bool maximized)
{
    WaitUntil([&window, maximized] {
        const bool filling = window.geometry() == window.screen()->availableGeometry();
        return window.isMaximized() == maximized && filling == maximized;
    });
}

// Until the manager has mapped the window and given it the focus, it may
// not yet act on requests for it.
void WaitUntilManaged(QWidget& window)
{
    WaitUntil([&window] { return window.windowHandle()->isExposed() && window.isActiveWindow(); });
}

// The main window that wears the skin: a menu bar and a client area.
void BuildMainWindow(QMainWindow& window)
{
    window.setWindowTitle(QStringLiteral("Skinned"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("client area")));
    window.resize(200, 120);
}

class SkinnedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CWinAppEx& app = App();
        ASSERT_EQ(1,
                  CSkinManager::GetInstance()->LoadSkinFromMemory("test", SkinXml(), MakeBitmapFile24(SkinPicture())));
        BuildMainWindow(window);
        if (UnderWindowManager()) {
            // Attaching a shown window shows it anew, and a manager's answers
            // to that would arrive in the middle of a test: there the window
            // is attached first and shown once, in its frame.
            QMainWindow plain;
            BuildMainWindow(plain);
            plain.show();
            clientSize = plain.centralWidget()->size();
            ASSERT_EQ(1, app.AttachWindow(&window, "test", true, true));
            window.show();
            WaitUntilManaged(window);
        } else {
            window.show();
            clientSize = window.centralWidget()->size();
            ASSERT_EQ(1, app.AttachWindow(&window, "test", true, true));
        }
        skinned = CSkinManager::GetInstance()->FindWindow(&window);
        ASSERT_NE(nullptr, skinned);
    }

    void TearDown() override { CSkinManager::GetInstance()->RemoveAllSkins(); }

    QRgb Pixel(int x, int y) { return window.grab().toImage().pixel(x, y) | 0xFF000000u; }

    // Mouse events straight to the window, as the window system delivers them.
    void Mouse(QEvent::Type type, QPoint at, QPoint global = {}) { MouseTo(window, type, at, global); }

    void MouseTo(QWidget& target, QEvent::Type type, QPoint at, QPoint global = {},
                 Qt::MouseButton which = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : which;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
        QMouseEvent event(type, at, global.isNull() ? target.mapToGlobal(at) : global, button,
                          type == QEvent::MouseMove && !pressed ? Qt::NoButton : held, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            pressed = true;
        if (type == QEvent::MouseButtonRelease)
            pressed = false;
        QApplication::sendEvent(&target, &event);
    }

    // Presses at a point, moves the mouse by an offset and releases it there.
    void Drag(QWidget& target, QPoint at, QPoint by)
    {
        const QPoint global = target.mapToGlobal(at);
        MouseTo(target, QEvent::MouseButtonPress, at, global);
        MouseTo(target, QEvent::MouseMove, at, global + by);
        MouseTo(target, QEvent::MouseButtonRelease, at, global + by);
    }

    void DoubleClick(QWidget& target, QPoint at)
    {
        MouseTo(target, QEvent::MouseButtonPress, at);
        MouseTo(target, QEvent::MouseButtonRelease, at);
        MouseTo(target, QEvent::MouseButtonDblClick, at);
        MouseTo(target, QEvent::MouseButtonRelease, at);
    }

    static QStringList MenuTexts(const QMenu& menu, bool enabledOnly)
    {
        QStringList texts;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator() && (action->isEnabled() || !enabledOnly))
                texts << action->text();
        }
        return texts;
    }

    void Click(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }

    QPoint ButtonCentre(int index) { return skinned->GetButtonRect(index).ToQRect().center(); }

    QMainWindow window;
    QSize clientSize;
    CSkinnedWindow* skinned = nullptr;
    bool pressed = false;
};

TEST_F(SkinnedWindowTest, KeepsTheClientSizeAndPaintsTheFrame)
{
    const int menu = skinned->MenuHeight();
    EXPECT_GT(menu, 0);
    EXPECT_EQ(QSize(200 + kL + kR, 120 + kT + kB), window.size());
    EXPECT_EQ(clientSize, window.centralWidget()->size());
    EXPECT_EQ(QPoint(kL, kT + menu), window.centralWidget()->pos());
    EXPECT_EQ(kT + kB + menu + 1, window.minimumHeight());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);

    const QImage image = window.grab().toImage();
    SaveScreenshot(image, "skinned-window");
    auto at = [&](int x, int y) { return image.pixel(x, y) | 0xFF000000u; };
    EXPECT_EQ(kTopLeftColor, at(1, 1));
    // Top edge, 208 - 8 - 8 = 192 pixels filled from the right by 10-pixel
    // copies; the 2-pixel copy at its start is the piece's right end.
    EXPECT_EQ(kTopRightHalf, at(8, 19));
    EXPECT_EQ(kTopLeftHalf, at(10, 19));
    EXPECT_EQ(kTopRightHalf, at(15, 19));
    EXPECT_EQ(kTopRightColor, at(205, 19));
    EXPECT_EQ(kLeftColor, at(1, 80));
    EXPECT_EQ(kRightColor, at(206, 80));
    EXPECT_EQ(kBottomColor, at(100, 142));
    EXPECT_EQ(kBottomLeftColor, at(1, 142));
    EXPECT_EQ(kBottomRightColor, at(206, 142));
    // Buttons from the right edge.
    EXPECT_EQ(kCloseNormal, at(197, 9));
    EXPECT_EQ(kMaxColor, at(183, 9));
    EXPECT_EQ(kMinColor, at(171, 9));
    EXPECT_EQ(kRollupColor, at(159, 9));
    EXPECT_EQ(kPin1Color, at(147, 9));
    // The client area is the window's own.
    EXPECT_NE(kLeftColor, at(kL + 1, 80));

    const QRegion shape = window.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));  // the magenta corner pixel
    EXPECT_TRUE(shape.contains(QPoint(1, 0)));
    EXPECT_TRUE(shape.contains(QPoint(100, 80)));
    EXPECT_TRUE(shape.contains(QPoint(207, 143)));
}

TEST_F(SkinnedWindowTest, HitTestsItsParts)
{
    const int menu = skinned->MenuHeight();
    struct Case {
        QPoint point;
        int code;
    };
    const Case cases[] = {
        {{1, 1}, hit::TOPLEFT},
        {{205, 1}, hit::TOPRIGHT},
        {{100, 2}, hit::TOP},
        {{100, 10}, hit::CAPTION},
        {{197, 9}, hit::CLOSE},
        {{183, 9}, hit::MAXBUTTON},
        {{171, 9}, hit::MINBUTTON},
        {{159, 9}, hit::ROLLUP},
        {{147, 9}, hit::PIN1},
        {{8, 8}, hit::SYSMENU},
        {{1, 80}, hit::LEFT},
        {{206, 80}, hit::RIGHT},
        {{100, 142}, hit::BOTTOM},
        {{2, 142}, hit::BOTTOMLEFT},
        {{206, 142}, hit::BOTTOMRIGHT},
        {{100, 80}, hit::CLIENT},
        {{100, kT + menu / 2}, hit::MENU},
        {{300, 300}, hit::NOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, skinned->HitTest(c.point)) << c.point.x() << "," << c.point.y();
}

TEST_F(SkinnedWindowTest, ButtonsFollowHoverPressAndActivation)
{
    Mouse(QEvent::MouseMove, ButtonCentre(CLOSE));
    EXPECT_EQ(BUTTON_HOVER, skinned->ButtonState(CLOSE));
    EXPECT_EQ(kCloseHover, Pixel(197, 9));
    Mouse(QEvent::MouseButtonPress, ButtonCentre(CLOSE));
    EXPECT_EQ(BUTTON_PRESSED, skinned->ButtonState(CLOSE));
    EXPECT_EQ(kClosePressed, Pixel(197, 9));
    Mouse(QEvent::MouseMove, {100, 80});
    Mouse(QEvent::MouseButtonRelease, {100, 80});  // released elsewhere: no action
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(BUTTON_NORMAL, skinned->ButtonState(CLOSE));

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_FALSE(skinned->IsActive());
    EXPECT_EQ(kCloseInactive, Pixel(197, 9));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    EXPECT_EQ(kCloseNormal, Pixel(197, 9));

    Click(ButtonCentre(CLOSE));
    EXPECT_TRUE(window.isVisible());  // the close is posted, not sent
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SkinnedWindowTest, RollsUpToItsTopAndBottomPieces)
{
    Click(ButtonCentre(ROLLUP));
    ASSERT_TRUE(skinned->IsRolledUp());
    EXPECT_EQ(kT + kB, window.height());
    EXPECT_EQ(208, window.width());
    EXPECT_FALSE(window.centralWidget()->isVisible());
    EXPECT_EQ(hit::CAPTION, skinned->HitTest({100, 2}));  // cannot be sized vertically
    EXPECT_EQ(hit::LEFT, skinned->HitTest({1, 1}));
    window.resize(208, 300);
    EXPECT_EQ(kT + kB, window.height());
    EXPECT_EQ(kBottomColor, Pixel(100, kT + 1));

    Click(ButtonCentre(ROLLUP));
    EXPECT_FALSE(skinned->IsRolledUp());
    EXPECT_EQ(120 + kT + kB, window.height());
    EXPECT_TRUE(window.centralWidget()->isVisible());
    EXPECT_EQ(clientSize, window.centralWidget()->size());

    Click(ButtonCentre(ROLLUP));
    Click(ButtonCentre(MAX));  // maximising unrolls
    EXPECT_FALSE(skinned->IsRolledUp());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(skinned->GetButtonRect(MAX).IsEmpty());
    EXPECT_FALSE(skinned->GetButtonRect(RESTORE).IsEmpty());
    EXPECT_EQ(hit::BORDER, skinned->HitTest({1, 80}));
    const QPoint before = window.pos();
    Mouse(QEvent::MouseButtonPress, {100, 10});
    Mouse(QEvent::MouseMove, {130, 30});
    Mouse(QEvent::MouseButtonRelease, {130, 30});
    EXPECT_EQ(before, window.pos());  // a maximised window is not dragged
    Click(ButtonCentre(RESTORE));
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(SkinnedWindowTest, PinsOnTopAndDragsByTheCaption)
{
    Click(ButtonCentre(PIN1));
    EXPECT_TRUE(skinned->IsPinned());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(skinned->GetButtonRect(PIN1).IsEmpty());
    Click(ButtonCentre(PIN2));
    EXPECT_FALSE(skinned->IsPinned());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);

    window.move(50, 60);
    const QPoint grip(100, 10);
    const QPoint global = window.mapToGlobal(grip);
    // Within the drag distance a press is no move: it may be a double-click.
    const QPoint near(QApplication::startDragDistance() / 2, 0);
    Mouse(QEvent::MouseButtonPress, grip, global);
    Mouse(QEvent::MouseMove, grip, global + near);
    Mouse(QEvent::MouseButtonRelease, grip, global + near);
    EXPECT_EQ(QPoint(50, 60), window.pos());
    // Synthetic events cannot drive a window manager's move: the frame's own
    // move is checked where no manager takes it.
    if (UnderWindowManager())
        return;
    Mouse(QEvent::MouseButtonPress, grip, global);
    Mouse(QEvent::MouseMove, grip, global + QPoint(30, 15));
    Mouse(QEvent::MouseButtonRelease, grip, global + QPoint(30, 15));
    EXPECT_EQ(QPoint(80, 75), window.pos());
}

TEST_F(SkinnedWindowTest, DetachingGivesTheWindowBackItsOwnFrame)
{
    EXPECT_EQ(1, App().DetachWindow(&window));
    EXPECT_EQ(0, App().DetachWindow(&window));
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(QMargins(), window.contentsMargins());
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SkinnedWindowTest, CaptionDoubleClickMaximisesAndRestores)
{
    DoubleClick(window, {100, 10});
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(skinned->GetButtonRect(MAX).IsEmpty());
    DoubleClick(window, {100, 10});
    EXPECT_FALSE(window.isMaximized());
    DoubleClick(window, {100, 80});  // the client area's own
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(SkinnedWindowTest, IconAndRightClickOpenTheWindowMenu)
{
    MouseTo(window, QEvent::MouseButtonPress, {100, 10}, {}, Qt::RightButton);
    MouseTo(window, QEvent::MouseButtonRelease, {100, 10}, {}, Qt::RightButton);
    QMenu* menu = skinned->WindowMenu();
    ASSERT_NE(nullptr, menu);
    SaveScreenshot(menu->grab().toImage(), "window-menu");
    EXPECT_EQ((QStringList{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"}), MenuTexts(*menu, false));
    EXPECT_EQ((QStringList{"&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"}), MenuTexts(*menu, true));
    menu->actions().at(4)->trigger();
    menu->close();
    WaitUntilMaximized(window, true);

    Click({8, 8});  // the icon
    menu = skinned->WindowMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ((QStringList{"&Restore", "Mi&nimize", "&Close"}), MenuTexts(*menu, true));
    menu->actions().at(0)->trigger();
    menu->close();
    WaitUntilMaximized(window, false);
}

TEST_F(SkinnedWindowTest, ChildWindowsWearTheFrameInsideTheirParent)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* child = new QWidget(&parent);
    child->setGeometry(20, 30, 150, 100);
    parent.show();
    ASSERT_EQ(1, App().AttachWindow(child, "test", false, false));
    CSkinnedWindow* frame = CSkinManager::GetInstance()->FindWindow(child);
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->IsChild());
    EXPECT_FALSE(child->isWindow());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(QSize(150 + kL + kR, 100 + kT + kB), child->size());

    struct Case {
        QPoint point;
        int code;
    };
    const Case cases[] = {
        {{60, 10}, hit::CAPTION}, {{149, 9}, hit::CLOSE},         {{1, 60}, hit::LEFT},
        {{60, 60}, hit::CLIENT},  {{156, 122}, hit::BOTTOMRIGHT}, {{200, 10}, hit::NOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, frame->HitTest(c.point)) << c.point.x() << "," << c.point.y();

    const QImage image = parent.grab().toImage();
    SaveScreenshot(image, "skinned-child");
    EXPECT_EQ(kTopLeftColor, image.pixel(20 + 1, 30 + 1) | 0xFF000000u);
    EXPECT_EQ(kLeftColor, image.pixel(20 + 1, 30 + 60) | 0xFF000000u);

    // Dragged by its caption and sized by its corners within the parent.
    Drag(*child, {60, 10}, {30, 15});
    EXPECT_EQ(QPoint(50, 45), child->pos());
    Drag(*child, {156, 122}, {20, 10});
    EXPECT_EQ(QRect(50, 45, 178, 134), child->geometry());
    Drag(*child, {1, 1}, {10, 5});
    EXPECT_EQ(QRect(60, 50, 168, 129), child->geometry());

    DoubleClick(*child, {60, 10});
    EXPECT_EQ(parent.rect(), child->geometry());
    DoubleClick(*child, {60, 10});
    EXPECT_EQ(QRect(60, 50, 168, 129), child->geometry());

    EXPECT_EQ(1, App().DetachWindow(child));
    EXPECT_FALSE(child->isWindow());
    EXPECT_EQ(QMargins(), child->contentsMargins());
    EXPECT_TRUE(child->mask().isEmpty());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(SkinnedWindowTest, APieceWithoutPictureDrawsNothingButKeepsItsPlace)
{
    const std::string noPicture =
        R"(<borderelement name="TOP" width="10" height="20" activex="-1" activey="0" inactivex="-1" inactivey="0"/>)";
    ASSERT_EQ(1,
              CSkinManager::GetInstance()->LoadSkinFromMemory("nopicture", SkinXml({}, noPicture),
                                                              MakeBitmapFile8(SkinPicture())));
    QWidget plain;
    plain.setStyleSheet(QStringLiteral("background: white"));
    plain.resize(100, 60);
    plain.show();
    ASSERT_EQ(1, App().AttachWindow(&plain, "nopicture", false, false));
    const QImage image = plain.grab().toImage();
    EXPECT_EQ(kTopLeftColor, image.pixel(1, 1) | 0xFF000000u);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(50, 10) | 0xFF000000u);  // not the bitmap's corner
    EXPECT_TRUE(plain.mask().contains(QPoint(50, 0)));
}

// A skinned main window shown under the window manager, which has mapped
// and focused it.
class SkinnedWindowUnderManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UnderWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager";
        ASSERT_TRUE(pointer.IsOpen());
        ASSERT_EQ(1,
                  CSkinManager::GetInstance()->LoadSkinFromMemory("test", SkinXml(), MakeBitmapFile24(SkinPicture())));
        BuildMainWindow(window);
        // Where the program asks for it; the manager may place it elsewhere.
        window.move(100, 100);
        ASSERT_EQ(1, App().AttachWindow(&window, "test", true, true));
        window.show();
        WaitUntilManaged(window);
    }

    void TearDown() override { CSkinManager::GetInstance()->RemoveAllSkins(); }

    // Handles events until the server shows the window at the place, or a
    // generous deadline has passed; true when it got there.
    bool WaitUntilShownAt(QPoint place)
    {
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while ((pointer.WindowPosition(window) - place).manhattanLength() > kDragSlack) {
            if (deadline.hasExpired())
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    bool ExpectShownAt(QPoint place, QPoint start)
    {
        const bool there = WaitUntilShownAt(place);
        const QPoint moved = pointer.WindowPosition(window) - start;
        const QPoint wanted = place - start;
        EXPECT_TRUE(there) << "moved by " << moved.x() << "," << moved.y() << " for " << wanted.x() << ","
                           << wanted.y();
        return there;
    }

    static constexpr int kDragSlack = 3;
    ServerPointer pointer;
    QMainWindow window;
};

// The real pointer drags the caption: the window follows it by the
// pointer's distance from the first step on, slowly or in a flick, and
// starts from where the manager placed it.
TEST_F(SkinnedWindowUnderManager, RealCaptionDragKeepsTheGrabbedPointUnderThePointer)
{
    struct Case {
        const char* name;
        std::vector<QPoint> steps;
        bool followEachStep;  // a slow drag waits for the window at each step
    };
    const Case cases[] = {
        {"slow", std::vector<QPoint>(8, QPoint(10, 5)), true},
        {"flick", {QPoint(80, 0), QPoint(1, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint start = pointer.WindowPosition(window);
        const QPoint grab = start + QPoint(100, 10);
        QPoint cursor = grab;
        pointer.MoveTo(cursor);
        pointer.Press(true);
        for (const QPoint step : c.steps) {
            cursor += step;
            pointer.MoveTo(cursor);
            if (c.followEachStep && !ExpectShownAt(start + (cursor - grab), start))
                break;
        }
        pointer.Press(false);
        ExpectShownAt(start + (cursor - grab), start);
    }
}

// The double-click of the real pointer on the caption, under a window
// manager: the manager must not have taken the pointer at the first press.
TEST_F(SkinnedWindowUnderManager, RealDoubleClickOnTheCaptionMaximisesAndRestores)
{
    pointer.MoveTo(window.mapToGlobal(QPoint(100, 10)));
    pointer.Click();
    pointer.Click();
    WaitUntilMaximized(window, true);
    SaveScreenshot(window.screen()->grabWindow(0).toImage(), "skinned-window-maximized-openbox");
    pointer.MoveTo(window.mapToGlobal(QPoint(100, 10)));
    pointer.Click();
    pointer.Click();
    WaitUntilMaximized(window, false);
    SaveScreenshot(window.screen()->grabWindow(0).toImage().copy(window.frameGeometry().adjusted(-20, -20, 20, 20)),
                   "skinned-window-openbox");
}

}  // namespace
