// The one application object of the test program, with the built-in
// translator table, so that reports and boxes show the program's real texts.
#include "framework/CWinAppEx.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CWinAppEx> g_app;

class ApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            ::chmod(runtime, 0700);
        static int argc = 1;
        static char name[] = "test_appreports";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<CWinAppEx>(argc, argv);
        g_app->EnableTranslator(true);
        g_app->LoadTranslation(145, false);
        g_app->SetDefaultLanguage("en");
        g_app->SetLanguage("en");
    }

    void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
