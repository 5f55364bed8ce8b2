/*
 * Draws a skin's frame around a Qt widget and makes that frame behave like a window frame. The
 * constructor saves the widget's flags, margins, mouse tracking and size limits, grows the widget
 * around its client area and installs this object as its event filter; Restore puts the saved
 * values back. From then on eventFilter drives everything: paint events draw corners, tiled edges,
 * caption, icon and buttons over the frame ring, resize and state events refresh the mask and
 * minimum size, and mouse events go through HitTest to buttons, moves, sizing and the window menu.
 * For top-level windows, moves and sizing go to the window system when it accepts them; otherwise
 * they are done by hand from mouse moves. The mouse handlers share the button states, the pending
 * caption press, the drag and sizing state, and the roll-up and pin state.
 */
#include "framework/CSkinnedWindow.h"

#include "common/logging/TraceLogger.h"
#include "platform/text/Utf16Prefix.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Entry i is the hit code HitTest reports for the button of index i, so the order follows the
// button indices used by GetButtonRect.
constexpr std::array<int, 8> kButtonHitCodes = {hit::SYSMENU, hit::CLOSE, hit::MINBUTTON, hit::MAXBUTTON,
                                                hit::SIZE,    hit::PIN1,  hit::PIN2,      hit::ROLLUP};

// Maps a button's hit code back to its index, or -1. The search starts at 1, so hit::SYSMENU
// yields -1 and OnLeftButtonDown handles it apart from the pressable buttons.
int ButtonOfHitCode(int code)
{
    for (size_t i = 1; i < kButtonHitCodes.size(); ++i) {
        if (kButtonHitCodes[i] == code)
            return static_cast<int>(i);
    }
    return -1;
}

// The range check relies on the sizing codes from hit::LEFT to hit::BOTTOMRIGHT being numbered in
// one run.
bool IsSizingCode(int code)
{
    return code >= hit::LEFT && code <= hit::BOTTOMRIGHT;
}

// Called only for sizing codes, so the default stands for hit::BOTTOMRIGHT.
Qt::Edges EdgesOfHitCode(int code)
{
    switch (code) {
    case hit::LEFT: return Qt::LeftEdge;
    case hit::RIGHT: return Qt::RightEdge;
    case hit::TOP: return Qt::TopEdge;
    case hit::BOTTOM: return Qt::BottomEdge;
    case hit::TOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case hit::TOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case hit::BOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    default: return Qt::BottomEdge | Qt::RightEdge;
    }
}

// The default covers the remaining corners, hit::TOPRIGHT and hit::BOTTOMLEFT, whose diagonal runs
// the other way.
Qt::CursorShape CursorOfHitCode(int code)
{
    switch (code) {
    case hit::LEFT:
    case hit::RIGHT: return Qt::SizeHorCursor;
    case hit::TOP:
    case hit::BOTTOM: return Qt::SizeVerCursor;
    case hit::TOPLEFT:
    case hit::BOTTOMRIGHT: return Qt::SizeFDiagCursor;
    default: return Qt::SizeBDiagCursor;
    }
}

// Wayland lets no program place its own top-level window; the window
// manager has to move it.
bool ManagerMovesTopLevelWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A fixed-size window, with equal minimum and maximum, gets no thick frame, so BaseHitTest never
// reports sizing codes for it. With CustomizeWindowHint the hints decide the system menu and both
// boxes; a plain Dialog takes only the two boxes from its flags; any other window keeps
// FrameStyle's defaults.
CSkinnedWindow::FrameStyle StyleOf(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    CSkinnedWindow::FrameStyle style;
    style.thickFrame = window.minimumSize() != window.maximumSize();
    if (flags & Qt::CustomizeWindowHint) {
        style.sysMenu = flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        style.minimizeBox = flags & Qt::WindowMinimizeButtonHint;
        style.maximizeBox = flags & Qt::WindowMaximizeButtonHint;
    } else if ((flags & Qt::WindowType_Mask) == Qt::Dialog) {
        style.minimizeBox = flags & Qt::WindowMinimizeButtonHint;
        style.maximizeBox = flags & Qt::WindowMaximizeButtonHint;
    }
    return style;
}

}  // namespace

