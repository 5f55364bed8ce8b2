// The one application object of the test program: the real CZentrobalt,
// offscreen, whose InitInstance the tests run.
#include "MainWindowTestSupport.h"
#include "support/TestApplication.h"

namespace {

auto* const g_environment = static_cast<zb::test::ApplicationEnvironment<CZentrobalt>*>(
    ::testing::AddGlobalTestEnvironment(new zb::test::ApplicationEnvironment<CZentrobalt>("test_mainwindow")));

}  // namespace

CZentrobalt& TestApp()
{
    return g_environment->Application();
}
