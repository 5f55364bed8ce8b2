/*
 * Carries out GDI-style drawing calls with a Qt QPainter on any QPaintDevice. The current pen,
 * brush, font, colours, mapping and clip live in m_state, and SaveDC/RestoreDC push and pop copies
 * of it on m_saved. Each drawing call maps logical coordinates to device pixels through
 * LogicalToDevice, either one to one (MM_TEXT) or in tenths of a millimetre with y upward
 * (MM_LOMETRIC). It then paints through Painter(), which begins painting only at the first draw.
 * Paged devices get document and page calls with deferred orientation changes. Text is shaped by a
 * cached FontFace, which is dropped whenever the font or the mapping changes.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>

#include "platform/gdi/FontFace.h"
#include "platform/text/WordWrap.h"

namespace zb {
namespace {

// MM_LOMETRIC units are tenths of a millimetre, and an inch is 25.4 mm, so there are 254 units per
// inch.
constexpr double kLometricPerInch = 254.0;
// Resolution of the display context, and the fallback when a device reports no positive logical
// DPI.
constexpr double kDisplayDpi = 96.0;

// lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double value)
{
    return static_cast<int>(std::lround(value));
}

// Only the three channels are taken, so the result is always opaque.
QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "&&" stands for "&"; a single "&" marks the next character and is dropped.
QString RemovePrefixes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Trace: "a&&b" reaches the first '&', skips to the second and appends it, giving "a&b"; "&x"
    // gives "x"; a lone trailing "&" has no next character and is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        result += text[i];
    }
    return result;
}

// CR, LF and CRLF each end one paragraph. For example, "a\r\nb" gives ["a","b"] and "a\n" gives
// ["a",""]. Empty text gives one empty paragraph, so callers always get at least one line.
QStringList SplitParagraphs(const QString& text)
{
    QStringList paragraphs;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            paragraphs << current;
            current.clear();
        } else {
            current += text[i];
        }
    }
    paragraphs << current;
    return paragraphs;
}

// The advance of each UTF-16 unit of a text on its own, remembered per unit.
class UnitAdvances {
public:
    explicit UnitAdvances(const FontFace& face) : m_face(face) { }

    // Each distinct unit is measured by the face once per cache. Later lookups are hash hits.
    double Of(QChar unit)
    {
        const auto known = m_advances.constFind(unit.unicode());
        if (known != m_advances.constEnd())
            return *known;
        // insert returns an iterator to the value just stored, so the new width is cached and
        // returned in one step.
        return *m_advances.insert(unit.unicode(), m_face.Width(QString(unit)));
    }

private:
    const FontFace& m_face;
    QHash<char16_t, double> m_advances;
};

// Beyond this many units a paragraph is measured by its summed advances: no
// line of a typed text is so long, and shaping every span of a hostile
// template's megabyte paragraph again would take hours.
constexpr qsizetype kShapedParagraphUnits = 4096;

// Breaks a paragraph at blanks so that each line fits the width (see
// WrapParagraph); with breakLongWords a word wider than the line is broken
// between two characters as the reader sees them.
void BreakParagraph(const QString& paragraph, double width, bool breakLongWords, const FontFace& face,
                    UnitAdvances& advances, QStringList& lines)
{
    // Breaks are allowed only at grapheme boundaries. This keeps a base character and its
    // combining marks, or a surrogate pair, on the same line.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, paragraph);
    const auto isBlank = [&](std::size_t i) { return paragraph[static_cast<qsizetype>(i)] == u' '; };
    const auto canBreakBefore = [&](std::size_t i) {
        characters.setPosition(static_cast<qsizetype>(i));
        return characters.isAtBoundary();
    };
    // Summed advances tell cheaply that a span is far wider than the line
    // (kerning never halves a width): only spans near the line's width are
    // shaped, so that breaking a long word costs no more than its length.
    std::vector<double> summed(static_cast<std::size_t>(paragraph.size()) + 1, 0.0);
    // Prefix sums: summed[i] is the advance of all units before i, so any span [from, to) costs
    // summed[to] - summed[from] without a loop.
    for (qsizetype i = 0; i < paragraph.size(); ++i)
        summed[static_cast<std::size_t>(i) + 1] = summed[static_cast<std::size_t>(i)] + advances.Of(paragraph[i]);
    // Longer paragraphs are never shaped (see kShapedParagraphUnits); their spans are measured
    // only by summed advances.
    const bool shaped = paragraph.size() <= kShapedParagraphUnits;
    const auto measure = [&](std::size_t from, std::size_t to) {
        // Example: for a line width of 100, a span with rough width 250 exceeds 200 and is
        // returned unshaped. One of 150 is shaped by face.Width for the true kerned width.
        const double rough = summed[to] - summed[from];
        if (!shaped || rough > 2 * width)
            return rough;
        return face.Width(paragraph.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from)));
    };
    // Each LineSpan [begin, end) from WrapParagraph is cut out of the paragraph as one output
    // line.
    for (const LineSpan& line : WrapParagraph(static_cast<std::size_t>(paragraph.size()), isBlank, canBreakBefore,
                                              measure, width, breakLongWords, std::numeric_limits<std::size_t>::max()))
        lines << paragraph.mid(static_cast<qsizetype>(line.begin), static_cast<qsizetype>(line.end - line.begin));
}

// With DT_SINGLELINE, line breaks are removed and not replaced, so "a\nb" draws as "ab". Otherwise
// each paragraph becomes one line, or several with DT_WORDBREAK. DT_EDITCONTROL also lets a
// too-wide word be split.
QStringList LayoutLines(const QString& text, uint32_t format, double width, const FontFace& face)
{
    if (format & DT_SINGLELINE) {
        QString line = text;
        line.remove(u'\r');
        line.remove(u'\n');
        return {line};
    }
    QStringList lines;
    // One advance cache serves every paragraph of the call, so a unit repeated across paragraphs
    // is measured once.
    UnitAdvances advances(face);
    for (const QString& paragraph : SplitParagraphs(text)) {
        if (format & DT_WORDBREAK)
            BreakParagraph(paragraph, width, (format & DT_EDITCONTROL) != 0, face, advances, lines);
        else
            lines << paragraph;
    }
    return lines;
}

QPen MakeQPen(const Pen& pen, double deviceWidth)
{
    // Thin pens keep the dash or dot style with flat ends. Wider pens ignore the style and are
    // drawn solid.
    if (deviceWidth <= 1.0) {
        QPen qpen(ToQColor(pen.color), 1.0);
        qpen.setCapStyle(Qt::FlatCap);
        if (pen.style == PS_DASH)
            qpen.setStyle(Qt::DashLine);
        else if (pen.style == PS_DOT)
            qpen.setStyle(Qt::DotLine);
        return qpen;
    }
    // GDI draws wide pens solid, with round ends and joins.
    QPen qpen(ToQColor(pen.color), deviceWidth);
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    return qpen;
}

// Shapes stay aliased so lines and rectangle edges land on whole pixels. Text is antialiased, and
// scaled images are smoothed.
void InitPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

}  // namespace

DeviceContext::DeviceContext() = default;

DeviceContext::DeviceContext(QPaintDevice* device)
{
    Attach(device);
}

// The borrowed painter's state is saved here and restored by the destructor or a move. Its
// transform and clip are cleared so that drawing starts from device pixels.
DeviceContext::DeviceContext(QPainter& painter)
{
    m_device = painter.device();
    m_painter = &painter;
    m_borrowedPainter = true;
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    InitPainter(painter);
}

// A borrowed painter only gets its saved state back. An owned painter that is still active is
// ended, which completes its output.
DeviceContext::~DeviceContext()
{
    if (m_borrowedPainter && m_painter)
        m_painter->restore();
    else if (m_ownedPainter && m_ownedPainter->isActive())
        m_ownedPainter->end();
}

// Members start default-initialised, so the assignment finds no painter of its own to restore or
// end.
DeviceContext::DeviceContext(DeviceContext&& other) noexcept
{
    *this = std::move(other);
}

// Releases this context's painter the same way the destructor does before taking the other's
// fields. The other is then left without a borrowed painter, so its destructor restores nothing a
// second time. Its owned painter and image have moved away.
DeviceContext& DeviceContext::operator=(DeviceContext&& other) noexcept
{
    if (this != &other) {
        if (m_borrowedPainter && m_painter)
            m_painter->restore();
        else if (m_ownedPainter && m_ownedPainter->isActive())
            m_ownedPainter->end();
        m_device = other.m_device;
        m_ownedImage = std::move(other.m_ownedImage);
        m_ownedPainter = std::move(other.m_ownedPainter);
        m_painter = other.m_painter;
        m_borrowedPainter = other.m_borrowedPainter;
        m_docStarted = other.m_docStarted;
        m_pageOpen = other.m_pageOpen;
        m_pendingOrientation = other.m_pendingOrientation;
        m_state = std::move(other.m_state);
        m_saved = std::move(other.m_saved);
        m_face = std::move(other.m_face);
        other.m_painter = nullptr;
        other.m_borrowedPainter = false;
    }
    return *this;
}

// The owned painter stays inactive here; Painter() calls begin on first use.
void DeviceContext::Attach(QPaintDevice* device)
{
    m_device = device;
    m_ownedPainter = std::make_unique<QPainter>();
    m_painter = m_ownedPainter.get();
    // Painting begins with the first drawing call: a paged device starts its
    // first page then, so that page's orientation can still be chosen.
}

// A 1x1 image at 96 dpi, enough for measuring text and mapping coordinates. 96 / 0.0254 = 3779.5,
// rounded to 3780 dots per metre.
DeviceContext DeviceContext::CreateDisplay()
{
    DeviceContext dc;
    dc.m_ownedImage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = RoundToInt(kDisplayDpi / 0.0254);
    dc.m_ownedImage->setDotsPerMeterX(dotsPerMeter);
    dc.m_ownedImage->setDotsPerMeterY(dotsPerMeter);
    dc.Attach(dc.m_ownedImage.get());
    return dc;
}

// Only this context's resolution carries over; the new context starts with default state. Sizes
// below 1 become 1, and the image starts white.
DeviceContext DeviceContext::CreateCompatible(int widthPixels, int heightPixels) const
{
    DeviceContext dc;
    dc.m_ownedImage =
        std::make_unique<QImage>(std::max(1, widthPixels), std::max(1, heightPixels), QImage::Format_RGB32);
    dc.m_ownedImage->fill(Qt::white);
    dc.m_ownedImage->setDotsPerMeterX(RoundToInt(DpiX() / 0.0254));
    dc.m_ownedImage->setDotsPerMeterY(RoundToInt(DpiY() / 0.0254));
    dc.Attach(dc.m_ownedImage.get());
    return dc;
}

const QImage* DeviceContext::Bitmap() const
{
    return m_ownedImage.get();
}

// Begins painting lazily. A borrowed painter that is inactive cannot be begun from here, so the
// result is null. After begin, a paged device has its first page open. The render hints and any
// clip chosen before painting are applied then.
QPainter* DeviceContext::Painter()
{
    if (!m_painter || !m_device)
        return nullptr;
    if (m_painter->isActive())
        return m_painter;
    if (m_borrowedPainter || !m_painter->begin(m_device))
        return nullptr;
    m_pageOpen = true;
    InitPainter(*m_painter);
    ApplyClip();
    return m_painter;
}

// The title can be set only before painting begins, and only on a PDF writer. With any device the
// call returns 1.
int DeviceContext::StartDoc(std::string_view documentName)
{
    if (!m_device)
        return -1;
    if (m_painter && !m_painter->isActive()) {
        // A printer's document name is set by its owner, which links the
        // print support; this layer stays with Qt's painting alone.
        if (auto* writer = dynamic_cast<QPdfWriter*>(m_device))
            writer->setTitle(FromUtf8(documentName));
    }
    m_docStarted = true;
    return 1;
}

// Trace on a paged device: StartDoc; StartPage begins painting, which opens page 1; EndPage; the
// next StartPage calls newPage for page 2. If a draw already began painting, the first StartPage
// reuses that page instead of adding a blank one. A pending orientation is applied before the new
// page starts.
int DeviceContext::StartPage()
{
    if (!m_device)
        return -1;
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device);
    if (!paged)
        return Painter() ? 1 : -1;
    if (m_painter->isActive() && m_pageOpen)
        return 1;  // the page that painting began with
    if (m_pendingOrientation) {
        paged->setPageOrientation(*m_pendingOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
        m_pendingOrientation.reset();
    }
    if (!m_painter->isActive())
        return Painter() ? 1 : -1;
    if (!paged->newPage())
        return -1;
    m_pageOpen = true;
    return 1;
}

// Only marks the page closed. Nothing is flushed; the next StartPage moves to a new page.
int DeviceContext::EndPage()
{
    if (!m_device)
        return -1;
    m_pageOpen = false;
    return 1;
}

// Ending the owned painter completes the output. A borrowed painter is left active for its owner
// to end.
int DeviceContext::EndDoc()
{
    if (!m_device)
        return -1;
    m_docStarted = false;
    m_pageOpen = false;
    if (!m_borrowedPainter && m_painter && m_painter->isActive())
        return m_painter->end() ? 1 : -1;
    return 1;
}

// Only portrait and landscape are accepted, and only on paged devices. Any other value or device
// returns false without changing anything.
bool DeviceContext::SetPageOrientation(int orientation)
{
    if (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)
        return false;
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device);
    if (!paged)
        return false;
    // Between pages the device can change at once; within a page the change
    // waits for the next StartPage.
    const bool pageOpen = m_painter && m_painter->isActive() && m_pageOpen;
    if (pageOpen) {
        m_pendingOrientation = orientation;
        return true;
    }
    m_pendingOrientation.reset();
    return paged->setPageOrientation(orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
}

int DeviceContext::GetDeviceCaps(int index) const
{
    if (!m_device)
        return 0;
    const int width = m_device->width();
    const int height = m_device->height();
    const auto* paged = dynamic_cast<const QPagedPaintDevice*>(m_device);
    // Example: a 960-pixel-wide picture at 96 dpi that reports 0 mm counts as 254 mm.
    const auto sizeMM = [](int mm, int pixels, double dpi) {
        // A device that reports no physical size (a picture) counts at its logical resolution.
        return mm > 0 ? mm : RoundToInt(pixels * 25.4 / dpi);
    };
    switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    case LOGPIXELSX: return RoundToInt(DpiX());
    case LOGPIXELSY: return RoundToInt(DpiY());
    case HORZSIZE: return sizeMM(m_device->widthMM(), width, DpiX());
    case VERTSIZE: return sizeMM(m_device->heightMM(), height, DpiY());
    // For a paged device, PHYSICAL* come from the whole page and the printable area's offset
    // within it. Other devices count their whole surface, with zero offset.
    case PHYSICALWIDTH: return paged ? paged->pageLayout().fullRectPixels(RoundToInt(DpiX())).width() : width;
    case PHYSICALHEIGHT: return paged ? paged->pageLayout().fullRectPixels(RoundToInt(DpiY())).height() : height;
    case PHYSICALOFFSETX: return paged ? paged->pageLayout().paintRectPixels(RoundToInt(DpiX())).left() : 0;
    case PHYSICALOFFSETY: return paged ? paged->pageLayout().paintRectPixels(RoundToInt(DpiY())).top() : 0;
    default: return 0;
    }
}

// ---- Objects and attributes ------------------------------------------------

Pen DeviceContext::SelectPen(const Pen& pen)
{
    // Like the other setters here, returns the previous value so that the caller can select it
    // back.
    return std::exchange(m_state.pen, pen);
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    return std::exchange(m_state.brush, brush);
}

// The cached face was built for the old font, so it is dropped and rebuilt on the next text call.
LogFont DeviceContext::SelectFont(const LogFont& font)
{
    LogFont previous = std::exchange(m_state.font, font);
    ResetFace();
    return previous;
}

const Pen& DeviceContext::GetCurrentPen() const
{
    return m_state.pen;
}
const Brush& DeviceContext::GetCurrentBrush() const
{
    return m_state.brush;
}
const LogFont& DeviceContext::GetCurrentFont() const
{
    return m_state.font;
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color);
}
COLORREF DeviceContext::GetTextColor() const
{
    return m_state.textColor;
}
COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color);
}
COLORREF DeviceContext::GetBkColor() const
{
    return m_state.bkColor;
}

// An unknown mode returns 0 and leaves the current mode in place.
int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int DeviceContext::GetBkMode() const
{
    return m_state.bkMode;
}
uint32_t DeviceContext::SetTextAlign(uint32_t align)
{
    return std::exchange(m_state.textAlign, align);
}
uint32_t DeviceContext::GetTextAlign() const
{
    return m_state.textAlign;
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int DeviceContext::GetPolyFillMode() const
{
    return m_state.polyFillMode;
}

// ---- Mapping -----------------------------------------------------------------

int DeviceContext::SetMapMode(int mode)
{
    // Only MM_TEXT and MM_LOMETRIC are supported; any other mode returns 0 without a change.
    if (mode != MM_TEXT && mode != MM_LOMETRIC)
        return 0;
    const int previous = std::exchange(m_state.mapMode, mode);
    if (previous != mode)
        ResetFace();  // the default font size depends on the mapping
    return previous;
}

int DeviceContext::GetMapMode() const
{
    return m_state.mapMode;
}

Point DeviceContext::SetViewportOrg(int32_t x, int32_t y)
{
    return std::exchange(m_state.viewportOrg, Point{x, y});
}
Point DeviceContext::GetViewportOrg() const
{
    return m_state.viewportOrg;
}
Point DeviceContext::SetWindowOrg(int32_t x, int32_t y)
{
    return std::exchange(m_state.windowOrg, Point{x, y});
}
Point DeviceContext::GetWindowOrg() const
{
    return m_state.windowOrg;
}

// In MM_LOMETRIC the extent is the device size with y negated, matching the upward logical y.
Size DeviceContext::GetViewportExt() const
{
    if (m_state.mapMode == MM_LOMETRIC)
        return {GetDeviceCaps(HORZRES), -GetDeviceCaps(VERTRES)};
    return {1, 1};
}

double DeviceContext::DpiX() const
{
    const int dpi = m_device ? m_device->logicalDpiX() : 0;
    return dpi > 0 ? dpi : kDisplayDpi;
}

double DeviceContext::DpiY() const
{
    const int dpi = m_device ? m_device->logicalDpiY() : 0;
    return dpi > 0 ? dpi : kDisplayDpi;
}

// Device pixels per logical unit. At 600 dpi in MM_LOMETRIC that is 600 / 254, about 2.362.
double DeviceContext::ScaleX() const
{
    return m_state.mapMode == MM_LOMETRIC ? DpiX() / kLometricPerInch : 1.0;
}

double DeviceContext::ScaleY() const
{
    return m_state.mapMode == MM_LOMETRIC ? DpiY() / kLometricPerInch : 1.0;
}

double DeviceContext::YSign() const
{
    return m_state.mapMode == MM_LOMETRIC ? -1.0 : 1.0;
}

// device = viewportOrg + (logical - windowOrg) * scale, with y flipped in MM_LOMETRIC. Example: at
// 254 dpi with both origins at zero, logical (100, -50) maps to pixel (100, 50).
QTransform DeviceContext::LogicalToDevice() const
{
    const double sx = ScaleX();
    const double sy = ScaleY() * YSign();
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x - m_state.windowOrg.x * sx,
                      m_state.viewportOrg.y - m_state.windowOrg.y * sy);
}

QPointF DeviceContext::ToDevice(double x, double y) const
{
    return LogicalToDevice().map(QPointF(x, y));
}

QPoint DeviceContext::ToDevicePixel(int32_t x, int32_t y) const
{
    const QPointF point = ToDevice(x, y);
    return {RoundToInt(point.x()), RoundToInt(point.y())};
}

// Corners are normalised because MM_LOMETRIC flips y, so the logical top lies below the logical
// bottom on the device.
QRect DeviceContext::DeviceBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    const QPoint a = ToDevicePixel(left, top);
    const QPoint b = ToDevicePixel(right, bottom);
    const int x0 = std::min(a.x(), b.x());
    const int y0 = std::min(a.y(), b.y());
    return QRect(x0, y0, std::max(a.x(), b.x()) - x0, std::max(a.y(), b.y()) - y0);
}

Point DeviceContext::LPtoDP(Point point) const
{
    const QPoint device = ToDevicePixel(point.x, point.y);
    return {device.x(), device.y()};
}

// Rounding makes the round trip lossy. At 96 dpi in MM_LOMETRIC, pixel 1 maps to 2.646, which
// becomes logical 3, and logical 3 maps back to pixel 1.134, which becomes 1.
Point DeviceContext::DPtoLP(Point point) const
{
    const QPointF logical = LogicalToDevice().inverted().map(QPointF(point.x, point.y));
    return {RoundToInt(logical.x()), RoundToInt(logical.y())};
}

void DeviceContext::LPtoDP(std::span<Point> points) const
{
    for (Point& point : points)
        point = LPtoDP(point);
}

void DeviceContext::DPtoLP(std::span<Point> points) const
{
    for (Point& point : points)
        point = DPtoLP(point);
}

// HIMETRIC is hundredths of a millimetre, 2540 per inch. Sizes are snapped to whole device pixels
// first, then converted to logical units, and signs are dropped. Example: 2540 at 96 dpi is 96
// pixels, which is 254 units in MM_LOMETRIC.
Size DeviceContext::HimetricToLP(Size size) const
{
    const double pixelsX = std::abs(size.cx) * DpiX() / 2540.0;
    const double pixelsY = std::abs(size.cy) * DpiY() / 2540.0;
    return {RoundToInt(std::round(pixelsX) / ScaleX()), RoundToInt(std::round(pixelsY) / ScaleY())};
}

// ---- Lines and shapes --------------------------------------------------------

Point DeviceContext::MoveTo(int32_t x, int32_t y)
{
    return std::exchange(m_state.position, Point{x, y});
}

Point DeviceContext::GetCurrentPosition() const
{
    return m_state.position;
}

// A pen width of 0 or less draws one device pixel. Other widths are scaled and rounded, with a
// minimum of 1. Example: width 5 in MM_LOMETRIC at 600 dpi is 11.8, drawn as 12 pixels.
void DeviceContext::StrokePath(const QPainterPath& devicePath)
{
    if (m_state.pen.style == PS_NULL)
        return;
    QPainter* painter = Painter();
    if (!painter)
        return;
    const double width = m_state.pen.width <= 0 ? 1.0 : std::max(1.0, std::round(m_state.pen.width * ScaleX()));
    painter->strokePath(devicePath, MakeQPen(m_state.pen, width));
}

void DeviceContext::FillPath(const QPainterPath& devicePath, const Brush& brush)
{
    if (brush.null)
        return;
    if (QPainter* painter = Painter())
        painter->fillPath(devicePath, ToQColor(brush.color));
}

// Both ends are snapped to pixels before drawing. The current position moves even when the pen is
// null or painting cannot begin.
bool DeviceContext::LineTo(int32_t x, int32_t y)
{
    const QPoint from = ToDevicePixel(m_state.position.x, m_state.position.y);
    const QPoint to = ToDevicePixel(x, y);
    m_state.position = {x, y};
    if (m_state.pen.style == PS_NULL)
        return true;
    QPainter* painter = Painter();
    if (!painter)
        return false;
    const double width = m_state.pen.width <= 0 ? 1.0 : std::max(1.0, std::round(m_state.pen.width * ScaleX()));
    painter->setPen(MakeQPen(m_state.pen, width));
    painter->drawLine(from, to);
    return true;
}

// The fill covers the whole box, and the outline is drawn over it. Example: a 10x5 box at the
// origin is outlined from (0,0) to (9,4), so right and bottom stay outside.
bool DeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!Painter())
        return false;
    const QRect box = DeviceBox(left, top, right, bottom);
    if (box.isEmpty())
        return true;
    if (!m_state.brush.null)
        m_painter->fillRect(box, ToQColor(m_state.brush.color));
    // The outline runs through the outermost pixels: the last column and row are right - 1 and bottom - 1.
    QPainterPath outline;
    outline.addRect(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
    StrokePath(outline);
    return true;
}

// Fewer than two points, or no painter, fails. The fill rule follows the poly fill mode: WINDING
// or odd-even for ALTERNATE.
bool DeviceContext::Polygon(std::span<const Point> points)
{
    if (points.size() < 2 || !Painter())
        return false;
    QPolygonF polygon;
    for (const Point& point : points)
        polygon << QPointF(ToDevicePixel(point.x, point.y));
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    path.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    FillPath(path, m_state.brush);
    StrokePath(path);
    return true;
}

void DeviceContext::FillRect(const Rect& rect, const Brush& brush)
{
    if (brush.null)
        return;
    if (QPainter* painter = Painter())
        painter->fillRect(DeviceBox(rect.left, rect.top, rect.right, rect.bottom), ToQColor(brush.color));
}

// Also leaves the background colour set to color, which affects later opaque text.
void DeviceContext::FillSolidRect(const Rect& rect, COLORREF color)
{
    m_state.bkColor = color;
    FillRect(rect, Brush::Solid(color));
}

void DeviceContext::FillSolidRect(int32_t x, int32_t y, int32_t width, int32_t height, COLORREF color)
{
    FillSolidRect(Rect{x, y, x + width, y + height}, color);
}

// Returns the requested colour whether or not anything was painted.
COLORREF DeviceContext::SetPixel(int32_t x, int32_t y, COLORREF color)
{
    if (QPainter* painter = Painter())
        painter->fillRect(QRect(ToDevicePixel(x, y), QSize(1, 1)), ToQColor(color));
    return color;
}

void DeviceContext::DrawImage(const Rect& rect, const QImage& image)
{
    QPainter* painter = Painter();
    if (!painter || image.isNull())
        return;
    // Normalised so that MM_LOMETRIC's flipped y still gives the image a positive size.
    const QRectF target = QRectF(ToDevice(rect.left, rect.top), ToDevice(rect.right, rect.bottom)).normalized();
    painter->drawImage(target, image);
}

// ---- Text --------------------------------------------------------------------

void DeviceContext::ResetFace()
{
    m_face.reset();
}

// Built lazily and cached in m_face, even from const callers. A font height of 0 takes 12 points:
// 16 units in MM_TEXT at 96 dpi, and about 42.3 units in MM_LOMETRIC.
const FontFace& DeviceContext::Face() const
{
    if (!m_face) {
        // A height of 0 asks for the default size: 12 points in logical units.
        const double unitsPerInch = m_state.mapMode == MM_LOMETRIC ? kLometricPerInch : DpiY();
        m_face = std::make_unique<FontFace>(m_state.font, 12.0 / 72.0 * unitsPerInch);
    }
    return *m_face;
}

// The frame scales by ScaleY without YSign, so MM_LOMETRIC text is not mirrored. Rotating by
// -angle turns a positive angle counter-clockwise as seen on the device.
QTransform DeviceContext::TextFrame(QPointF deviceOrigin, double angle) const
{
    // Local frame: x along the baseline, y downward as seen, in logical units.
    QTransform frame;
    frame.translate(deviceOrigin.x(), deviceOrigin.y());
    frame.scale(ScaleX(), ScaleY());
    frame.rotate(-angle);
    return frame;
}

// x and baseline are in the frame's logical units. An opaque background box spans from ascent
// above the baseline for the cell height. Underline is drawn below the baseline and strike-out
// above it, over the run's width.
void DeviceContext::PaintTextRun(const QTransform& frame, const QString& text, double x, double baseline)
{
    QPainter* painter = Painter();
    if (!painter || text.isEmpty())
        return;
    const FontFace& face = Face();
    const TextMetrics& tm = face.Metrics();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const double width = face.Layout(text, glyphs, positions);
    for (QPointF& position : positions)
        position += QPointF(x, baseline);

    painter->save();
    painter->setTransform(frame);
    if (m_state.bkMode == OPAQUE)
        painter->fillRect(QRectF(x, baseline - tm.ascent, width, tm.height), ToQColor(m_state.bkColor));
    const QColor color = ToQColor(m_state.textColor);
    if (!glyphs.isEmpty() && face.Raw().isValid()) {
        QGlyphRun run;
        run.setRawFont(face.Raw());
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter->setPen(color);
        painter->drawGlyphRun(QPointF(0, 0), run);
    }
    if (m_state.font.underline)
        painter->fillRect(QRectF(x, baseline + face.UnderlinePosition(), width, face.UnderlineThickness()), color);
    if (m_state.font.strikeOut)
        painter->fillRect(QRectF(x, baseline - face.StrikeOutPosition(), width, face.StrikeOutThickness()), color);
    painter->restore();
}

// TA_CENTER includes the TA_RIGHT bit, so it is tested whole before TA_RIGHT. TA_BASELINE likewise
// includes TA_BOTTOM.
bool DeviceContext::TextOut(int32_t x, int32_t y, std::string_view text)
{
    if (!Painter())
        return false;
    const FontFace& face = Face();
    const TextMetrics& tm = face.Metrics();
    const QString qtext = FromUtf8(text);
    const double width = face.Width(qtext);
    const uint32_t align = m_state.textAlign;

    double left = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (align & TA_RIGHT)
        left = -width;
    // With TA_TOP the reference point is the text's top, so the baseline lies one ascent below it;
    // with TA_BOTTOM it lies one descent above.
    double baseline = tm.ascent;  // TA_TOP
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -tm.descent;

    PaintTextRun(TextFrame(ToDevicePixel(x, y), face.Angle()), qtext, left, baseline);
    return true;
}

// Prefixes are removed unless DT_NOPREFIX is set. The box height is multiplied by YSign, so an
// MM_LOMETRIC rect with its bottom below its top still has a positive height. The result is the
// height of all lines, or for DT_SINGLELINE the offset plus one cell.
int DeviceContext::DrawText(std::string_view text, Rect& rect, uint32_t format)
{
    const FontFace& face = Face();
    const TextMetrics& tm = face.Metrics();
    QString qtext = FromUtf8(text);
    if (!(format & DT_NOPREFIX))
        qtext = RemovePrefixes(qtext);

    const double boxWidth = std::max(0, rect.right - rect.left);
    const double boxHeight = std::max(0.0, (rect.bottom - rect.top) * YSign());
    const QStringList lines = LayoutLines(qtext, format, boxWidth, face);
    const int cell = tm.height;
    const int total = cell * static_cast<int>(lines.size());

    double top = 0;
    int result = total;
    // Example: box height 50 and cell 16 with DT_VCENTER gives top = floor(17) = 17 and a result
    // of 33.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = std::floor((boxHeight - cell) / 2);
        else if (format & DT_BOTTOM)
            top = boxHeight - cell;
        result = static_cast<int>(top) + cell;
    }

    // Measures only. The rect's width bounds the wrapping; right becomes left plus the widest
    // line, bottom moves by the total height in the mapping's y direction, and nothing is painted.
    if (format & DT_CALCRECT) {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, face.Width(line));
        rect.right = rect.left + static_cast<int32_t>(std::ceil(widest));
        rect.bottom = rect.top + static_cast<int32_t>(YSign() * total);
        return total;
    }

    QPainter* painter = Painter();
    if (!painter)
        return 0;
    const QTransform frame = TextFrame(ToDevicePixel(rect.left, rect.top), face.Angle());
    painter->save();
    // The clip box is built in the text frame and mapped to the device, so rotated text is clipped
    // to a rotated box.
    if (!(format & DT_NOCLIP)) {
        QPainterPath box;
        box.addRect(QRectF(0, 0, boxWidth, boxHeight));
        painter->setClipPath(frame.map(box), Qt::IntersectClip);
    }
    // Lines are one cell apart. A centred or right-aligned line wider than the box gets a negative
    // left and overhangs on the left.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double width = face.Width(lines[i]);
        double left = 0;
        if (format & DT_CENTER)
            left = (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            left = boxWidth - width;
        PaintTextRun(frame, lines[i], left, top + static_cast<double>(i) * cell + tm.ascent);
    }
    painter->restore();
    return result;
}

// Measures the text as one unwrapped line with no prefix handling. The height is always the font's
// cell height.
Size DeviceContext::GetTextExtent(std::string_view text) const
{
    const FontFace& face = Face();
    return {RoundToInt(face.Width(FromUtf8(text))), face.Metrics().height};
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    return Face().Metrics();
}

// ---- Regions and clipping ----------------------------------------------------

bool DeviceContext::FillRgn(const Region& region, const Brush& brush)
{
    if (!Painter())
        return false;
    // The region is in logical units and is mapped to device pixels before filling.
    FillPath(LogicalToDevice().map(region.Path()), brush);
    return true;
}

bool DeviceContext::FrameRgn(const Region& region, const Brush& brush, int32_t width, int32_t height)
{
    QPainter* painter = Painter();
    if (!painter)
        return false;
    if (brush.null || region.IsEmpty())
        return true;
    // A stroke of twice the frame width, clipped to the region, leaves the frame inside it.
    const QPainterPath path = LogicalToDevice().map(region.Path());
    // Half of the stroke falls outside the region and is clipped away, so the visible frame is the
    // larger of the two sizes in device pixels. Example: width 2 and height 3 in MM_TEXT stroke 6
    // pixels, leaving 3 inside.
    const double thickness = 2.0 * std::max(std::abs(width) * ScaleX(), std::abs(height) * ScaleY());
    painter->save();
    painter->setClipPath(path, Qt::IntersectClip);
    painter->strokePath(path, QPen(ToQColor(brush.color), std::max(1.0, thickness)));
    painter->restore();
    return true;
}

// The clip region is applied as stored, without logical-to-device mapping. While painting has not
// begun, Painter() applies it later.
void DeviceContext::ApplyClip()
{
    if (!m_painter || !m_painter->isActive())
        return;
    if (m_state.clip)
        m_painter->setClipPath(m_state.clip->Path(), Qt::ReplaceClip);
    else
        m_painter->setClipping(false);
}

int DeviceContext::SelectClipRgn(const Region* region)
{
    return ExtSelectClipRgn(region, RGN_COPY);
}

// A null region clears the clip, but only with RGN_COPY. Otherwise the region is combined with the
// current clip, or with the whole device surface when there is none. On REGION_ERROR the clip
// stays as it was.
int DeviceContext::ExtSelectClipRgn(const Region* region, int mode)
{
    if (!region) {
        if (mode != RGN_COPY)
            return REGION_ERROR;
        m_state.clip.reset();
        ApplyClip();
        return SIMPLEREGION;
    }
    // Without a clip region the whole device surface is visible.
    Region combined =
        m_state.clip ? *m_state.clip : Region::FromRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    const int kind = combined.Combine(*region, mode);
    if (kind == REGION_ERROR)
        return REGION_ERROR;
    m_state.clip = std::move(combined);
    ApplyClip();
    return kind;
}

int DeviceContext::GetClipRgn(Region& region) const
{
    if (!m_state.clip)
        return 0;
    region = *m_state.clip;
    return 1;
}

int DeviceContext::IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The logical rect is converted to device pixels first, matching the device-space clip held in
    // m_state.
    const QRect box = DeviceBox(left, top, right, bottom);
    const Region region = Region::FromRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    return ExtSelectClipRgn(&region, RGN_AND);
}

// Returns the new depth, so the first save is 1.
int DeviceContext::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

// A positive n restores the nth save, counting from 1. A negative n counts back from the latest,
// so -1 is the most recent. Example: with 3 saves, -1 gives index 2. The chosen save and every
// later one are removed. The face is rebuilt if the font or mapping differs, and the clip is
// reapplied.
bool DeviceContext::RestoreDC(int savedDC)
{
    const int count = static_cast<int>(m_saved.size());
    const int index = savedDC < 0 ? count + savedDC : savedDC - 1;
    if (index < 0 || index >= count)
        return false;
    const bool fontChanged = !(m_saved[index].font == m_state.font) || m_saved[index].mapMode != m_state.mapMode;
    m_state = m_saved[index];
    m_saved.resize(index);
    if (fontChanged)
        ResetFace();
    ApplyClip();
    return true;
}

}  // namespace zb