CSkinnedWindow::CSkinnedWindow(QWidget& window, std::string skinName, const SkinDefinition& skin, bool showPinButtons,
                               bool showRollupButton, TraceLogger* logger, std::function<void()> onDestroyed)
    : m_window(window),
      m_skinName(std::move(skinName)),
      m_skin(skin),
      m_logger(logger),
      m_style(StyleOf(window)),
      m_isChild(!window.isWindow()),
      m_showPinButtons(showPinButtons),
      m_showRollupButton(showRollupButton),
      m_savedFlags(window.windowFlags()),
      m_savedMargins(window.contentsMargins()),
      m_savedMouseTracking(window.hasMouseTracking()),
      m_savedMinimumSize(window.minimumSize()),
      m_savedMaximumSize(window.maximumSize())
{
    // The connection is kept so the destructor can cut it.
    m_destroyedConnection = QObject::connect(&window, &QObject::destroyed, std::move(onDestroyed));

    // Only a direct, shown menu bar counts; its hinted height becomes the band at the client top
    // that hit-tests as hit::MENU and adds to the minimum height.
    const QMenuBar* menuBar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    m_menuHeight = menuBar && !menuBar->isHidden() ? menuBar->sizeHint().height() : 0;
    if (m_logger)
        m_logger->Trace("%s[%d] menuHeight=%d", __FILE_NAME__, __LINE__, m_menuHeight);

    // The window system's frame lies outside the widget, so the pieces are
    // added around the client area and the menu bar, which keep their sizes.
    const bool visible = window.isVisible();
    const QSize clientSize = window.size();
    // Changing the flags of a visible widget hides it in Qt, which is why visibility was read
    // first and show() follows. Child widgets keep their flags.
    if (!m_isChild)
        window.setWindowFlag(Qt::FramelessWindowHint, true);
    window.setContentsMargins(L(), T(), R(), B());
    // Tracking lets hover states and cursors update while no button is held.
    window.setMouseTracking(true);
    window.installEventFilter(this);
    UpdateMinimumSize();
    window.resize(clientSize.width() + L() + R(), clientSize.height() + T() + B());
    // The mask is computed from the current size, so it must come after the resize.
    UpdateShape();
    if (visible)
        window.show();
}

CSkinnedWindow::~CSkinnedWindow()
{
    // Cuts the destroyed connection so the callback no longer fires once this object is gone.
    QObject::disconnect(m_destroyedConnection);
}

// Unrolling comes first so hidden children are shown again and the fixed roll-up height is lifted
// before the saved limits are applied. The menu is dropped because its actions capture this
// object, and resetting the flags hides a visible window, hence the closing show().
void CSkinnedWindow::Restore()
{
    if (m_rolledUp)
        SetRolledUp(false);
    m_windowMenu.reset();
    m_window.removeEventFilter(this);
    const bool visible = m_window.isVisible();
    if (!m_isChild)
        m_window.setWindowFlags(m_savedFlags);
    m_window.setContentsMargins(m_savedMargins);
    m_window.setMouseTracking(m_savedMouseTracking);
    m_window.setMinimumSize(m_savedMinimumSize);
    m_window.setMaximumSize(m_savedMaximumSize);
    m_window.clearMask();
    if (QWindow* handle = m_window.windowHandle())
        handle->unsetCursor();
    if (visible)
        m_window.show();
}

// The whole widget in its own coordinates, origin at the top-left.
QRect CSkinnedWindow::FrameRect() const
{
    return QRect(QPoint(0, 0), m_window.size());
}

QRect CSkinnedWindow::ClientAreaRect() const
{
    const QRect frame = FrameRect();
    // Rolled up, the client area has zero height, so the frame ring used for masks, clipping and
    // repaints covers the whole window.
    if (m_rolledUp)
        return QRect(L(), T(), frame.width() - L() - R(), 0);
    return frame.adjusted(L(), T(), -R(), -B());
}

// A button counts as defined when its picture for the current active state is non-empty. The close
// button shows on sysMenu alone and the icon on sysMenu or its own picture; MAX and RESTORE trade
// places with the maximised state, PIN1 and PIN2 with m_pinned.
SkinRect CSkinnedWindow::GetButtonRect(int index) const
{
    if (index < 0 || index > 7)
        return {};
    const SkinButton& button = m_skin.buttons[static_cast<size_t>(index)];
    const bool defined = !(m_active ? button.activeRect : button.inactiveRect).IsEmpty();
    const bool maximized = m_window.isMaximized();
    bool shown = false;
    switch (index) {
    case ICON: shown = m_style.sysMenu || defined; break;
    case CLOSE: shown = m_style.sysMenu; break;
    case MIN: shown = defined && m_style.minimizeBox; break;
    case MAX: shown = defined && m_style.maximizeBox && !maximized; break;
    case RESTORE: shown = defined && (m_style.minimizeBox || m_style.maximizeBox) && maximized; break;
    case PIN1: shown = defined && m_showPinButtons && !m_pinned; break;
    case PIN2: shown = defined && m_showPinButtons && m_pinned; break;
    default: shown = defined && m_showRollupButton; break;
    }
    if (!shown)
        return {};
    // align 0 measures from the left edge, any other value from the right. Example: window width
    // 400, offsetX 30, button width 20 gives left 350 and right 370.
    const int left = button.align == 0 ? button.offsetX : m_window.width() - button.offsetX - button.width;
    return {left, button.offsetY, left + button.width, button.offsetY + button.height};
}

