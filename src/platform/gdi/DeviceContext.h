#pragma once
// DeviceContext: the GDI device context of this program, drawing through
// QPainter onto any QPaintDevice (a QImage in the calculation core, a QWidget
// on screen, a QPrinter, QPdfWriter or QPicture for reports).
//
// It reproduces the GDI behaviour the drawing code relies on:
// - Selected objects are values: SelectPen/SelectBrush/SelectFont return the
//   previous one, which the caller selects again when done. Nothing needs
//   deleting.
// - Coordinates are logical units. MM_TEXT: one unit is one device pixel, y
//   down. MM_LOMETRIC: one unit is 0.1 mm at the device's logical resolution,
//   y up (points below the origin are negative). The mapping is applied to
//   coordinates, never to the painter, so text stays upright. Viewport origin
//   (device) and window origin (logical) shift the mapping as in GDI.
// - Fonts are chosen by height in logical units: negative is the em height,
//   positive the cell height (ascent + descent of the Windows cell, so 45 gives
//   a 45-unit cell). Windows face names resolve to their metric-compatible
//   Liberation fonts, and measuring uses the fonts' design metrics, so a text
//   has the same extent on every device, at any resolution and with or without
//   a display.
// - TextOut anchors its text by the TA_ alignment in the text's own rotated
//   frame; escapement turns the baseline counter-clockwise as seen. OPAQUE
//   background fills the text cell with the background colour.
// - DrawText lays out lines stepped by the font's cell height (tmHeight), with
//   DT_WORDBREAK, DT_CENTER, DT_RIGHT, DT_SINGLELINE with DT_VCENTER/DT_BOTTOM,
//   DT_NOCLIP, DT_CALCRECT and prefix handling unless DT_NOPREFIX (the "&" is
//   removed; no underline is drawn). A word wider than the line stands alone
//   on its line, or with DT_EDITCONTROL is broken where the line is full. A
//   rotated font turns the whole layout about the rectangle's top-left corner.
// - Rectangle and FillRect cover [left, right) x [top, bottom); Polygon fills by
//   the polygon fill mode (ALTERNATE by default) and outlines with the pen.
// - The clip region is kept in device units (SelectClipRgn); FillRgn, FrameRgn
//   and IntersectClipRect take logical units. SaveDC/RestoreDC keep all of it.
// - On a paged device (printer, PDF writer) StartDoc/StartPage/EndPage/EndDoc
//   make the pages; SetPageOrientation before StartPage sets that page's
//   orientation. The painter begins with the first page, so the first page's
//   orientation can still be chosen after StartDoc.
//
// Not reproduced, as nothing here uses them: TA_UPDATECP, tab expansion, the
// underline of a prefixed character, font width and orientation apart from
// escapement.
//
// Text is UTF-8. Glyphs the font lacks are drawn as the font's missing glyph.
// Measuring and drawing text need a QGuiApplication (the font database); a
// process without display uses QT_QPA_PLATFORM=offscreen. Without an
// application texts measure 0 wide and are not drawn.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QPointF>
#include <QTransform>

#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/TextMetrics.h"

class QImage;
class QPaintDevice;
class QPainter;
class QString;

namespace zb {

class FontFace;

class DeviceContext {
public:
    // Draws on the device with a painter of its own, which begins with the
    // first StartPage or drawing call.
    explicit DeviceContext(QPaintDevice* device);
    // Draws through a painter that is already active (a widget's paint event).
    // Device units are the painter's device pixels: its transform and clip are
    // set aside while the context draws and restored when the context ends.
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext();
    DeviceContext(DeviceContext&&) noexcept;
    DeviceContext& operator=(DeviceContext&&) noexcept;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // A context for measuring on the display (as CreateDC("DISPLAY")): 96 dpi, MM_TEXT.
    static DeviceContext CreateDisplay();
    // A memory context with a bitmap of its own of the given pixel size, at the
    // resolution of this context, in default state (CreateCompatibleDC).
    // Measuring does not depend on the bitmap, so a small one serves a
    // measuring pass (a printer page's bitmap would take over 100 MB).
    DeviceContext CreateCompatible(int widthPixels, int heightPixels) const;
    // The bitmap of a memory context; null for other contexts. Finish drawing
    // (destroy the context or call EndDoc) before reading it.
    const QImage* Bitmap() const;

