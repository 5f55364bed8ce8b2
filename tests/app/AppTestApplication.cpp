// The one application object of the test program, with the built-in
// translator table in English, so that boxes show the program's real texts.
#include "framework/CWinAppEx.h"
#include "support/TestApplication.h"

namespace {

[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new zb::test::TranslatedApplicationEnvironment<CWinAppEx>("test_app"));

}  // namespace
