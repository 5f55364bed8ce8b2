#include "WidgetTestSupport.h"

#include "framework/CWinAppEx.h"
#include "physical/CSubstanceDatabase.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace zb::test {
namespace {

constexpr int kTranslatorTable = 145;

std::unique_ptr<CWinAppEx> g_app;
std::unique_ptr<CSubstanceDatabase> g_realUnits;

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
        static char name[] = "test_physicalwidgets";
        static char* argv[] = {name, nullptr};
        g_app = std::make_unique<CWinAppEx>(argc, argv);
        g_app->EnableTranslator(true);
        g_app->LoadTranslation(kTranslatorTable, false);
        g_app->SetDefaultLanguage("en");
        g_app->SetLanguage("en");
    }

    void TearDown() override
    {
        g_realUnits.reset();
        g_app.reset();
    }
};

[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

CWinAppEx& App()
{
    return *g_app;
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
    if (const char* folder = std::getenv("ZB_SCREENSHOT_DIR"); folder && *folder)
        image.save(QString::fromUtf8(folder) + '/' + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                   ".png");
}

}  // namespace zb::test
