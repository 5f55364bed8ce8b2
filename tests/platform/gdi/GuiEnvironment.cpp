// The painting tests need a QGuiApplication (font database) and no display.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt insists on a private runtime folder.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[9] = "test_gdi";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
