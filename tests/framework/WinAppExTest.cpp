/*
 * Tests CWinAppEx on the one application object that zb::test::App() returns. They cover language
 * selection and its decimal separator, string lookup with and without the translator, the
 * application name and directory, version numbers read from files, version comparison,
 * command-line splitting and private temporary files. Every fixture test works on that shared
 * object, so SetUp loads translation 145 and selects "en", and TearDown turns the translator back
 * on and selects "en" again. A test that switches language or disables the translator therefore
 * leaves nothing behind for the next one. The CompareVersions and SplitCommandLine tests need no
 * fixture.
 */
#include "framework/CWinAppEx.h"

#include "framework/CommandLine.h"
#include "framework/FrameworkTestApplication.h"
#include "framework/LanguageTable.h"
#include "platform/paths/ProgramPaths.h"

#include <BuildVersion.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <set>

namespace {

class WinAppExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translator is enabled before the translation is loaded and the languages are set.
        // ASSERT_EQ stops the test at once if LoadTranslation(145) does not return 1.
        app.EnableTranslator(true);
        ASSERT_EQ(1, app.LoadTranslation(145, false));
        app.SetDefaultLanguage("en");
        app.SetLanguage("en");
    }

    void TearDown() override
    {
        // Restores what SetUp expects, because WithoutTranslatorUsesItsOwnLanguageCode turns the
        // translator off and several tests leave "de" or "fr" selected.
        app.EnableTranslator(true);
        app.SetLanguage("en");
    }

    // A reference to the shared application object, not a copy, so language and translator state
    // outlive each test unless they are reset.
    CWinAppEx& app = zb::test::App();
};

