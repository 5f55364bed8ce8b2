#pragma once
// The start-up benchmark's probe. When ZENTROBALT_QUIT_WHEN_READY names a
// descriptor, the window's first paint once it is exposed (mapped, and under a
// window manager placed) writes a byte to it and quits the program, so that
// the time to the visible window leaves out the time to end. Header only: the
// benchmark's bare Qt window uses the same probe.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdlib>

namespace zb {

class ReadyProbe final : public QObject {
public:
    // Watches the shown window when the variable is set; the probe belongs to the window.
    static void Watch(QWidget& window)
    {
        const char* descriptor = std::getenv("ZENTROBALT_QUIT_WHEN_READY");
        if (!descriptor || !window.windowHandle())
            return;
        auto* probe = new ReadyProbe(std::atoi(descriptor), window);
        window.installEventFilter(probe);
        window.windowHandle()->installEventFilter(probe);
    }

protected:
    // The window may be painted before it is exposed (then the expose shows
    // that paint) or after: ready once both have happened.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        if ((event->type() == QEvent::Paint || event->type() == QEvent::Expose) && m_painted && !m_told &&
            m_window.windowHandle()->isExposed()) {
            m_told = true;
            // Posted: it runs once this paint or expose has reached the screen.
            QTimer::singleShot(0, this, [descriptor = m_descriptor] {
                if (descriptor > 2) [[maybe_unused]]
                    const auto written = ::write(descriptor, "r", 1);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    ReadyProbe(int descriptor, QWidget& window) : QObject(&window), m_window(window), m_descriptor(descriptor) { }

    QWidget& m_window;
    int m_descriptor;
    bool m_painted = false;
    bool m_told = false;
};

}  // namespace zb
