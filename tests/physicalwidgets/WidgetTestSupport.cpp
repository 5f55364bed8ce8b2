/*
 * Provides the shared widget-test setup on an untranslated ApplicationEnvironment. The global
 * environment owns the CWinAppEx, and LanguageScope switches the language and resets it to
 * English. RecordingMessageBoxes keeps each box and answers OK, and RealUnitsDatabase opens the
 * program folder's database once. TearDown frees that database before the application is torn
 * down. SaveScreenshot writes a PNG only when an environment variable names a folder.
 */
#include "WidgetTestSupport.h"

#include "framework/CWinAppEx.h"
#include "physical/CSubstanceDatabase.h"
#include "support/TestApplication.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace zb::test {
namespace {

std::unique_ptr<CSubstanceDatabase> g_realUnits;

class WidgetEnvironment final : public ApplicationEnvironment<CWinAppEx> {
public:
    WidgetEnvironment() : ApplicationEnvironment("test_physicalwidgets") {}

    void TearDown() override
    {
        g_realUnits.reset();
        ApplicationEnvironment::TearDown();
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

RecordingMessageBoxes::RecordingMessageBoxes() : m_guard(*this) {}

int RecordingMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    messages.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

CSubstanceDatabase& RealUnitsDatabase()
{
    if (!g_realUnits) {
        g_realUnits = std::make_unique<CSubstanceDatabase>();
        EXPECT_EQ(S_OK, g_realUnits->Open(BinDir().string() + "/"));
    }
    return *g_realUnits;
}

void SaveScreenshot(const QImage& image, std::string_view name)
{
    // An unset or empty variable writes nothing; otherwise the file is the name plus ".png" inside
    // that folder.
    if (const char* folder = std::getenv("ZB_SCREENSHOT_DIR"); folder && *folder)
        image.save(QString::fromUtf8(folder) + '/' + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                   ".png");
}

}  // namespace zb::test