// Classifies a point in window coordinates before the button, maximise and roll-up adjustments
// that HitTest makes. The order matters: client area and menu band first, then the bottom corners
// as whole pieces, then the top band, then the edges; whatever remains is caption.
int CSkinnedWindow::BaseHitTest(QPoint point) const
{
    const QRect frame = FrameRect();
    if (!frame.contains(point))
        return hit::NOWHERE;
    const QRect clientArea = ClientAreaRect();
    // Rows within m_menuHeight of the client top are the menu bar.
    if (clientArea.contains(point))
        return point.y() < clientArea.top() + m_menuHeight ? hit::MENU : hit::CLIENT;
    const int x = point.x();
    const int y = point.y();
    const int width = frame.width();
    const int height = frame.height();
    auto inPiece = [&](int piece, int left, int top) {
        const BorderElement& element = m_skin.borders[static_cast<size_t>(piece)];
        return QRect(left, top, element.width, element.height).contains(point);
    };
    if (m_style.thickFrame) {
        const BorderElement& bottomRight = m_skin.borders[BOTTOMRIGHT];
        if (inPiece(BOTTOMRIGHT, width - bottomRight.width, height - bottomRight.height))
            return hit::BOTTOMRIGHT;
        if (inPiece(BOTTOMLEFT, 0, height - m_skin.borders[BOTTOMLEFT].height))
            return hit::BOTTOMLEFT;
        // The top corners size only from their outer band; the rest is caption.
        const int band = std::min(B(), T());
        // Example: with T() 30 and B() 6 the band is 6 rows high, so a point at y 10 over the
        // top-left piece is caption, not a corner.
        if (y < band && x < m_skin.borders[TOPLEFT].width)
            return hit::TOPLEFT;
        if (y < band && x >= width - m_skin.borders[TOPRIGHT].width)
            return hit::TOPRIGHT;
        if (y < band)
            return hit::TOP;
        if (y >= height - B())
            return hit::BOTTOM;
        if (y >= T() && x < L())
            return hit::LEFT;
        if (y >= T() && x >= width - R())
            return hit::RIGHT;
    } else if (y >= T()) {
        return hit::BORDER;
    }
    return hit::CAPTION;
}

int CSkinnedWindow::HitTest(QPoint point) const
{
    int code = BaseHitTest(point);
    // A maximised window cannot be sized from its frame, so sizing codes become plain border.
    if (m_window.isMaximized() && IsSizingCode(code))
        code = hit::BORDER;
    // The rolled-up height is fixed, so vertical sizing becomes caption and corners become the
    // horizontal edge on the same side.
    if (m_rolledUp) {
        if (code == hit::TOP || code == hit::BOTTOM)
            code = hit::CAPTION;
        else if (code == hit::TOPLEFT || code == hit::BOTTOMLEFT)
            code = hit::LEFT;
        else if (code == hit::TOPRIGHT || code == hit::BOTTOMRIGHT)
            code = hit::RIGHT;
    }
    // Buttons are tested last and win over any frame code, including the remapped ones.
    for (int index = 0; index < 8; ++index) {
        const SkinRect rect = GetButtonRect(index);
        if (!rect.IsEmpty() && rect.Contains(point.x(), point.y()))
            return kButtonHitCodes[static_cast<size_t>(index)];
    }
    return code;
}

// Tiles an edge piece along the gap between its two corners, handing draw each target rectangle in
// the window and the matching part of the piece. Tiling runs from the far end back to the start,
// so the copy next to the start corner is the one cut short and uses the piece's trailing pixels.
// Example: start 10, space 50, piece length 20: targets 40–60 and 20–40 take the whole piece, then
// 10–20 takes its last 10 pixels. WindowShape and PaintFrame both use it, so mask and pixels line
// up.
void CSkinnedWindow::ForEachEdgeCopy(int edge, const std::function<void(QRect, QRect)>& draw) const
{
    const BorderElement& piece = m_skin.borders[static_cast<size_t>(edge)];
    const auto& b = m_skin.borders;
    const int width = m_window.width();
    // While rolled up, the height is taken as T() + B(), the height SetRolledUp fixes, rather than
    // read from the widget.
    const int height = m_rolledUp ? T() + B() : m_window.height();
    const bool horizontal = edge == TOP || edge == BOTTOM;
    const int pieceLength = horizontal ? piece.width : piece.height;
    if (pieceLength <= 0)
        return;  // refused at load; kept as a guard against endless filling
    int space = 0;
    int start = 0;
    switch (edge) {
    case TOP: space = width - b[TOPLEFT].width - b[TOPRIGHT].width, start = b[TOPLEFT].width; break;
    case BOTTOM: space = width - b[BOTTOMLEFT].width - b[BOTTOMRIGHT].width, start = b[BOTTOMLEFT].width; break;
    case LEFT: space = height - b[TOPLEFT].height - b[BOTTOMLEFT].height, start = b[TOPLEFT].height; break;
    default: space = height - b[TOPRIGHT].height - b[BOTTOMRIGHT].height, start = b[TOPRIGHT].height; break;
    }
    // When the corners meet or overlap, the space is zero or less and no copy is made.
    while (space > 0) {
        const int length = std::min(space, pieceLength);
        const int at = start + space - length;
        QRect target;
        QRect part;
        if (horizontal) {
            target = QRect(at, edge == TOP ? 0 : height - B(), length, piece.height);
            part = QRect(piece.width - length, 0, length, piece.height);
        } else {
            target = QRect(edge == LEFT ? 0 : width - R(), at, piece.width, length);
            part = QRect(0, piece.height - length, piece.width, length);
        }
        draw(target, part);
        space -= length;
    }
}

