/*
 * Tests the application settings: the default language taken from the locale variables, the
 * default file's place under XDG_CONFIG_HOME, the exact XML that Save writes and Load reads back,
 * the files Load refuses, and what a failed Save leaves behind. LocaleEnvironment sets LC_ALL,
 * LC_MESSAGES and LANG for the span of one case and restores them in its destructor. Temporary
 * folders and file reading come from the test support helpers.
 */
#include "app/settings/CAppSettings.h"

#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Each Set records the previous value before changing it, so the destructor can also restore
    // variables that were unset.
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
    {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~LocaleEnvironment()
    {
        // Each name is set once per object, so the order of restoring does not matter.
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // nullopt records that the variable was absent, so it is unset again rather than set to
        // empty.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        // Unsetting differs from setting empty: the last locale case sets LC_ALL and LC_MESSAGES
        // to empty and still expects LANG's de.
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

void WriteFile(const fs::path& path, const std::string& contents)
{
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before Load reads it.
    std::ofstream(path, std::ios::binary) << contents;
}

TEST(CAppSettingsTest, DefaultLanguageFollowsTheMessagesLocale)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The cases show LC_ALL taking precedence over LC_MESSAGES and LC_MESSAGES over LANG, an empty
    // variable being skipped, "de" alone or with a region giving de while "dex" does not, and en
    // for everything else, "C" and no variable included.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "de_AT", "de"},
        {nullptr, nullptr, "de", "de"},
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "dex", "en"},
        {nullptr, "de_CH.UTF-8", "en_GB.UTF-8", "de"},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en"},
        {"", "", "de_DE", "de"},
    };
    for (const Case& c : cases) {
        LocaleEnvironment environment(c.lcAll, c.lcMessages, c.lang);
        CAppSettings settings;
        // Streaming LANG names the case that failed.
        EXPECT_EQ(settings.m_language, c.expected) << (c.lang ? c.lang : "(none)");
        // The conversion flag starts false whatever the locale.
        EXPECT_FALSE(settings.m_convertUnitLabels);
    }
}

TEST(CAppSettingsTest, DefaultFileLivesInTheConfigFolder)
{
    // Expects the file in a program folder directly under XDG_CONFIG_HOME.
    const fs::path expected = fs::path(std::getenv("XDG_CONFIG_HOME")) / "zentrobalt" / "Zentrobalt.cfg";
    EXPECT_EQ(CAppSettings::DefaultFile(), expected);
}

TEST(CAppSettingsTest, SaveAndLoadRoundTrip)
{
    LocaleEnvironment environment(nullptr, nullptr, "en_US.UTF-8");
    // The default file, in a config folder that does not exist yet.
    std::error_code ignored;
    // Removing the folder checks that Save creates missing folders; the error_code overload keeps
    // an absent folder from throwing.
    fs::remove_all(CAppSettings::DefaultFile().parent_path(), ignored);

    CAppSettings saved;
    saved.m_language = "de";
    saved.m_convertUnitLabels = true;
    ASSERT_TRUE(saved.Save());
    // The exact bytes: four-space indent, a trailing newline, and the flag written as TRUE.
    EXPECT_EQ(zb::test::ReadWholeFile(CAppSettings::DefaultFile()),
              "<zentrobalt-settings>\n    <zbt language=\"de\" convertunitlabels=\"TRUE\"/>\n</zentrobalt-settings>\n");

    CAppSettings loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.m_language, "de");
    EXPECT_TRUE(loaded.m_convertUnitLabels);

    saved.m_convertUnitLabels = false;
    // A false flag is left out of the file rather than written as FALSE.
    ASSERT_TRUE(saved.Save());
    EXPECT_EQ(zb::test::ReadWholeFile(CAppSettings::DefaultFile()),
              "<zentrobalt-settings>\n    <zbt language=\"de\"/>\n</zentrobalt-settings>\n");
    // Reloading the same object turns its true flag false, so Load resets the flag when the
    // attribute is absent.
    ASSERT_TRUE(loaded.Load());
    EXPECT_FALSE(loaded.m_convertUnitLabels);
}

