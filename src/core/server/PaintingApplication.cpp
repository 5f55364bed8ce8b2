#include "core/server/PaintingApplication.h"

#include <QGuiApplication>

namespace zb {
namespace {

std::unique_ptr<QGuiApplication> MakeOffscreenApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    // The platform is the core's own choice: a user's setting could make it
    // look for a display it does not have.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zentrobalt-core";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

ScopedPaintingApplication::ScopedPaintingApplication() : m_application(MakeOffscreenApplication())
{ }

ScopedPaintingApplication::~ScopedPaintingApplication() = default;

void EnsurePaintingApplication()
{
    if (QCoreApplication::instance())
        return;
    // Reachable from here for the process's life, never deleted (see the header).
    static QGuiApplication* const application = MakeOffscreenApplication().release();
    (void)application;
}

}  // namespace zb