// The mask is the union of the client area, each corner's region moved to its corner and, for
// every edge, the edge region clipped to each tiled part and moved to that part's target. Pixels
// outside this union are masked off.
QRegion CSkinnedWindow::WindowShape() const
{
    const int width = m_window.width();
    const int height = m_rolledUp ? T() + B() : m_window.height();
    const QRect clientArea = ClientAreaRect();
    if (m_logger) {
        // The logged height leaves out the menu band and is held at zero or more.
        m_logger->Trace("%s[%d] clientRect=%d x %d", __FILE_NAME__, __LINE__, clientArea.width(),
                        std::max(0, clientArea.height() - m_menuHeight));
    }
    QRegion shape(clientArea);
    const auto& b = m_skin.borders;
    shape += b[TOPLEFT].region;
    shape += b[TOPRIGHT].region.translated(width - b[TOPRIGHT].width, 0);
    shape += b[BOTTOMLEFT].region.translated(0, height - b[BOTTOMLEFT].height);
    shape += b[BOTTOMRIGHT].region.translated(width - b[BOTTOMRIGHT].width, height - b[BOTTOMRIGHT].height);
    for (const int edge : {TOP, BOTTOM, LEFT, RIGHT}) {
        const QRegion& region = b[static_cast<size_t>(edge)].region;
        ForEachEdgeCopy(edge, [&](QRect target, QRect part) {
            shape += (region & part).translated(target.topLeft() - part.topLeft());
        });
    }
    return shape;
}

// Gives the smallest size that keeps left-side items clear of right-side buttons. maxLeft is the
// furthest right end among the left frame, caption offset and left-aligned buttons; maxRight is
// the nearest left start among the right frame and right-aligned buttons. Example: width 400,
// maxLeft 80, maxRight 330 gives a minimum width of 150. Right-aligned positions move with the
// width, so the result does not depend on it. The height leaves one client row below the frame and
// menu.
QSize CSkinnedWindow::MinimumTrackSize() const
{
    const int width = m_window.width();
    int maxLeft = std::max(L(), m_skin.caption.offsetX);
    int maxRight = width - R();
    for (int index = 0; index < 8; ++index) {
        const SkinRect rect = GetButtonRect(index);
        if (rect.IsEmpty())
            continue;
        if (m_skin.buttons[static_cast<size_t>(index)].align == 0)
            maxLeft = std::max(maxLeft, rect.right);
        else
            maxRight = std::min(maxRight, rect.left);
    }
    if (m_logger) {
        m_logger->Trace("%s[%d] maxLeft:%d maxRight:%d windowRect.Width():%d", __FILE_NAME__, __LINE__, maxLeft,
                        maxRight, width);
    }
    return QSize(width + maxLeft - maxRight, T() + B() + m_menuHeight + 1);
}

void CSkinnedWindow::UpdateMinimumSize()
{
    // While rolled up the fixed height set by SetRolledUp must stay in force.
    if (m_rolledUp)
        return;
    const QSize ours = MinimumTrackSize();
    // The window's own minimum, saved at attach time, is never undercut.
    m_window.setMinimumSize(ours.expandedTo(m_savedMinimumSize));
}

void CSkinnedWindow::UpdateShape()
{
    m_window.setMask(WindowShape());
}

void CSkinnedWindow::RepaintFrame()
{
    // Only the frame ring is repainted; the client area keeps its pixels.
    m_window.update(QRegion(FrameRect()) - QRegion(ClientAreaRect()));
}

