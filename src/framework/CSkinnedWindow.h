#pragma once
// The frame a skin gives to one attached window, a top-level window or a
// child widget (whose frame is drawn inside its parent). A top-level window
// becomes frameless; the contents margins make room for the skin's pieces
// (the menu bar and the client area keep their sizes, and the menu bar is
// drawn by Qt itself), and the frame is painted after the window's own
// painting: corners, tiled edges, caption text, icon and caption buttons. The
// window's shape is the client area plus the opaque pixels of the pieces. The
// buttons close, minimise, maximise, restore, pin on top and roll up; a
// double-click on the caption maximises and restores; the icon and a right
// click on the caption open the window menu.
//
// What a Linux window system decides: a press on the caption starts a move
// only once it is dragged past the drag distance, so that the second click of
// a double-click still reaches the window. The frame then moves the window
// itself, keeping the point pressed under the pointer; only where a program
// cannot place its own window (Wayland) is the move handed to the window
// manager (startSystemMove), which would start from where the pointer is
// then. A press on an edge hands the sizing to the manager
// (startSystemResize); where it declines, and always for a child widget, the
// frame sizes the window itself. Pinning is the stays-on-top hint, which a window
// manager may ignore; pinning a child raises it above its siblings. The window
// manager's own frame lies outside the widget, so no frame metrics are
// needed to keep the client size.
//
// Hit-test codes follow the Windows numbers, so the behaviour reads the same:
// HTCAPTION 2, HTSYSMENU 3, HTSIZE 4 (RESTORE), HTMINBUTTON 8, HTMAXBUTTON 9,
// HTLEFT 10 ... HTBOTTOMRIGHT 17, HTBORDER 18, HTCLOSE 20, PIN1 100, PIN2 101,
// ROLLUP 102.
#include "framework/SkinDefinition.h"

#include <QMargins>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMouseEvent;
class QPainter;
class QWidget;
class TraceLogger;

namespace hit {
inline constexpr int NOWHERE = 0;
inline constexpr int CLIENT = 1;
inline constexpr int CAPTION = 2;
inline constexpr int SYSMENU = 3;
inline constexpr int SIZE = 4;
inline constexpr int MENU = 5;
inline constexpr int MINBUTTON = 8;
inline constexpr int MAXBUTTON = 9;
inline constexpr int LEFT = 10;
inline constexpr int RIGHT = 11;
inline constexpr int TOP = 12;
inline constexpr int TOPLEFT = 13;
inline constexpr int TOPRIGHT = 14;
inline constexpr int BOTTOM = 15;
inline constexpr int BOTTOMLEFT = 16;
inline constexpr int BOTTOMRIGHT = 17;
inline constexpr int BORDER = 18;
inline constexpr int CLOSE = 20;
inline constexpr int PIN1 = 100;
inline constexpr int PIN2 = 101;
inline constexpr int ROLLUP = 102;
}  // namespace hit

// Button states.
inline constexpr int BUTTON_NORMAL = 0;
inline constexpr int BUTTON_HOVER = 1;
inline constexpr int BUTTON_PRESSED = 2;

class CSkinnedWindow final : public QObject {
public:
    // What the window's own frame offered, read from its flags at attach.
    struct FrameStyle {
        bool sysMenu = true;
        bool minimizeBox = true;
        bool maximizeBox = true;
        bool thickFrame = true;  // sizable
    };

    CSkinnedWindow(QWidget& window, std::string skinName, const SkinDefinition& skin, bool showPinButtons,
                   bool showRollupButton, TraceLogger* logger, std::function<void()> onDestroyed);
    ~CSkinnedWindow() override;

    // Gives the window back its own frame, flags and settings.
    void Restore();

    const std::string& SkinName() const { return m_skinName; }
    QWidget* Widget() const { return &m_window; }
    const FrameStyle& Style() const { return m_style; }

