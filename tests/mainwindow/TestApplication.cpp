// The one application object of the test program: the real CZentrobalt,
// offscreen, whose InitInstance the tests run.
#include "MainWindowTestSupport.h"
#include "support/TestApplication.h"

namespace {

using Environment = zb::test::TranslatedApplicationEnvironment<CZentrobalt>;

auto* const g_environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment("test_mainwindow")));

}  // namespace

CZentrobalt& TestApp()
{
    return g_environment->Application();
}