// Draws corners, then tiled edges, then caption, icon and buttons on top. Every source rectangle
// comes from the active or inactive picture through ImageRect.
void CSkinnedWindow::PaintFrame(QPainter& painter) const
{
    const int width = m_window.width();
    const int height = m_window.height();
    const auto& b = m_skin.borders;
    auto source = [&](int piece) {
        const BorderElement& element = b[static_cast<size_t>(piece)];
        return m_skin.ImageRect(m_active ? element.activeRect : element.inactiveRect);
    };
    // A piece without a picture draws nothing; its place keeps the window's own pixels.
    auto hasPicture = [&](int piece) {
        const BorderElement& element = b[static_cast<size_t>(piece)];
        return element.width > 0 && element.height > 0 &&
            !(m_active ? element.activeRect : element.inactiveRect).IsEmpty();
    };
    auto corner = [&](int piece, int x, int y) {
        if (hasPicture(piece))
            painter.drawImage(QPoint(x, y), m_skin.image, source(piece));
    };
    corner(TOPLEFT, 0, 0);
    corner(TOPRIGHT, width - b[TOPRIGHT].width, 0);
    corner(BOTTOMLEFT, 0, height - b[BOTTOMLEFT].height);
    corner(BOTTOMRIGHT, width - b[BOTTOMRIGHT].width, height - b[BOTTOMRIGHT].height);
    for (const int edge : {TOP, BOTTOM, LEFT, RIGHT}) {
        if (!hasPicture(edge))
            continue;
        const QRect pieceSource = source(edge);
        ForEachEdgeCopy(edge, [&](QRect target, QRect part) {
            // part is relative to the piece, so it is shifted by the piece's place in the image.
            painter.drawImage(target.topLeft(), m_skin.image, part.translated(pieceSource.topLeft()));
        });
    }

    DrawCaption(painter);
    const SkinRect iconRect = GetButtonRect(ICON);
    QIcon icon = m_window.windowIcon();
    if (!iconRect.IsEmpty() && !icon.isNull())
        icon.paint(&painter, iconRect.ToQRect());
    // ICON is left out here because the icon comes from windowIcon above, not from a skin picture.
    for (const int index : {CLOSE, RESTORE, MIN, MAX, PIN1, PIN2, ROLLUP})
        DrawButton(painter, index);
}

// The title is drawn on one line, left-aligned, from the caption offset up to the top-right piece,
// cut off at the bottom of the top frame. When active and the shade colour is not kNoShadeColor, a
// copy one pixel down and right in that colour goes underneath.
void CSkinnedWindow::DrawCaption(QPainter& painter) const
{
    const CaptionStyle& caption = m_skin.caption;
    // The title is passed through zb::Utf16Prefix with a limit of 511 before drawing.
    const QString title =
        QString::fromStdString(std::string(zb::Utf16Prefix(m_window.windowTitle().toStdString(), 511)));
    const int right = m_window.width() - m_skin.borders[TOPRIGHT].width - caption.offsetX;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setFont(caption.font);
    if (m_active && caption.shadeColor != kNoShadeColor) {
        painter.setPen(ToQColor(caption.shadeColor));
        painter.drawText(QRect(QPoint(caption.offsetX + 1, caption.offsetY + 1), QPoint(right - 2, T() - 1)), flags,
                         title);
    }
    painter.setPen(ToQColor(m_active ? caption.activeColor : caption.inactiveColor));
    painter.drawText(QRect(QPoint(caption.offsetX, caption.offsetY), QPoint(right - 1, T() - 1)), flags, title);
}

void CSkinnedWindow::DrawButton(QPainter& painter, int index) const
{
    const SkinRect target = GetButtonRect(index);
    if (target.IsEmpty())
        return;
    const SkinButton& button = m_skin.buttons[static_cast<size_t>(index)];
    const int state = m_buttonStates[static_cast<size_t>(index)];
    // Hover and pressed pictures override the active/inactive choice; an empty picture leaves the
    // frame pixels beneath untouched.
    const SkinRect& source = state == BUTTON_HOVER ? button.hoverRect
        : state == BUTTON_PRESSED                  ? button.pressedRect
        : m_active                                 ? button.activeRect
                                                   : button.inactiveRect;
    if (!source.IsEmpty())
        painter.drawImage(target.ToQRect(), m_skin.image, m_skin.ImageRect(source));
}

// Only entries whose state changed and whose button is shown are repainted, each just over its own
// rectangle. Passing {} sets every entry to zero.
void CSkinnedWindow::SetButtonStates(const std::array<int, 8>& states)
{
    for (size_t index = 0; index < states.size(); ++index) {
        if (m_buttonStates[index] == states[index])
            continue;
        m_buttonStates[index] = states[index];
        const SkinRect rect = GetButtonRect(static_cast<int>(index));
        if (!rect.IsEmpty())
            m_window.update(rect.ToQRect());
    }
}