    bool IsActive() const { return m_active; }
    bool IsPinned() const { return m_pinned; }
    bool IsRolledUp() const { return m_rolledUp; }
    int ButtonState(int index) const { return m_buttonStates.at(static_cast<size_t>(index)); }
    int MenuHeight() const { return m_menuHeight; }
    bool IsChild() const { return m_isChild; }
    // The window menu while it is open; null otherwise.
    QMenu* WindowMenu() const { return m_windowMenu && m_windowMenu->isVisible() ? m_windowMenu.get() : nullptr; }

    // Where a button is shown in window coordinates; empty when it is not.
    SkinRect GetButtonRect(int index) const;
    // The hit-test code of a point in window coordinates.
    int HitTest(QPoint point) const;
    // Client area (with the menu bar) and the opaque pixels of the pieces.
    QRegion WindowShape() const;
    // The smallest size the caption items and borders need.
    QSize MinimumTrackSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int L() const { return m_skin.borders[LEFT].width; }
    int R() const { return m_skin.borders[RIGHT].width; }
    int T() const { return m_skin.borders[TOP].height; }
    int B() const { return m_skin.borders[BOTTOM].height; }
    QRect FrameRect() const;  // the window, 0,0-based
    QRect ClientAreaRect() const;  // menu bar and client area

    int BaseHitTest(QPoint point) const;
    void ForEachEdgeCopy(int edge, const std::function<void(QRect target, QRect piecePart)>& draw) const;
    void PaintFrame(QPainter& painter) const;
    void DrawCaption(QPainter& painter) const;
    void DrawButton(QPainter& painter, int index) const;
    void UpdateShape();
    void UpdateMinimumSize();
    void SetButtonStates(const std::array<int, 8>& states);
    void RepaintFrame();

    void OnMouseMove(QMouseEvent& event);
    bool OnLeftButtonDown(QMouseEvent& event);
    void OnLeftButtonUp(QMouseEvent& event);
    bool OnDoubleClick(QMouseEvent& event);
    void StartMove(QPoint cursor);
    void DragByHand(QPoint grab);
    void StartSizing(Qt::Edges edges, QPoint cursor);
    void SizeByHand(QPoint cursor);
    void OpenWindowMenu(QPoint at);
    void ShowMaximized();
    void ShowNormal();
    void RunButtonAction(int index);
    void SetRolledUp(bool rolledUp);
    void Unroll();
    void SetPinned(bool pinned);

    QWidget& m_window;
    std::string m_skinName;
    const SkinDefinition& m_skin;
    TraceLogger* m_logger;
    QMetaObject::Connection m_destroyedConnection;
    FrameStyle m_style;

    bool m_isChild = false;
    bool m_active = true;
    bool m_showPinButtons = false;
    bool m_pinned = false;
    bool m_showRollupButton = false;
    bool m_rolledUp = false;
    // A caption press on a top-level window, a move once dragged far enough.
    struct CaptionPress {
        QPoint cursor;  // global
        QPoint grab;  // the point pressed, in window coordinates
    };
    std::optional<CaptionPress> m_captionPress;
    bool m_dragging = false;
    QPoint m_dragOffset;  // the point held, in window coordinates
    Qt::Edges m_sizingEdges;  // sizing by hand while not empty
    QPoint m_sizingStart;  // cursor, global
    QRect m_sizingGeometry;  // the window when sizing began
    QRect m_normalGeometry;  // a maximised child's place before
    std::unique_ptr<QMenu> m_windowMenu;
    int m_savedHeight = 0;
    int m_menuHeight = 0;
    std::array<int, 8> m_buttonStates{};

    // What Restore puts back.
    Qt::WindowFlags m_savedFlags;
    QMargins m_savedMargins;
    bool m_savedMouseTracking = false;
    QSize m_savedMinimumSize;
    QSize m_savedMaximumSize;
    std::vector<QWidget*> m_hiddenChildren;  // children hidden while rolled up
};
