/*
 * Sets up what every widget test shares. A global gtest environment owns a translated CWinAppEx,
 * and LanguageScope switches its language and returns to English. RecordingMessageBoxes answers OK
 * and keeps each box's text, caption and flags, and the built Units database is opened on first
 * use. TearDown frees that database before the application's own teardown, so it never outlives
 * the application.
 */
#include "WidgetTestSupport.h"

#include "framework/CWinAppEx.h"
#include "physical/CSubstanceDatabase.h"
#include "support/TestApplication.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace zb::test {
namespace {

std::unique_ptr<CSubstanceDatabase> g_realUnits;

class WidgetEnvironment final : public TranslatedApplicationEnvironment<CWinAppEx> {
public:
    WidgetEnvironment() : TranslatedApplicationEnvironment("test_physicalwidgets") { }

    void TearDown() override
    {
        g_realUnits.reset();
        TranslatedApplicationEnvironment::TearDown();
    }
};

auto* const g_environment = static_cast<WidgetEnvironment*>(::testing::AddGlobalTestEnvironment(new WidgetEnvironment));

}  // namespace

CWinAppEx& App()
{
    return g_environment->Application();
}

LanguageScope::LanguageScope(const char* code)
{
    App().SetLanguage(code);
}

LanguageScope::~LanguageScope()
{
    App().SetLanguage("en");
}

RecordingMessageBoxes::RecordingMessageBoxes() : m_guard(*this)
{ }

int RecordingMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    messages.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

CSubstanceDatabase& RealUnitsDatabase()
{
    if (!g_realUnits) {
        g_realUnits = std::make_unique<CSubstanceDatabase>();
        // A failed open is reported as a test failure, but the object is still kept and returned,
        // so later calls reuse it.
        EXPECT_EQ(S_OK, g_realUnits->Open(BinDir().string() + "/"));
    }
    return *g_realUnits;
}

}  // namespace zb::test
