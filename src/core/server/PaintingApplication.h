#pragma once
// The core draws its graph images with Qt's painter and measures text with
// Qt's font database, both of which need a QGuiApplication. The core has no
// display, so it makes its own under the offscreen platform.
#include <memory>

class QGuiApplication;

namespace zb {

// The server program's application, from its start to its end.
class ScopedPaintingApplication {
public:
    ScopedPaintingApplication();
    ~ScopedPaintingApplication();
    ScopedPaintingApplication(const ScopedPaintingApplication&) = delete;
    ScopedPaintingApplication& operator=(const ScopedPaintingApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;  // none when the process had one already
};

// For the server, and for the core object used in-process by a program
// without an application: makes one on first use and keeps it until the
// process ends (Qt cannot take an application down from the exit handlers). A
// program with its own keeps it.
void EnsurePaintingApplication();

}  // namespace zb
