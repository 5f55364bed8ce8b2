/*
 * Creates one Qt GUI application on demand for the report tests and destroys it in a global test
 * environment's TearDown, after the last test. The application lives in a function-local static,
 * so every caller shares it.
 */
#include "ReportTestApplication.h"

#include "support/QtTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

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
    PrepareQtPlatform();
    // argc and argv are static because QGuiApplication keeps referring to them for its whole life.
    static int argc = 1;
    static char name[] = "test_reports";
    static char* argv[] = {name, nullptr};
    Application() = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace zb::test
