/*
 * Checks how CWinAppEx loads a language library named after the app name: strings and dialog texts
 * come from it, returning to the default language unloads it, and a missing or older library is
 * refused with its own code. All tests share the one application object, so SetUp sets the
 * language options and TearDown puts back English, no app name and the translator on.
 */
#include "framework/CWinAppEx.h"

#include "framework/ControlIds.h"
#include "framework/FrameworkTestApplication.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The translator off, English as the default language, and the test
// libraries <program dir>/ZbLanguageTest_de.so (this build's version) and
// ZbLanguageOld_de.so (0.9.0.0).
class LanguageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.EnableTranslator(false);
        app.SetDefaultLanguage("en");
        app.SetVersionCompareDepth(4);
        app.SetAppName("ZbLanguageTest");
    }

    void TearDown() override
    {
        app.SetLanguage("en");
        app.SetAppName(nullptr);
        app.EnableTranslator(true);
    }

    // RTLD_NOLOAD only finds a library that is already loaded, and the dlclose drops the reference
    // this call took, so checking never changes whether it stays loaded.
    static bool IsLoaded(const std::string& path)
    {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    }

    static std::string LibraryPath(const char* appName) { return CWinAppEx::GetAppDirectory() + appName + "_de.so"; }

    CWinAppEx& app = zb::test::App();
};

TEST_F(LanguageLibraryTest, TakesStringsAndFormTextsFromTheLibraryAndFreesIt)
{
    const std::string path = LibraryPath("ZbLanguageTest");
    // With the translator off and no library, a number gives "?", as 131 still does after the
    // switch to German.
    EXPECT_EQ("?", app.GetString(129));
    ASSERT_EQ(0, app.SetLanguage("german"));
    EXPECT_EQ(path, app.GetLanguageLibraryPath());
    EXPECT_TRUE(IsLoaded(path));
    EXPECT_EQ("Die COM-Umgebung konnte nicht initialisiert werden.", app.GetString(129));
    EXPECT_EQ("Auslegung", app.GetString(137));
    EXPECT_EQ("?", app.GetString(131));

    QWidget form;
    auto* button = new QPushButton(QStringLiteral("Apply"), &form);
    zb::SetControlId(button, 1001);
    auto* other = new QPushButton(QStringLiteral("Other"), &form);
    zb::SetControlId(other, 1002);
    app.TranslateDialog(100, &form);
    EXPECT_EQ(QStringLiteral("Einstellungen"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("Übernehmen"), button->text());
    EXPECT_EQ(QStringLiteral("Other"), other->text());

    // Back to the default language: the program's own texts, the library freed.
    EXPECT_EQ(0, app.SetLanguage("en"));
    EXPECT_EQ("", app.GetLanguageLibraryPath());
    EXPECT_FALSE(IsLoaded(path));
    EXPECT_EQ("?", app.GetString(129));
}

TEST_F(LanguageLibraryTest, RefusesAMissingLibraryAndOneOfAnotherVersion)
{
    app.SetAppName("ZbNoSuchProgram");
    // A missing library gives 2, yet the language still becomes German, decimal comma included.
    EXPECT_EQ(2, app.SetLanguage("de"));
    EXPECT_EQ("de", app.GetLanguage());
    EXPECT_EQ(',', app.DecimalSeparator());

    app.SetAppName("ZbLanguageOld");
    // Code 11 for a library of another version, which is unloaded again.
    EXPECT_EQ(11, app.SetLanguage("de"));
    EXPECT_EQ("", app.GetLanguageLibraryPath());
    EXPECT_FALSE(IsLoaded(LibraryPath("ZbLanguageOld")));
    EXPECT_EQ("?", app.GetString(137));
    EXPECT_EQ("de", app.GetLanguage());

    // At depth 0 no part is compared.
    app.SetVersionCompareDepth(0);
    EXPECT_EQ(0, app.SetLanguage("de"));
    EXPECT_EQ("Auslegung", app.GetString(137));
}

}  // namespace
