#pragma once
// The one application object of a test program with windows: made before the
// first test on the platform PrepareQtPlatform chooses and destroyed after
// the last.
#include "support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace zb::test {

template <class App> class ApplicationEnvironment : public ::testing::Environment {
public:
    explicit ApplicationEnvironment(std::string programName) : m_programName(std::move(programName)) { }

    void SetUp() override
    {
        PrepareQtPlatform();
        m_argv = {m_programName.data(), nullptr};
        m_app = std::make_unique<App>(m_argc, m_argv.data());
        Configure(*m_app);
    }

    void TearDown() override { m_app.reset(); }

    App& Application() { return *m_app; }

protected:
    // What the test program sets on its application once it is made.
    virtual void Configure(App&) { }

private:
    std::string m_programName;
    int m_argc = 1;  // Qt keeps a reference to it
    std::array<char*, 2> m_argv{};
    std::unique_ptr<App> m_app;
};

// A program's application (CWinAppEx or one derived from it) with the built-in
// translator table in English, so that boxes and reports show the real texts.
template <class App> class TranslatedApplicationEnvironment : public ApplicationEnvironment<App> {
public:
    using ApplicationEnvironment<App>::ApplicationEnvironment;

protected:
    void Configure(App& app) override
    {
        constexpr int kBuiltInTranslatorTable = 145;
        app.EnableTranslator(true);
        app.LoadTranslation(kBuiltInTranslatorTable, false);
        app.SetDefaultLanguage("en");
        app.SetLanguage("en");
    }
};

}  // namespace zb::test
