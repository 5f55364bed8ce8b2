// The one application object of the test program: the real CZentrobalt,
// offscreen, whose InitInstance the tests run.
#include "MainWindowTestSupport.h"
#include "core/server/CoreRegistration.h"
#include "physical/PhysicalGlobals.h"
#include "support/ChildProcess.h"
#include "support/TestApplication.h"
#include "support/TestEnvironment.h"

namespace {

using Environment = zb::test::TranslatedApplicationEnvironment<CZentrobalt>;

auto* const g_environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment("test_mainwindow")));

}  // namespace

CZentrobalt& TestApp()
{
    return g_environment->Application();
}

CMainFrame* StartMainWindow()
{
    // The user units that a project of an earlier test brought are gone, as
    // at the program's start.
    g_userUnits = CUserUnits();
    zb::test::RegisterModules();
    if (!RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string()) || !TestApp().InitInstance())
        return nullptr;
    return TestApp().MainFrame();
}