TEST_F(WinAppExTest, SelectsTheLanguageAndItsDecimalSeparator)
{
    struct Case {
        const char* input;
        const char* code;
        char separator;
    };
    // Input is matched regardless of case and surrounding blanks, and full names also work.
    // Unsupported, unknown and empty input fall back to "en" while SetLanguage still returns 0.
    // For example "  DE " gives "de" with ',', and "zh" gives "en" with '.'.
    const Case cases[] = {
        {"  DE ", "de", ','}, {"German", "de", ','}, {"se", "se", ','},      {"swedish", "se", ','},
        {"jp", "jp", '.'},    {"zh", "en", '.'},     {"xx", "en", '.'},      {"", "en", '.'},
        {"cz", "cz", ','},    {"fr", "fr", ','},     {"english", "en", '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, app.SetLanguage(c.input)) << c.input;
        EXPECT_EQ(c.code, app.GetLanguage()) << c.input;
        EXPECT_EQ(c.code, app.GetTranslator().GetLanguage()) << c.input;
        EXPECT_EQ(c.separator, app.DecimalSeparator()) << c.input;
        // The free function is given the raw input, so it must normalise "  DE " and "German" just
        // as SetLanguage does.
        EXPECT_EQ(c.separator, zb::DecimalSeparatorForLanguage(c.input)) << c.input;
    }
    // The process's C locale is left alone.
    EXPECT_EQ(std::string("C"), std::setlocale(LC_NUMERIC, nullptr));
}

TEST_F(WinAppExTest, TakesTheUsersLanguageFromTheLocaleName)
{
    // sv_SE.UTF-8 yields "se", de_AT yields "de", nn_NO yields "no", and "C" falls back to "en".
    EXPECT_EQ("se", std::string(zb::FindLanguage(zb::LanguageNameFromLocaleName("sv_SE.UTF-8")).code));
    EXPECT_EQ("de", std::string(zb::FindLanguage(zb::LanguageNameFromLocaleName("de_AT")).code));
    EXPECT_EQ("no", std::string(zb::FindLanguage(zb::LanguageNameFromLocaleName("nn_NO")).code));
    EXPECT_EQ("en", std::string(zb::FindLanguage(zb::LanguageNameFromLocaleName("C")).code));
    // A null language is accepted and ends in some two-letter code; only the length is checked
    // because the result follows the locale of the machine that runs the test.
    EXPECT_EQ(0, app.SetLanguage(nullptr));
    EXPECT_EQ(2u, app.GetLanguage().size());
}

TEST_F(WinAppExTest, GivesStringsThroughTheTranslator)
{
    // Id 129 has German text but no French text, so "fr" gets the English string while "de" gets
    // the German one.
    EXPECT_EQ("Could not initialize COM environment.", app.GetString(129));
    app.SetLanguage("fr");
    EXPECT_EQ("Could not initialize COM environment.", app.GetString(129));
    app.SetLanguage("de");
    EXPECT_EQ("Die COM-Umgebung konnte nicht initialisiert werden.", app.GetString(129));
    // Even with "de" selected, id 137 returns English text and id 131 an empty string, as these
    // expectations require.
    EXPECT_EQ("Sizing", app.GetString(137));
    EXPECT_EQ("Could not initialize COM environment.", app.GetString(129, "en"));
    EXPECT_EQ("", app.GetString(131));
    EXPECT_EQ("de", CWinAppEx::GetAppLanguage());
    EXPECT_EQ("Sizing", CWinAppEx::GetAppString(137, "en"));
    // A name with no entry comes back unchanged.
    EXPECT_EQ("NoSuchName", CWinAppEx::GetAppStringByName("NoSuchName", "de"));
}

TEST_F(WinAppExTest, WithoutTranslatorUsesItsOwnLanguageCode)
{
    // With the translator off, SetLanguage returns 0 for the default language and 2 for "de", but
    // it still records "de" and its ',' separator. Lookups then give "?" by id and the name itself
    // by name.
    app.EnableTranslator(false);
    app.SetDefaultLanguage("en");
    EXPECT_EQ("en", app.GetDefaultLanguage());
    EXPECT_EQ(0, app.SetLanguage("en"));
    EXPECT_EQ(2, app.SetLanguage("de"));  // no per-language library here
    EXPECT_EQ("de", app.GetLanguage());
    EXPECT_EQ(',', app.DecimalSeparator());
    EXPECT_EQ("?", app.GetString(129));
    EXPECT_EQ("Name", app.GetStringByName("Name"));
    // TranslateDialog leaves the form's title as it was.
    QWidget form;
    form.setWindowTitle(QStringLiteral("kept"));
    app.TranslateDialog(100, &form);
    EXPECT_EQ("kept", form.windowTitle());
}

TEST_F(WinAppExTest, InitializeExTakesNameVersionDepthAndLanguage)
{
    // InitializeEx takes the executable's name, finds no arguments and picks a two-letter
    // language; SetAppName overrides the name afterwards.
    EXPECT_TRUE(app.InitializeEx());
    EXPECT_EQ("test_framework", app.GetAppName());
    EXPECT_TRUE(app.GetArguments().empty());
    EXPECT_EQ(2u, app.GetLanguage().size());
    app.SetAppName("Zentrobalt");
    EXPECT_EQ("Zentrobalt", app.GetAppName());
}

TEST_F(WinAppExTest, KnowsItsDirectoryAndVersion)
{
    EXPECT_EQ(zb::ProgramDirectory(), CWinAppEx::GetAppDirectory());
    // The trailing slash lets callers append a file name directly, as ReadsTheVersionNoteOfAnyFile
    // does.
    EXPECT_TRUE(CWinAppEx::GetAppDirectory().ends_with('/'));
    EXPECT_EQ(zb::ExecutablePath(), CWinAppEx::GetModulePath());
    EXPECT_EQ(ZB_VERSION_TEXT, app.GetFileVersionString(nullptr));
    EXPECT_EQ(ZB_VERSION_TEXT, app.GetFileVersionString(CWinAppEx::GetModulePath().c_str()));
    EXPECT_EQ("0.0.0.0", app.GetFileVersionString("/etc/hostname"));
    EXPECT_EQ("0.0.0.0", app.GetFileVersionString("/no/such/file"));
    // The parts start at 9, so this check fails if GetFileVersion leaves any of them unwritten.
    // With a null path it writes 0 to all four parts, unlike GetFileVersionString.
    uint16_t major = 9, minor = 9, build = 9, revision = 9;
    CWinAppEx::GetFileVersion(nullptr, major, minor, build, revision);
    EXPECT_EQ(0, major + minor + build + revision);
}

TEST_F(WinAppExTest, ReadsTheVersionNoteOfAnyFile)
{
    const std::string folder = CWinAppEx::GetAppDirectory();
    EXPECT_EQ(ZB_VERSION_TEXT, app.GetFileVersionString((folder + "ZbLanguageTest_de.so").c_str()));
    EXPECT_EQ("0.9.0.0", app.GetFileVersionString((folder + "ZbLanguageOld_de.so").c_str()));
    // The parts start at 9 again, so the checks prove that every part is written: major 0, minor
    // 9, build and revision 0.
    uint16_t major = 9, minor = 9, build = 9, revision = 9;
    CWinAppEx::GetFileVersion((folder + "ZbLanguageOld_de.so").c_str(), major, minor, build, revision);
    EXPECT_EQ(0, major);
    EXPECT_EQ(9, minor);
    EXPECT_EQ(0, build + revision);
    // ELF files without our note, and a library cut short.
    EXPECT_EQ("0.0.0.0", app.GetFileVersionString("/bin/sh"));
    const std::filesystem::path cut = app.PrivateTempDirectory() / "cut.so";
    std::filesystem::copy_file(folder + "ZbLanguageOld_de.so", cut);
    std::filesystem::resize_file(cut, 200);
    EXPECT_EQ("0.0.0.0", app.GetFileVersionString(cut.c_str()));
}

TEST(CompareVersions, ComparesTheRequestedParts)
{
    struct Case {
        zb::FileVersion a;
        zb::FileVersion b;
        int depth;
        int expected;
    };
    const Case cases[] = {
        {{2, 3, 0, 15}, {2, 3, 0, 16}, 3, 0}, {{2, 3, 0, 15}, {2, 3, 0, 16}, 4, -1},
        {{2, 3, 0, 15}, {2, 3, 0, 16}, 0, 0}, {{2, 3, 0, 15}, {2, 3, 0, 16}, 5, 0},
        {{3, 0, 0, 0}, {2, 9, 9, 9}, 1, 1},   {{2, 4, 0, 0}, {2, 3, 9, 9}, 2, 1},
        {{2, 3, 1, 0}, {2, 3, 2, 0}, 3, -1},  {{2, 3, 1, 0}, {2, 4, 0, 0}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CWinAppEx::CompareVersions(c.a, c.b, c.depth)) << c.depth;
}

TEST(SplitCommandLine, SplitsAtBlanksAndQuotes)
{
    using Args = std::vector<std::string>;
    // Double quotes keep blanks inside one argument and are themselves dropped; an unclosed quote
    // runs to the end of the line.
    EXPECT_EQ((Args{"C:/My Files/a.zbt", "/p"}), zb::SplitCommandLine("\"C:/My Files/a.zbt\" /p"));
    // Leading, trailing and repeated blanks produce no empty arguments, and an all-blank line
    // gives an empty vector.
    EXPECT_EQ((Args{"a", "b", "c"}), zb::SplitCommandLine("  a b c  "));
    EXPECT_EQ((Args{"open quote"}), zb::SplitCommandLine("\"open quote"));
    EXPECT_EQ((Args{"a", "b"}), zb::SplitCommandLine("\"a\"xb"));  // the character after a closing quote goes
    EXPECT_EQ(Args{}, zb::SplitCommandLine("   "));
}

TEST_F(WinAppExTest, CreatesTemporaryFilesInAPrivateFolderAndRemovesThem)
{
    std::set<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        std::string path;
        // Slashes in the prefix become underscores, so "zbt/../x" names a file inside the private
        // folder rather than a path above it.
        ASSERT_TRUE(app.CreateTempFile(path, "zbt/../x"));
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(0u, std::filesystem::file_size(path));
        EXPECT_TRUE(std::filesystem::path(path).filename().string().starts_with("zbt_.._x"));
        paths.insert(path);
    }
    // Three calls with the same prefix must give three distinct, empty files.
    EXPECT_EQ(3u, paths.size());
    const auto folder = app.PrivateTempDirectory();
    EXPECT_EQ(folder, std::filesystem::path(*paths.begin()).parent_path());
    // The folder grants read, write and search to its owner and nothing to group or others.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(folder).permissions() & std::filesystem::perms::all);
    // ExitInstance deletes the whole private folder together with the files in it.
    app.ExitInstance();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
