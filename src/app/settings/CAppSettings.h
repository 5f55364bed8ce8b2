#pragma once
// The user's program settings: the user-interface language and whether unit
// labels use plain digits instead of superscripts.
//
// They live in the XML file Zentrobalt.cfg in the user's configuration folder
// (never in the program directory, which may not be writable):
//
//   <zentrobalt-settings>
//       <zbt language="de" convertunitlabels="TRUE"/>
//   </zentrobalt-settings>
#include <filesystem>
#include <string>

class CAppSettings {
public:
    CAppSettings();
    virtual ~CAppSettings() = default;

    // "de" when the user's locale (LC_ALL, LC_MESSAGES, LANG) is German, else
    // "en"; unit labels with superscripts.
    void SetDefaults();

    // Reads the file (an empty path means the default file). On false the
    // defaults stay: no file, no XML, or another root element.
    bool Load(const std::filesystem::path& path = {});

    // Writes the file atomically. On false (an unwritable folder) the old file
    // is untouched and the values stay in memory for this run.
    bool Save(const std::filesystem::path& path = {}) const;

    // The default file: Zentrobalt.cfg in the configuration folder.
    static std::filesystem::path DefaultFile();

    // The two-letter code of the user's locale language as the defaults take
    // it: "de" for a German locale name, else "en".
    static std::string LocaleLanguage();

    std::string m_language;
    bool m_convertUnitLabels = false;
};

extern CAppSettings g_appSettings;
