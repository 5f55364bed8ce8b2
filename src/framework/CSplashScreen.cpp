/*
 * Keeps all splash state in CSplashScreen and creates the SplashWindow only on the first Show. The
 * window paints by calling back into Paint, so the setters only change state and ask for a repaint
 * of the area they affect. Creating the window centres it, switches on green colour keying, masks
 * it with the region built from the bitmap when one is loaded, and reads the version text. The
 * download callbacks fill the two progress lines.
 */
#include "framework/CSplashScreen.h"

#include "framework/ColorKeyRegion.h"
#include "framework/FileVersion.h"
#include "framework/ResourceData.h"
#include "platform/text/Utf16Prefix.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// This limit also bounds the download line: its buffer holds a file name already cut to this
// length plus 64 characters for the counters, and the formatted result is cut again.
constexpr int kMaxTextLength = 255;

// At most 255 characters, cut between characters, not inside one (an emoji
// counts as two, as it does in the window's text).
std::string CutText(std::string_view text)
{
    return std::string(zb::Utf16Prefix(text, kMaxTextLength));
}

}  // namespace

// The window itself: paints from the splash object's state and swallows
// Enter and Escape so that neither closes it.
class CSplashScreen::SplashWindow final : public QWidget {
public:
    // Holds a reference to its owner; m_window is the owner's last member, so the window is
    // destroyed before any state that Paint reads.
    explicit SplashWindow(const CSplashScreen& owner)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_owner(owner)
    {
        setWindowTitle(QStringLiteral("SplashScreen"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_owner.Paint(painter);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Accepted keys go no further; every other key takes QWidget's normal handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    const CSplashScreen& m_owner;
};

CSplashScreen::CSplashScreen()
{
    m_font.setFamily(QStringLiteral("Liberation Sans"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(13);
    m_font.setWeight(QFont::Normal);
}

CSplashScreen::~CSplashScreen() = default;

QWidget* CSplashScreen::Window() const
{
    return m_window.get();
}

void CSplashScreen::Show()
{
    if (!m_window) {
        m_window = std::make_unique<SplashWindow>(*this);
        InitWindow();
    }
    m_window->show();
    m_window->raise();
}

void CSplashScreen::Hide()
{
    if (m_window)
        m_window->hide();
}

void CSplashScreen::DestroyWindow()
{
    m_window.reset();
}

void CSplashScreen::InitWindow()
{
    // The size is at least 1×1, so a failed or missing bitmap still gives a valid window. The
    // window is centred on the primary screen: a 400×300 bitmap on a 1920×1080 screen at 0,0 is
    // placed at 760,390. Without a screen it goes to 0,0.
    const QSize size(std::max(m_bitmapWidth, 1), std::max(m_bitmapHeight, 1));
    QRect desktop(0, 0, size.width(), size.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->geometry();
    m_window->setGeometry(desktop.x() + (desktop.width() - size.width()) / 2,
                          desktop.y() + (desktop.height() - size.height()) / 2, size.width(), size.height());
    // Colour keying with pure green is set each time the window is created, which replaces values
    // given earlier through SetUseColorKey and SetColorKey; the mask is built only at this point.
    m_useColorKey = true;
    m_keyColor = qRgb(0, 255, 0);
    BuildWindowRegion();
    m_versionText = zb::FileVersionText(zb::BuildFileVersion());
}

void CSplashScreen::BuildWindowRegion()
{
    const QRect client = m_window->rect();
    if (m_useColorKey && !m_bitmap.isNull())
        m_windowRegion = zb::ColorKeyRegion(m_bitmap, m_keyColor, client.size());
    else
        m_windowRegion = QRegion(client);
    m_window->setMask(m_windowRegion);
    m_window->update();
}

void CSplashScreen::Paint(QPainter& painter) const
{
    if (!m_bitmap.isNull())
        painter.drawImage(0, 0, m_bitmap);
    painter.setFont(m_font);
    // The stored y values are text bottoms, so each baseline is raised by the font's descent: with
    // a descent of 3, text at y 200 is drawn on baseline 197.
    const int descent = QFontMetrics(m_font).descent();
    // A zero coordinate on either axis means the position was never set, so that text is skipped.
    if (m_progressX != 0 && m_progressY != 0) {
        painter.setPen(m_progressColor);
        painter.drawText(m_progressX, m_progressY - descent, QString::fromStdString(m_progressLines[0]));
        painter.drawText(m_progressX, m_progressY + m_lineHeight - descent, QString::fromStdString(m_progressLines[1]));
    }
    if (m_versionX != 0 && m_versionY != 0) {
        painter.setPen(m_versionColor);
        painter.drawText(m_versionX, m_versionY - descent, QString::fromStdString(m_versionText));
    }
}

void CSplashScreen::SetVersionPosition(int x, int y)
{
    m_versionX = x;
    m_versionY = y;
}

void CSplashScreen::SetProgressPosition(int x, int y)
{
    // The repaint rectangle reaches from x to the right edge, and from one line above y to one
    // line below, so it covers both lines. With x 20 and y 300 in a 400-wide window it spans
    // 20,287 to 400,313. Before Show, the width comes from the bitmap loaded by SetBitmap.
    const int width = (m_window ? m_window->width() : m_bitmapWidth) - x;
    m_progressX = x;
    m_progressY = y;
    m_progressRect = QRect(QPoint(x, y - m_lineHeight), QPoint(x + width, y + m_lineHeight));
}

void CSplashScreen::SetProgressText(std::string_view text, int line)
{
    if (line < 0 || line > 1)
        return;  // there are two lines only
    m_progressLines[static_cast<size_t>(line)] = CutText(text);
    if (m_window) {
        RepaintProgress();
        // Running pending events lets the repaint happen even while the caller keeps the event
        // loop busy.
        QCoreApplication::processEvents();
    }
}

void CSplashScreen::RepaintProgress()
{
    if (m_window)
        m_window->update(m_progressRect);
}

void CSplashScreen::SetBitmap(int bitmapNumber)
{
    m_bitmapNumber = bitmapNumber;
    LoadBitmap(bitmapNumber);
    m_bitmapWidth = m_bitmap.width();
    m_bitmapHeight = m_bitmap.height();
}

bool CSplashScreen::LoadBitmap(int bitmapNumber)
{
    // The old bitmap is freed first, so a failed load leaves no picture and SetBitmap then records
    // a size of 0×0.
    FreeBitmap();
    const QByteArray data = zb::LoadResourceData(bitmapNumber);
    if (data.isEmpty())
        return false;
    QImage image;
    if (!image.loadFromData(data))
        return false;
    // The image is converted to a fixed 32-bit RGB format before it is painted or turned into the
    // colour-key region.
    m_bitmap = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

void CSplashScreen::FreeBitmap()
{
    m_bitmap = QImage();
}

void CSplashScreen::OnDownloadFile(std::string_view fileName)
{
    // Only the first line is set here; the second line, with the name and the counts, appears from
    // the first kilobyte on.
    m_progressLines[0] = "Aktualisiere Datei";
    m_fileName = CutText(fileName);
    m_downloadedKilobytes = 0;
    RepaintProgress();
}

void CSplashScreen::OnSetFileSize(int kilobytes)
{
    m_fileSizeKilobytes = kilobytes;
}

void CSplashScreen::OnDownloaded1Kb()
{
    ++m_downloadedKilobytes;
    char line[kMaxTextLength + 64];
    std::snprintf(line, sizeof line, "%s %d / %d KB", m_fileName.c_str(), m_downloadedKilobytes, m_fileSizeKilobytes);
    m_progressLines[1] = CutText(line);
    RepaintProgress();
}