TEST(CAppSettingsTest, FilesThatAreReadOrRefused)
{
    // With this locale, the default language is de.
    LocaleEnvironment environment(nullptr, nullptr, "de_DE.UTF-8");
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // nullopt: no file
        bool loads;
        const char* language;
        bool convert;
    };
    // Refused files return false and leave the locale default de with the flag false, not the xx
    // and true set before Load, so Load resets its fields before parsing. A root with no zbt loads
    // with those defaults, while a zbt without language gives an empty language. The flag is true
    // for TRUE in any case only, codes are kept as typed, and &amp; is decoded while a bare
    // ampersand and an unfinished character reference stay as written.
    const Case cases[] = {
        {"missing file", std::nullopt, false, "de", false},
        {"not XML", std::string("language=en"), false, "de", false},
        {"unclosed", std::string("<zentrobalt-settings><zbt language=\"en\"/>"), false, "de", false},
        {"wrong root", std::string("<settings><zbt language=\"en\"/></settings>"), false, "de", false},
        {"no zbt", std::string("<zentrobalt-settings/>"), true, "de", false},
        {"no language", std::string("<zentrobalt-settings><zbt/></zentrobalt-settings>"), true, "", false},
        {"flag in any case",
         std::string("<zentrobalt-settings><zbt language=\"en\" convertunitlabels=\"tRuE\"/></zentrobalt-settings>"),
         true, "en", true},
        {"flag not true",
         std::string("<zentrobalt-settings><zbt language=\"en\" convertunitlabels=\"1\"/></zentrobalt-settings>"), true,
         "en", false},
        {"code unchanged", std::string("<zentrobalt-settings><zbt language=\"FR\"/></zentrobalt-settings>"), true, "FR",
         false},
        {"stray ampersand",
         std::string("<zentrobalt-settings><zbt language=\"R&amp;D &Co &#x\xC3\xA4\"/></zentrobalt-settings>"), true,
         "R&D &Co &#x\xC3\xA4", false},
    };
    const fs::path folder = zb::test::MakeTempDir("settings");
    for (const Case& c : cases) {
        const fs::path file = folder / (std::string(c.name) + ".cfg");
        // The missing-file case writes nothing, and each case has its own file name, so no case
        // reads an earlier one's file.
        if (c.contents)
            WriteFile(file, *c.contents);
        CAppSettings settings;
        // Preset values show what Load puts in place of them.
        settings.m_language = "xx";
        settings.m_convertUnitLabels = true;
        EXPECT_EQ(settings.Load(file), c.loads) << c.name;
        EXPECT_EQ(settings.m_language, c.language) << c.name;
        EXPECT_EQ(settings.m_convertUnitLabels, c.convert) << c.name;
    }
}

TEST(CAppSettingsTest, TextsWithAmpersandsSaveAndLoadUnchanged)
{
    const fs::path file = zb::test::MakeTempDir("settings") / "Zentrobalt.cfg";
    // Save must escape each ampersand, so that a text such as "&amp;" reads back as itself and not
    // as "&".
    for (const char* language : {"R&D &Co", "&amp;\xC3\x84&x", "&#65 &#x;"}) {
        CAppSettings settings;
        settings.m_language = language;
        ASSERT_TRUE(settings.Save(file));
        CAppSettings loaded;
        ASSERT_TRUE(loaded.Load(file));
        EXPECT_EQ(loaded.m_language, language);
    }
}

TEST(CAppSettingsTest, FifosAndDevicesAreRefusedAtOnce)
{
    const fs::path fifo = zb::test::MakeTempDir("settings") / "Zentrobalt.cfg";
    // Opening a FIFO for reading can block until a writer appears, and /dev/zero never ends, so
    // Load must refuse both without reading.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/zero")}) {
        CAppSettings settings;
        EXPECT_FALSE(settings.Load(path)) << path;
    }
}

TEST(CAppSettingsTest, UnwritableTargetAnswersFalse)
{
    const fs::path notAFolder = zb::test::MakeTempDir("settings") / "file";
    WriteFile(notAFolder, "x");
    CAppSettings settings;
    settings.m_language = "de";
    // A folder under a regular file cannot be created, so Save answers false without throwing.
    EXPECT_FALSE(settings.Save(notAFolder / "Zentrobalt.cfg"));
    // A failed Save leaves the value in memory as it was.
    EXPECT_EQ(settings.m_language, "de");
    // The regular file standing in the way keeps its contents.
    EXPECT_EQ(zb::test::ReadWholeFile(notAFolder), "x");
}

TEST(CAppSettingsTest, UnwritableFolderKeepsTheValueInMemoryAndTheOldFile)
{
    const fs::path folder = zb::test::MakeTempDir("settings-old");
    const fs::path file = folder / "Zentrobalt.cfg";
    CAppSettings settings;
    settings.m_language = "en";
    ASSERT_TRUE(settings.Save(file));
    const std::string before = zb::test::ReadWholeFile(file);

    // A folder under a regular file, which no one can write, root included.
    const fs::path regular = folder / "regular";
    WriteFile(regular, "x");
    settings.m_language = "de";
    EXPECT_FALSE(settings.Save(regular / "zentrobalt" / "Zentrobalt.cfg"));

    EXPECT_EQ(settings.m_language, "de");
    // The file saved earlier is untouched by the failed Save to the other place.
    EXPECT_EQ(zb::test::ReadWholeFile(file), before);
    EXPECT_EQ(zb::test::ReadWholeFile(regular), "x");
}

}  // namespace