    // Printing. Each returns a value > 0 on success, <= 0 on failure.
    int StartDoc(std::string_view documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE for the next page (ResetDC with a device mode).
    bool SetPageOrientation(int orientation);

    int GetDeviceCaps(int index) const;

    // Objects.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    LogFont SelectFont(const LogFont& font);
    const Pen& GetCurrentPen() const;
    const Brush& GetCurrentBrush() const;
    const LogFont& GetCurrentFont() const;

    // Attributes; each setter returns the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    uint32_t SetTextAlign(uint32_t align);
    uint32_t GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const;
    Point SetViewportOrg(int32_t x, int32_t y);
    Point GetViewportOrg() const;
    Point SetWindowOrg(int32_t x, int32_t y);
    Point GetWindowOrg() const;
    // (1, 1) in MM_TEXT; (HORZRES, -VERTRES) in MM_LOMETRIC: the sign tells the y direction.
    Size GetViewportExt() const;
    void LPtoDP(std::span<Point> points) const;
    void DPtoLP(std::span<Point> points) const;
    Point LPtoDP(Point point) const;
    Point DPtoLP(Point point) const;
    // Hundredths of a millimetre to logical units, through device pixels (sizes stay positive).
    Size HimetricToLP(Size size) const;

    // Lines and shapes.
    Point MoveTo(int32_t x, int32_t y);
    bool LineTo(int32_t x, int32_t y);
    Point GetCurrentPosition() const;
    bool Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool Polygon(std::span<const Point> points);
    void FillRect(const Rect& rect, const Brush& brush);
    // Fills with the colour and leaves it as the background colour, as MFC's FillSolidRect does.
    void FillSolidRect(const Rect& rect, COLORREF color);
    void FillSolidRect(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF color);
    COLORREF SetPixel(int32_t x, int32_t y, COLORREF color);
    // Draws the image upright, stretched into the rectangle spanned by the two corners.
    void DrawImage(const Rect& rect, const QImage& image);

    // Text.
    bool TextOut(int32_t x, int32_t y, std::string_view text);
    // Returns the height of the text (from the top of the rectangle to the
    // bottom of the last line with DT_VCENTER or DT_BOTTOM); 0 on failure.
    // With DT_CALCRECT nothing is drawn and the rectangle's right and bottom
    // are set to fit the text.
    int DrawText(std::string_view text, Rect& rect, uint32_t format);
    Size GetTextExtent(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    // Regions and clipping. Return values are region kinds (NULLREGION, ...).
    bool FillRgn(const Region& region, const Brush& brush);
    bool FrameRgn(const Region& region, const Brush& brush, int32_t width, int32_t height);
    // The region is in device units; null removes the clip region.
    int SelectClipRgn(const Region* region);
    int ExtSelectClipRgn(const Region* region, int mode);
    // 1 and a copy of the clip region (device units) when there is one, else 0.
    int GetClipRgn(Region& region) const;
    int IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Returns the saved state's number (> 0); RestoreDC(-1) restores the last one.
    int SaveDC();
    bool RestoreDC(int savedDC);

private:
    struct State {
        Pen pen;
        Brush brush;
        LogFont font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        uint32_t textAlign = TA_LEFT | TA_TOP;
        int polyFillMode = ALTERNATE;
        int mapMode = MM_TEXT;
        Point viewportOrg;
        Point windowOrg;
        Point position;
        std::optional<Region> clip;  // device units
    };

    DeviceContext();
    void Attach(QPaintDevice* device);
    QPainter* Painter();
    void ApplyClip();
    void ResetFace();
    const FontFace& Face() const;

    double DpiX() const;
    double DpiY() const;
    double ScaleX() const;  // device pixels per logical unit
    double ScaleY() const;
    double YSign() const;  // +1 when logical y grows downward, -1 when upward
    QPointF ToDevice(double x, double y) const;
    QPoint ToDevicePixel(int32_t x, int32_t y) const;
    // The device pixels that a logical rectangle covers, right and bottom exclusive.
    QRect DeviceBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    QTransform LogicalToDevice() const;
    QTransform TextFrame(QPointF deviceOrigin, double angle) const;
    void PaintTextRun(const QTransform& frame, const QString& text, double x, double baseline);
    void StrokePath(const QPainterPath& devicePath);
    void FillPath(const QPainterPath& devicePath, const Brush& brush);

    QPaintDevice* m_device = nullptr;
    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QPainter> m_ownedPainter;
    QPainter* m_painter = nullptr;
    bool m_borrowedPainter = false;
    bool m_docStarted = false;
    bool m_pageOpen = false;
    std::optional<int> m_pendingOrientation;
    State m_state;
    std::vector<State> m_saved;
    mutable std::unique_ptr<FontFace> m_face;
};

}  // namespace zb
