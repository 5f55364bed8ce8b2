/*
 * Creates the single CWinAppEx of the test program from a googletest global environment that is
 * registered during static initialisation, and hands it out through App(). The application is
 * built before the first test and destroyed after the last. SaveScreenshot writes grabbed images
 * into a folder named by an environment variable.
 */
#include "framework/TestApplication.h"

#include "framework/CWinAppEx.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace zb::test {
namespace {

// Owns the application; it is empty before the environment's SetUp and after its TearDown, when
// App() must not be called.
std::unique_ptr<CWinAppEx> g_app;

class ApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");  // a platform given from outside is kept
        // Qt wants a private runtime folder; the scratch one is made 0755.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            ::chmod(runtime, 0700);
        // Static so that argc and argv stay valid for as long as the application object built from
        // them.
        static int argc = 1;
        static char name[] = "test_framework";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<CWinAppEx>(argc, argv);
    }

    void TearDown() override { g_app.reset(); }
};

// googletest takes ownership of the environment; the pointer is kept only so that registration
// runs at start-up.
[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

CWinAppEx& App()
{
    return *g_app;
}

void SaveScreenshot(const QImage& image, std::string_view name)
{
    // An unset or empty variable saves nothing; the name is converted with its explicit length
    // because a string_view need not end in a null.
    if (const char* folder = std::getenv("ZB_SCREENSHOT_DIR"); folder && *folder)
        image.save(QString::fromUtf8(folder) + '/' + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png");
}

}  // namespace zb::test
