/*
 * Runs the core server program, where the command line picks unregistration, registration or
 * serving. To serve, it connects the process's device database, registers the interface stub and
 * the class factory, and runs the message loop until the final release of a core object ends it.
 * It then tears down in the reverse order. Start and registration failures are reported and turned
 * into the exit codes that the header declares.
 */
#include "core/server/CoreServerMain.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "core/contract/IZentrobalt_Core.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "core/server/CoreRegistration.h"
#include "core/server/CoreStubRegistration.h"
#include "core/server/DatabaseOpenFailure.h"
#include "core/server/ServerCommandLine.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/LocalServer.h"
#include "platform/eventlog/EventLog.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBoxService.h"

#include <cstdio>

namespace zb {
namespace {

// Joins the arguments with single blanks into the one line that ParseServerCommand reads; no
// arguments give an empty line.
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    return line;
}

// A database that cannot be opened is shown in a message box, written to the trace log and
// reported to the event log, all with the same text.
void ReportDatabaseFailure(HRESULT failure, TraceLogger& logger)
{
    const std::string text = DatabaseOpenFailureText(failure);
    CurrentMessageBoxService().Show(text, "Zentrobalt-Core Critical ERROR", MB_OK | MB_ICONERROR);
    logger.Error("%s[%d] %s", __FILE_NAME__, __LINE__, text.c_str());
    EventLog("Zentrobalt-Core").Report(EventType::Error, text);
}

// Registration that wrote nothing must not look like success to scripts.
int ReportRegistrationFailure(const char* what)
{
    // The folder of the hive written: the machine's at install, else the user's.
    std::fprintf(stderr, "zentrobalt-core: %s failed: the registry in %s could not be changed\n", what,
                 Registry::HiveFile(RegistryHive::ClassesRoot).parent_path().c_str());
    if (const auto problem = Registry::Problem(RegistryHive::ClassesRoot))
        std::fprintf(stderr, "zentrobalt-core: %s\n", problem->c_str());
    return kRegistrationFailureExitCode;
}

int ReportUnregistrablePath(const std::string& path)
{
    std::fprintf(stderr,
                 "zentrobalt-core: registration refused: the path %s holds both a blank and a quote (\"), which "
                 "the server's command line cannot hold; install the program in a folder without quotes\n",
                 path.c_str());
    return kRegistrationFailureExitCode;
}

}  // namespace

int CoreServerMain(const std::vector<std::string>& arguments)
{
    switch (ParseServerCommand(JoinArguments(arguments))) {
    case ServerCommand::Unregister: return UnregisterCoreServer() ? 0 : ReportRegistrationFailure("unregistration");
    case ServerCommand::Register:
        // Checked apart from RegisterCoreServer, which would only answer false for such a path, so
        // that the refusal gets its own message instead of the registry-failure text.
        if (!CanBeLocalServerPath(ExecutablePath()))
            return ReportUnregistrablePath(ExecutablePath());
        return RegisterCoreServer(ExecutablePath()) ? 0 : ReportRegistrationFailure("registration");
    case ServerCommand::Serve: break;
    }

    TraceLogger logger = TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT);
    // The painting application (offscreen) is made by the first graph, so that
    // the client waits for it only when it asks for graphs.
    CoInitialize();
    // Connecting before the class object is registered keeps clients from reaching a core object
    // that has no database.
    if (const HRESULT hr = g_deviceDatabase.Connect(); FAILED(hr)) {
        ReportDatabaseFailure(hr, logger);
        CoUninitialize();
        return kCoreStartFailureExitCode;
    }

    RegisterCoreStub();
    uint32_t cookie = 0;
    CoRegisterClassObject(CLSID_CoZentrobalt_Core, &CoZentrobalt_CoreClassFactory::Instance(),
                          CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    // Returns once the final Release of a core object ends the loop.
    RunMessageLoop();

    // Revoking first stops new core objects from being made while the database and module objects
    // go away.
    CoRevokeClassObject(cookie);
    g_dbData.Free();  // the module objects go while COM is still up
    g_deviceDatabase.Close();
    CoUninitialize();
    logger.Trace("%s[%d] Ending Zentrobalt_Core", __FILE_NAME__, __LINE__);
    return 0;
}

}  // namespace zb
