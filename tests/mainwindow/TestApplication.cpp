// The one application object of the test program: the real CZentrobalt,
// offscreen, whose InitInstance the tests run.
#include "MainWindowTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CZentrobalt> g_app;

class ApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt wants a private runtime folder; the scratch one is made 0755.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            ::chmod(runtime, 0700);
        static int argc = 1;
        static char name[] = "test_mainwindow";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<CZentrobalt>(argc, argv);
        g_app->EnableTranslator(true);
        g_app->LoadTranslation(145, false);
        g_app->SetDefaultLanguage("en");
        g_app->SetLanguage("en");
    }

    void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

CZentrobalt& TestApp()
{
    return *g_app;
}
