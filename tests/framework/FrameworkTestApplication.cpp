/*
 * Registers the test program's one application environment before any test runs, and App hands out
 * its application object.
 */
#include "framework/FrameworkTestApplication.h"

#include "framework/CWinAppEx.h"
#include "support/TestApplication.h"

namespace zb::test {
namespace {

using Environment = ApplicationEnvironment<CWinAppEx>;

auto* const g_environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment("test_framework")));

}  // namespace

CWinAppEx& App()
{
    return g_environment->Application();
}

}  // namespace zb::test
