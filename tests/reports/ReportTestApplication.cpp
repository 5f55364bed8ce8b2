#include "ReportTestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<QGuiApplication>& Application()
{
    static std::unique_ptr<QGuiApplication> application;
    return application;
}

// Ends the application after the last test, before the scratch tree goes.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Application().reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace

namespace zb::test {

void RequireGuiApplication()
{
    if (Application() != nullptr) {
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt insists on a private runtime folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ignored;
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
    static int argc = 1;
    static char name[] = "test_reports";
    static char* argv[] = {name, nullptr};
    Application() = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace zb::test
