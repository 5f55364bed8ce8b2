#pragma once
// The one application object of a test program with windows: made before the
// first test (offscreen unless a platform is set) with the built-in translator
// table in English, so that boxes and reports show the program's real texts,
// and destroyed after the last.
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace zb::test {

inline constexpr int kBuiltInTranslatorTable = 145;

template <class App>
class ApplicationEnvironment : public ::testing::Environment {
public:
    explicit ApplicationEnvironment(std::string programName) : m_programName(std::move(programName)) {}

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt wants a private runtime folder; the scratch one is made 0755.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            ::chmod(runtime, 0700);
        m_argv = {m_programName.data(), nullptr};
        m_app = std::make_unique<App>(m_argc, m_argv.data());
        m_app->EnableTranslator(true);
        m_app->LoadTranslation(kBuiltInTranslatorTable, false);
        m_app->SetDefaultLanguage("en");
        m_app->SetLanguage("en");
    }

    void TearDown() override { m_app.reset(); }

    App& Application() { return *m_app; }

private:
    std::string m_programName;
    int m_argc = 1;  // Qt keeps a reference to it
    std::array<char*, 2> m_argv{};
    std::unique_ptr<App> m_app;
};

}  // namespace zb::test
