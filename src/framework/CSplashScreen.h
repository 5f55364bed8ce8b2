#pragma once
// A borderless window showing a bitmap shaped by its green pixels, the
// program's version and two lines of update progress. The object exists
// without a window until Show; update progress arrives as plain calls.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

class QPainter;
class QWidget;

class CSplashScreen {
public:
    CSplashScreen();
    ~CSplashScreen();

    CSplashScreen(const CSplashScreen&) = delete;
    CSplashScreen& operator=(const CSplashScreen&) = delete;

    // Creates the window centred on the screen in the bitmap's size, or
    // shows it again.
    void Show();
    // Hides the window when there is one; it is not destroyed.
    void Hide();
    // Destroys the window (the object stays).
    void DestroyWindow();

    // Both coordinates must be non-zero for the version text to be drawn; y
    // is the bottom of the text.
    void SetVersionPosition(int x, int y);
    void SetVersionColor(const QColor& color) { m_versionColor = color; }
    // Line 1 is drawn with its bottom at y, line 2 one line lower.
    void SetProgressPosition(int x, int y);
    // Line 0 or 1; at most 255 characters are kept. Repaints and runs the
    // pending events when the window exists.
    void SetProgressText(std::string_view text, int line);
    void SetProgressColor(const QColor& color) { m_progressColor = color; }

    // Loads the bitmap resource of that number (see ResourceData.h) and takes
    // its size; without one the window has no picture.
    void SetBitmap(int bitmapNumber);
    bool LoadBitmap(int bitmapNumber);
    void FreeBitmap();

    void SetUseColorKey(bool use) { m_useColorKey = use; }
    void SetColorKey(QRgb color) { m_keyColor = color; }
    const QRegion& GetWindowRegion() const { return m_windowRegion; }

    // Update progress: a file starts, its size in kilobytes, one more kilobyte.
    void OnDownloadFile(std::string_view fileName);
    void OnSetFileSize(int kilobytes);
    void OnDownloaded1Kb();

    // The window, null before the first Show.
    QWidget* Window() const;
    const std::string& GetVersionText() const { return m_versionText; }
    const std::string& GetProgressLine(int line) const { return m_progressLines.at(static_cast<size_t>(line)); }

private:
    class SplashWindow;
    friend class SplashWindow;

    void InitWindow();
    void BuildWindowRegion();
    void Paint(QPainter& painter) const;
    void RepaintProgress();

    int m_versionX = 0;
    int m_versionY = 0;
    QColor m_versionColor = Qt::black;
    std::string m_versionText;
    int m_progressX = 0;
    int m_progressY = 0;
    QRect m_progressRect;
    std::array<std::string, 2> m_progressLines;
    QColor m_progressColor = Qt::black;
    QFont m_font;
    int m_lineHeight = 13;
    std::string m_fileName;
    int m_downloadedKilobytes = 0;
    int m_fileSizeKilobytes = 0;
    bool m_useColorKey = false;
    QRgb m_keyColor = 0;
    QRegion m_windowRegion;
    QImage m_bitmap;  // null when none is loaded
    int m_bitmapNumber = 0;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
    std::unique_ptr<QWidget> m_window;
};
