// The zentrobalt program: the sizing application's window on the desktop.
#include "app/program/ReadyProbe.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CZentrobalt.h"
#include "app/ui/TerminationSignals.h"
#include "common/logging/TraceLog.h"
#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/LocalServerActivation.h"
#include "platform/paths/ProgramPaths.h"

#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace {

// The log is opened at level info before anything else runs.
const bool g_logOpened = TraceLog::Instance() && TraceLog::Instance()->Open(nullptr, LEVEL_INFO);

bool HasDisplay()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    (void)g_logOpened;
    if (!HasDisplay()) {
        std::fputs("zentrobalt: no display found; run it on a desktop, or without one as "
                   "xvfb-run -a zentrobalt (or QT_QPA_PLATFORM=offscreen zentrobalt).\n",
                   stderr);
        return 2;
    }
    zb::RemoveStaleTempDirectories();
    zb::RemoveOldMailAttachmentDirectories();
    // Qt keeps its own settings (the file dialog's) in our folder, not at the
    // top of the user's configuration folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(zb::ConfigDirectory().string()));
    QCoreApplication::setOrganizationName(QStringLiteral("zentrobalt"));
    QCoreApplication::setApplicationName(QStringLiteral("zentrobalt"));
    // From here on a termination signal ends the program at any moment, and
    // the core server with it.
    TerminationSignals termination;
    // The core server starts while this program sets up its own window system;
    // the start-up waits for it where it first creates the core object.
    zb::PrestartLocalServer(CLSID_CoZentrobalt_Core);
    CZentrobalt app(argc, argv);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return app.StartUpStatus();
    }
    zb::ReadyProbe::Watch(*app.MainFrame());
    // A SIGTERM during start-up (say under an open-file message) ends it here.
    const int status = termination.Requested() ? 0 : CZentrobalt::exec();
    app.ExitInstance();
    return status;
}
