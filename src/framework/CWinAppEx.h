#pragma once
// The application base class of the main program: the user-interface
// language with its decimal separator, texts by number through the run-time
// translator, translation of forms and menus, the program directory, file
// versions, the splash window, temporary files and the skin manager.
//
// The language never switches the process-wide C locale: numbers are shown
// and read with DecimalSeparator() passed explicitly, while files, SQL and
// PDF keep the decimal point.
#include "common/logging/TraceLogger.h"
#include "framework/CSplashScreen.h"
#include "framework/CTranslator.h"
#include "framework/FileVersion.h"
#include "framework/InstanceChannel.h"
#include "framework/LanguageLibrary.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CWinAppEx : public QApplication {
public:
    CWinAppEx(int& argc, char** argv);
    ~CWinAppEx() override;

    // The running application object; null when there is none.
    static CWinAppEx* Instance();

    // Start-up and configuration.
    void EnableTranslator(bool on) { m_useTranslator = on; }
    bool IsTranslatorEnabled() const { return m_useTranslator; }
    // The translator's load of a built-in resource by number (ResourceData.h)
    // or of a file: 1 loaded, 0 not.
    int LoadTranslation(int resourceNumber, bool merge);
    int LoadTranslationFile(const std::string& path, bool merge);
    void SetDefaultLanguage(std::string_view code);
    // Application name from the executable, version-compare depth 4, the
    // user's language, and the arguments after the program name. Always true.
    bool InitializeEx();
    // Null: the executable's file name without folder and extension.
    void SetAppName(const char* name);
    const std::string& GetAppName() const { return m_appName; }
    void SetVersionCompareDepth(int depth) { m_versionCompareDepth = depth; }
    const std::vector<std::string>& GetArguments() const { return m_arguments; }

    // Language: a code or English name (any case, blanks around ignored),
    // null for the user's locale; anything unknown is English. With the
    // translator off, a language other than the default one loads the
    // language library <program dir>/<application name>_<code>.so
    // (LanguageResources.h): 2 when it cannot be loaded, 11 when its file
    // version differs from the program's at the version-compare depth;
    // otherwise 0.
    int SetLanguage(const char* codeOrName);
    // The loaded language library's path; empty when the program's own texts serve.
    std::string GetLanguageLibraryPath() const;
    std::string GetLanguage() const;
    std::string GetDefaultLanguage() const;
    // The decimal separator of the current language, for DoubleToText and
    // number entry.
    char DecimalSeparator() const { return m_decimalSeparator; }

    // Texts by number: the translator's text in the current (or given)
    // language, empty when the table lacks the number; with the translator
    // off the language library's string, "?" when there is none (the program
    // itself carries no string resources).
    std::string GetString(unsigned id) const;
    std::string GetString(unsigned id, std::string_view language) const;
    std::string GetStringByName(std::string_view name) const;
    std::string GetStringByName(std::string_view name, std::string_view language) const;
    // The same on the running application; empty text without one.
    static std::string GetAppLanguage();
    static std::string GetAppString(unsigned id, std::string_view language);
    static std::string GetAppStringByName(std::string_view name, std::string_view language);

    // With the translator off only TranslateDialog does something: the
    // language library's texts of the form, when one is loaded.
    void TranslateDialog(unsigned dialogId, QWidget* window) const;
    void TranslateMenu(unsigned menuId, QWidget* menu) const;
    void TranslateControl(unsigned dialogId, QWidget* control) const;

    // The program directory, ending in '/', computed once; empty without an
    // application object.
    static std::string GetAppDirectory();
    static std::string GetModulePath();
    static zb::FileVersion GetFileVersionValue(const char* path);
    static void GetFileVersion(const char* path, uint16_t& major, uint16_t& minor, uint16_t& build, uint16_t& revision);
    // "%d.%d.%d.%d"; null means the executable itself.
    std::string GetFileVersionString(const char* path) const;
    static int CompareVersions(const zb::FileVersion& a, const zb::FileVersion& b, int depth);

    // A new empty file with a unique name beginning with the prefix, in the
    // program's private temporary folder (removed by ExitInstance and at
    // destruction). False, with a log line, on failure.
    bool CreateTempFile(std::string& path, std::string_view prefix);
    // The private temporary folder, made on first use; empty when it cannot be made.
    std::filesystem::path PrivateTempDirectory();

    static const char* GetRevision() { return "248"; }
    static const char* GetRevisionDate() { return "03/09/09 22:09:00"; }

    // The window the single-instance check brings forward.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    QWidget* GetMainWindow() const { return m_mainWindow; }

    // Single-instance check: asks a running instance with the same
    // identification title (the program directory and executable name, or
    // the name alone with the flag) to bring its main window to the front,
    // and gives that window's id, 0 when there is none. From then on this
    // instance answers such requests itself.
    uint64_t FindOtherInstance(bool titleWithoutDirectory);
    std::string IdentificationTitle() const;

    // Splash window.
    void ShowSplashScreen() { m_splash->Show(); }
    void HideSplashScreen() { m_splash->Hide(); }
    void SetSplashVersionPosition(int x, int y) { m_splash->SetVersionPosition(x, y); }
    void SetSplashVersionColor(const QColor& color) { m_splash->SetVersionColor(color); }
    void SetSplashProgressPosition(int x, int y) { m_splash->SetProgressPosition(x, y); }
    void SetSplashProgressText(std::string_view text, int line) { m_splash->SetProgressText(text, line); }
    void SetSplashProgressColor(const QColor& color) { m_splash->SetProgressColor(color); }
    void SetSplashBitmap(int bitmapNumber) { m_splash->SetBitmap(bitmapNumber); }
    CSplashScreen& GetSplashScreen() { return *m_splash; }

    // Skins: forwarded to the skin manager, which logs through this
    // object's "CSkinManager" logger for the loads.
    int LoadSkinFromFile(const std::string& skinName, const std::string& path);
    int LoadSkinFromResource(const std::string& skinName, int xmlResourceNumber, int bitmapResourceNumber);
    void RemoveSkin(const std::string& skinName);
    void RemoveAllSkins();
    int AttachWindow(QWidget* window, const std::string& skinName, bool showPinButtons, bool showRollupButton);
    int DetachWindow(QWidget* window);

    // Call after the event loop ends: hides the splash window and removes the
    // temporary files. Derived programs close their own resources and call it.
    virtual int ExitInstance();

    CTranslator& GetTranslator() { return *m_translator; }

private:
    void RemoveTempFiles();
    void FreeLanguageLibrary();
    uint64_t BringMainWindowForward();

    TraceLogger m_logger;
    TraceLogger m_skinLogger;
    std::unique_ptr<CSplashScreen> m_splash;
    std::optional<std::string> m_programDirectory;
    bool m_useTranslator = false;
    std::string m_defaultLanguage;
    std::string m_language;
    char m_decimalSeparator = '.';
    std::string m_appName;
    int m_versionCompareDepth = 4;
    std::unique_ptr<zb::LanguageLibrary> m_languageLibrary;
    std::unique_ptr<CTranslator> m_translator;
    bool m_titleWithoutDirectory = false;
    zb::InstanceChannel m_instanceChannel;
    QPointer<QWidget> m_mainWindow;
    std::vector<std::string> m_arguments;
    std::filesystem::path m_tempDirectory;
};