bool CSkinnedWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects pass through untouched. Most cases below return false so the widget
    // still handles the event as well.
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        // The window paints itself first; the frame goes on top, outside the client area.
        static_cast<QObject&>(m_window).event(event);
        QPainter painter(&m_window);
        // Drawing is limited to the part of the exposed region that lies in the frame ring.
        painter.setClipRegion(static_cast<QPaintEvent*>(event)->region() &
                              (QRegion(FrameRect()) - QRegion(ClientAreaRect())));
        PaintFrame(painter);
        return true;
    }
    case QEvent::Resize:
        UpdateShape();
        RepaintFrame();
        return false;
    // Activation changes which pictures are used and so which buttons count as defined, which
    // moves the minimum width as well as the look.
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        m_active = event->type() == QEvent::WindowActivate;
        UpdateMinimumSize();
        RepaintFrame();
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange: RepaintFrame(); return false;
    // Maximising swaps MAX and RESTORE, which can change the minimum width.
    case QEvent::WindowStateChange:
        UpdateMinimumSize();
        RepaintFrame();
        return false;
    // Once the pointer leaves the window, no button keeps a hover or pressed look.
    case QEvent::Leave: SetButtonStates({}); return false;
    case QEvent::MouseMove: OnMouseMove(*static_cast<QMouseEvent*>(event)); return false;
    case QEvent::MouseButtonPress: {
        auto& mouse = *static_cast<QMouseEvent*>(event);
        if (mouse.button() == Qt::LeftButton)
            return OnLeftButtonDown(mouse);
        // A right-click on the caption opens the window menu at the pointer.
        if (mouse.button() == Qt::RightButton && HitTest(mouse.position().toPoint()) == hit::CAPTION) {
            OpenWindowMenu(mouse.globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: return OnDoubleClick(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLeftButtonUp(*static_cast<QMouseEvent*>(event));
        return false;
    default: return false;
    }
}

void CSkinnedWindow::OnMouseMove(QMouseEvent& event)
{
    const QPoint cursor = event.globalPosition().toPoint();
    // A caption press turns into a move only after the start-drag distance; until then nothing
    // else happens, so a double-click can still arrive. Releasing the button first drops the
    // press.
    if (m_captionPress) {
        if (!(event.buttons() & Qt::LeftButton)) {
            m_captionPress.reset();
        } else if ((cursor - m_captionPress->cursor).manhattanLength() >= QApplication::startDragDistance()) {
            const CaptionPress press = *m_captionPress;
            m_captionPress.reset();
            // A manager's move would start from here, leaving the window
            // behind by the distance already dragged.
            if (ManagerMovesTopLevelWindows())
                StartMove(press.cursor);
            else
                DragByHand(press.grab);
        } else {
            return;
        }
    }
    if (m_dragging) {
        // Moved by the distance between the point held and the pointer.
        m_window.move(m_window.pos() + cursor - m_dragOffset - m_window.mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (m_sizingEdges) {
        SizeByHand(cursor);
        return;
    }
    const int code = HitTest(event.position().toPoint());
    // Only the button under the pointer gets a state; a pressed button stays pressed while the
    // pointer is on it, and every other button is cleared.
    std::array<int, 8> states{};
    if (const int button = ButtonOfHitCode(code); button >= 0)
        states[static_cast<size_t>(button)] =
            m_buttonStates[static_cast<size_t>(button)] == BUTTON_PRESSED ? BUTTON_PRESSED : BUTTON_HOVER;
    SetButtonStates(states);
    // Sizing codes show a sizing cursor; anywhere else the window's own cursor returns.
    if (QWindow* handle = m_window.windowHandle()) {
        if (IsSizingCode(code))
            handle->setCursor(CursorOfHitCode(code));
        else
            handle->unsetCursor();
    }
}

bool CSkinnedWindow::OnLeftButtonDown(QMouseEvent& event)
{
    if (m_dragging || m_sizingEdges) {
        // A move or size begun from the window menu ends with this click.
        m_dragging = false;
        m_sizingEdges = {};
        return true;
    }
    const int code = HitTest(event.position().toPoint());
    const QPoint cursor = event.globalPosition().toPoint();
    std::array<int, 8> states{};
    // A caption press activates the window and raises a child above its siblings. A maximised
    // window is never moved.
    if (code == hit::CAPTION) {
        m_window.activateWindow();
        if (m_isChild)
            m_window.raise();
        // The second click of a double-click must reach the window: a
        // top-level window's move begins only once the pointer is dragged.
        if (m_isChild && !m_window.isMaximized())
            StartMove(cursor);
        else if (!m_window.isMaximized())
            m_captionPress = CaptionPress{cursor, event.position().toPoint()};
    } else if (code == hit::SYSMENU) {
        // The menu opens below the icon button's bottom-left corner.
        const SkinRect icon = GetButtonRect(ICON);
        OpenWindowMenu(m_window.mapToGlobal(QPoint(icon.left, icon.bottom)));
    } else if (const int button = ButtonOfHitCode(code); button >= 0) {
        // Buttons act on release; the press only shows the pressed picture.
        states[static_cast<size_t>(button)] = BUTTON_PRESSED;
    } else if (IsSizingCode(code)) {
        StartSizing(EdgesOfHitCode(code), cursor);
    } else {
        return false;  // client area, menu bar and plain borders: the window's own handling
    }
    SetButtonStates(states);
    return true;
}

void CSkinnedWindow::OnLeftButtonUp(QMouseEvent& event)
{
    const QPoint point = event.position().toPoint();
    if (m_logger)
        m_logger->Trace("%s[%d] LButtonUp x:%d y:%d", __FILE_NAME__, __LINE__, point.x(), point.y());
    // An action runs only when the release lands on a button that was pressed, so sliding off
    // before release cancels it.
    for (int index = 0; index < 8; ++index) {
        if (m_buttonStates[static_cast<size_t>(index)] == BUTTON_PRESSED &&
            GetButtonRect(index).Contains(point.x(), point.y()))
            RunButtonAction(index);
    }
    // Every left release ends pressed states, a pending caption press, a drag and a manual size.
    SetButtonStates({});
    m_captionPress.reset();
    m_dragging = false;
    m_sizingEdges = {};
}

// A double-click on the caption toggles maximised and normal; maximising needs a maximise box.
// Unrolling first keeps the maximised window from being held at the roll-up height.
bool CSkinnedWindow::OnDoubleClick(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || HitTest(event.position().toPoint()) != hit::CAPTION)
        return false;
    m_captionPress.reset();
    m_dragging = false;
    if (m_window.isMaximized()) {
        ShowNormal();
    } else if (m_style.maximizeBox) {
        Unroll();
        ShowMaximized();
    }
    return true;
}

void CSkinnedWindow::StartMove(QPoint cursor)
{
    // Child windows are always moved by hand; a top-level window asks the window system and falls
    // back when refused. The global cursor becomes the grab point in window coordinates.
    QWindow* handle = m_isChild ? nullptr : m_window.windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // The window system leaves the move to us.
    DragByHand(m_window.mapFromGlobal(cursor));
}

void CSkinnedWindow::DragByHand(QPoint grab)
{
    m_dragging = true;
    m_dragOffset = grab;
}

// Same split as StartMove. Manual sizing records the pointer and geometry at its start, so
// SizeByHand works from the total displacement rather than step by step.
void CSkinnedWindow::StartSizing(Qt::Edges edges, QPoint cursor)
{
    QWindow* handle = m_isChild ? nullptr : m_window.windowHandle();
    if (handle && handle->startSystemResize(edges))
        return;
    m_sizingEdges = edges;
    m_sizingStart = cursor;
    m_sizingGeometry = m_window.geometry();
}

void CSkinnedWindow::SizeByHand(QPoint cursor)
{
    // Width and height come from the starting geometry plus the total pointer movement along the
    // dragged edges, clamped to the minimum (at least 1×1) and a maximum no smaller than that
    // minimum.
    const QPoint moved = cursor - m_sizingStart;
    const QSize smallest = m_window.minimumSize().expandedTo(QSize(1, 1));
    const QSize largest = m_window.maximumSize().expandedTo(smallest);
    const int width = m_sizingEdges & Qt::LeftEdge ? m_sizingGeometry.width() - moved.x()
        : m_sizingEdges & Qt::RightEdge            ? m_sizingGeometry.width() + moved.x()
                                                   : m_sizingGeometry.width();
    const int height = m_sizingEdges & Qt::TopEdge ? m_sizingGeometry.height() - moved.y()
        : m_sizingEdges & Qt::BottomEdge           ? m_sizingGeometry.height() + moved.y()
                                                   : m_sizingGeometry.height();
    const QSize size(std::clamp(width, smallest.width(), largest.width()),
                     std::clamp(height, smallest.height(), largest.height()));
    // The edges not dragged stay where they are.
    QRect geometry(m_sizingGeometry.topLeft(), size);
    // Example: starting left 100, width 300 (right 399), dragging the left edge with a minimum
    // width of 320: moving right by 40 gives 260, clamped to 320, and moveRight keeps the right
    // edge at 399, so the left edge lands at 80.
    if (m_sizingEdges & Qt::LeftEdge)
        geometry.moveRight(m_sizingGeometry.right());
    if (m_sizingEdges & Qt::TopEdge)
        geometry.moveBottom(m_sizingGeometry.bottom());
    m_window.setGeometry(geometry);
}

// A fresh menu replaces the previous one each time. Entries are enabled from the maximised,
// minimised and roll-up states and the frame style.
void CSkinnedWindow::OpenWindowMenu(QPoint at)
{
    const bool maximized = m_window.isMaximized();
    const bool minimized = m_window.isMinimized();
    const bool canSize = m_style.thickFrame && !maximized && !m_rolledUp;
    m_windowMenu = std::make_unique<QMenu>();
    auto add = [this](const char* text, bool enabled, std::function<void()> action) {
        QAction* item = m_windowMenu->addAction(QString::fromLatin1(text));
        item->setEnabled(enabled);
        // Run after the menu has closed, as a command from a window menu does.
        QObject::connect(item, &QAction::triggered, this, [this, action = std::move(action)] {
            // Queued with this object as context, so the call is dropped if this object is
            // destroyed before it runs.
            QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
        });
    };
    add("&Restore", maximized || minimized, [this] {
        ShowNormal();
        Unroll();
    });
    add("&Move", !maximized, [this] { StartMove(QCursor::pos()); });
    add("&Size", canSize, [this] {
        // The pointer is placed on the bottom-right corner so sizing starts from where the window
        // is sized; a manual size then follows the pointer until the next click ends it in
        // OnLeftButtonDown.
        const QPoint corner = m_window.mapToGlobal(QPoint(m_window.width() - 1, m_window.height() - 1));
        QCursor::setPos(corner);
        StartSizing(Qt::BottomEdge | Qt::RightEdge, corner);
    });
    add("Mi&nimize", m_style.minimizeBox && !minimized, [this] {
        Unroll();
        m_window.showMinimized();
    });
    add("Ma&ximize", m_style.maximizeBox && !maximized, [this] {
        Unroll();
        ShowMaximized();
    });
    m_windowMenu->addSeparator();
    add("&Close", m_style.sysMenu, [this] { m_window.close(); });
    m_windowMenu->popup(at);
}

void CSkinnedWindow::ShowMaximized()
{
    // A child fills its parent; a top-level window is the window system's to place.
    if (m_isChild && !m_window.isMaximized()) {
        // Kept so ShowNormal can put the child back where it was.
        m_normalGeometry = m_window.geometry();
        m_window.setGeometry(m_window.parentWidget()->rect());
    }
    m_window.showMaximized();
}

void CSkinnedWindow::ShowNormal()
{
    const bool wasMaximized = m_window.isMaximized();
    m_window.showNormal();
    // Only a child that was maximised here gets its saved geometry back; a top-level window's
    // normal geometry is left to the window system.
    if (m_isChild && wasMaximized && m_normalGeometry.isValid())
        m_window.setGeometry(m_normalGeometry);
}

void CSkinnedWindow::RunButtonAction(int index)
{
    // ICON and unknown indices do nothing; closing is queued.
    switch (index) {
    case CLOSE:
        // Posted, so the window closes after this handler has finished.
        QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
        break;
    case MIN:
        Unroll();
        m_window.showMinimized();
        break;
    case MAX:
        Unroll();
        ShowMaximized();
        break;
    case RESTORE:
        ShowNormal();
        Unroll();
        break;
    case PIN1:
    case PIN2: SetPinned(!m_pinned); break;
    case ROLLUP: SetRolledUp(!m_rolledUp); break;
    default: break;
    }
}

void CSkinnedWindow::Unroll()
{
    if (m_rolledUp)
        SetRolledUp(false);
}

void CSkinnedWindow::SetRolledUp(bool rolledUp)
{
    // Stored before resizing, so the resize sees the new state.
    m_rolledUp = rolledUp;
    // m_savedHeight keeps the unrolled height for the way back.
    if (rolledUp) {
        m_savedHeight = m_window.height();
        m_hiddenChildren.clear();
        // Only shown non-window children are hidden and remembered, so children that were already
        // hidden stay hidden when unrolled.
        for (QObject* object : m_window.children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !child->isHidden()) {
                child->hide();
                m_hiddenChildren.push_back(child);
            }
        }
        // setFixedHeight sets both minimum and maximum height; unrolling restores each separately.
        m_window.setFixedHeight(T() + B());
    } else {
        for (QWidget* child : m_hiddenChildren)
            child->show();
        m_hiddenChildren.clear();
        // The maximum comes back from its attach-time value and the minimum is recomputed before
        // the old height is restored.
        m_window.setMaximumHeight(m_savedMaximumSize.height());
        UpdateMinimumSize();
        m_window.resize(m_window.width(), m_savedHeight);
        m_savedHeight = 0;
    }
    UpdateShape();
    RepaintFrame();
}

void CSkinnedWindow::SetPinned(bool pinned)
{
    // A child gets no stay-on-top flag; pinning only raises it and switches the pin picture.
    if (m_isChild) {
        m_pinned = pinned;
        if (pinned)
            m_window.raise();
        RepaintFrame();
        return;
    }
    const bool visible = m_window.isVisible();
    // Setting the flag hides a visible top-level window, so it is shown again; the repaint swaps
    // PIN1 and PIN2.
    m_window.setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
    m_pinned = pinned;
    if (visible)
        m_window.show();
    RepaintFrame();
}
