/*
 * Implements the application object. Each text, language and translation call checks
 * m_useTranslator and goes either to the run-time CTranslator or to a per-language shared library
 * that SetLanguage loads. The static helpers reach the running object through Instance() and give
 * empty results when there is none. Temporary files share one private folder, made on first use
 * and removed by ExitInstance or the destructor. FindOtherInstance both asks an earlier instance
 * over a named channel and starts listening, so later instances reach this one's main window.
 */
#include "framework/CWinAppEx.h"

#include "common/logging/TraceLog.h"
#include "framework/CSkinManager.h"
#include "framework/LanguageTable.h"
#include "platform/paths/ProgramPaths.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

#include <unistd.h>

namespace {

TraceLogger MakeLogger(const char* name)
{
    return TraceLog::Instance()->CreateLogger(name, LEVEL_PARENT);
}

// The executable's file name without folder and without the text from its last '.'.
std::string ExecutableBaseName()
{
    std::string name = std::filesystem::path(zb::ExecutablePath()).filename().string();
    // Only the last dot counts: "app.bin" gives "app", and "app.tar.gz" gives "app.tar".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

}  // namespace

// The splash window and the translator are created here and reset only in the destructor, so the
// forwarding methods dereference them without checks.
CWinAppEx::CWinAppEx(int& argc, char** argv)
    : QApplication(argc, argv),
      m_logger(MakeLogger("CWinAppEx")),
      m_skinLogger(MakeLogger("CSkinManager")),
      m_splash(std::make_unique<CSplashScreen>()),
      m_translator(std::make_unique<CTranslator>())
{
    // QApplication takes the environment's locale for the C library too,
    // which would put a decimal comma into every printf and strtod of files,
    // SQL and PDF. Numbers follow the language only where they are shown.
    std::setlocale(LC_NUMERIC, "C");
}

CWinAppEx::~CWinAppEx()
{
    // Clears the skin manager's pointer to m_skinLogger, which is a member of this object, before
    // the manager is destroyed. If ExitInstance already removed the temporary folder,
    // RemoveTempFiles finds an empty path and returns.
    CSkinManager::GetInstance()->SetLogger(nullptr);
    CSkinManager::DestroyInstance();
    FreeLanguageLibrary();
    m_splash.reset();
    m_translator.reset();
    RemoveTempFiles();
}

CWinAppEx* CWinAppEx::Instance()
{
    // dynamic_cast gives null both when no application exists and when the application object is
    // not a CWinAppEx.
    return dynamic_cast<CWinAppEx*>(QCoreApplication::instance());
}

int CWinAppEx::LoadTranslation(int resourceNumber, bool merge)
{
    return m_translator->LoadFromResource(resourceNumber, merge);
}

int CWinAppEx::LoadTranslationFile(const std::string& path, bool merge)
{
    return m_translator->LoadFromFile(path, merge);
}

void CWinAppEx::SetDefaultLanguage(std::string_view code)
{
    // With the translator off only the first two characters are kept, so "de_DE" becomes "de".
    // SetLanguage compares the chosen code against this value to decide whether to load a library.
    if (m_useTranslator)
        m_translator->SetFallbackLanguage(code);
    else
        m_defaultLanguage = std::string(code.substr(0, 2));
}

bool CWinAppEx::InitializeEx()
{
    m_titleWithoutDirectory = false;
    // SetAppName must run before SetLanguage, because the library path is built from m_appName.
    SetAppName(nullptr);
    SetVersionCompareDepth(4);
    SetLanguage(nullptr);
    // The shell has already split the command line into arguments.
    const QStringList arguments = QCoreApplication::arguments();
    // With only the program name present, m_arguments keeps its earlier contents; "prog a b" gives
    // {"a", "b"}.
    if (arguments.size() > 1) {
        m_arguments.clear();
        for (qsizetype i = 1; i < arguments.size(); ++i)
            m_arguments.push_back(arguments[i].toStdString());
    }
    return true;
}

void CWinAppEx::SetAppName(const char* name)
{
    m_appName = name ? name : ExecutableBaseName();
}

int CWinAppEx::SetLanguage(const char* codeOrName)
{
    const std::string input =
        codeOrName ? std::string(codeOrName) : zb::LanguageNameFromLocaleName(QLocale::system().name().toStdString());
    const zb::LanguageInfo& language = zb::FindLanguage(input);
    // The code and the separator are stored before any library work, so they change even when the
    // result is 2 or 11.
    m_language = language.code;
    m_decimalSeparator = language.decimalSeparator;
    if (m_useTranslator) {
        m_translator->SetLanguage(language.code);
        return 0;
    }
    const std::string libraryPath = GetAppDirectory() + m_appName + "_" + m_language + ".so";
    // The previous library is freed before the checks, so a switch that fails leaves no library
    // loaded.
    FreeLanguageLibrary();
    if (m_language == m_defaultLanguage)
        return 0;  // the program's own texts serve
    auto library = zb::LanguageLibrary::Load(libraryPath);
    if (!library)
        return 2;
    const zb::FileVersion programVersion = GetFileVersionValue(GetModulePath().c_str());
    const zb::FileVersion libraryVersion = GetFileVersionValue(libraryPath.c_str());
    if (CompareVersions(programVersion, libraryVersion, m_versionCompareDepth) != 0)
        return 11;  // freed on leaving
    m_languageLibrary = std::move(library);
    return 0;
}

void CWinAppEx::FreeLanguageLibrary()
{
    m_languageLibrary.reset();
}

std::string CWinAppEx::GetLanguageLibraryPath() const
{
    return m_languageLibrary ? m_languageLibrary->Path() : std::string();
}

std::string CWinAppEx::GetLanguage() const
{
    return m_useTranslator ? m_translator->GetLanguage() : m_language;
}

std::string CWinAppEx::GetDefaultLanguage() const
{
    return m_useTranslator ? m_translator->GetFallbackLanguage() : m_defaultLanguage;
}

std::string CWinAppEx::GetString(unsigned id) const
{
    return GetString(id, {});
}

std::string CWinAppEx::GetString(unsigned id, std::string_view language) const
{
    if (!m_useTranslator) {
        // The language argument plays no part here; the loaded library holds a single language.
        const auto text = m_languageLibrary ? m_languageLibrary->String(id) : std::nullopt;
        return text.value_or("?");
    }
    return m_translator->GetString(static_cast<int>(id), language);
}

std::string CWinAppEx::GetStringByName(std::string_view name) const
{
    return GetStringByName(name, {});
}

std::string CWinAppEx::GetStringByName(std::string_view name, std::string_view language) const
{
    // With the translator off, the name itself comes back as the text.
    if (!m_useTranslator)
        return std::string(name);
    return m_translator->GetStringByName(name, language);
}

std::string CWinAppEx::GetAppLanguage()
{
    const CWinAppEx* app = Instance();
    return app ? app->GetLanguage() : std::string();
}

std::string CWinAppEx::GetAppString(unsigned id, std::string_view language)
{
    const CWinAppEx* app = Instance();
    return app ? app->GetString(id, language) : std::string();
}

std::string CWinAppEx::GetAppStringByName(std::string_view name, std::string_view language)
{
    const CWinAppEx* app = Instance();
    return app ? app->GetStringByName(name, language) : std::string();
}

void CWinAppEx::TranslateDialog(unsigned dialogId, QWidget* window) const
{
    // The translator receives the window even when it is null; the library is used only with a
    // non-null window.
    if (m_useTranslator)
        m_translator->TranslateDialog(static_cast<int>(dialogId), window);
    else if (m_languageLibrary && window)
        m_languageLibrary->TranslateDialog(dialogId, *window);
}

void CWinAppEx::TranslateMenu(unsigned menuId, QWidget* menu) const
{
    if (m_useTranslator)
        m_translator->TranslateMenu(static_cast<int>(menuId), menu);
}

void CWinAppEx::TranslateControl(unsigned dialogId, QWidget* control) const
{
    if (m_useTranslator)
        m_translator->TranslateControl(static_cast<int>(dialogId), control);
}

std::string CWinAppEx::GetAppDirectory()
{
    CWinAppEx* app = Instance();
    if (!app)
        return {};
    // The directory is computed on the first call and cached on the running object, so this static
    // method still writes member state.
    if (!app->m_programDirectory)
        app->m_programDirectory = zb::ProgramDirectory();
    return *app->m_programDirectory;
}

std::string CWinAppEx::GetModulePath()
{
    return zb::ExecutablePath();
}

zb::FileVersion CWinAppEx::GetFileVersionValue(const char* path)
{
    return path ? zb::FileVersionOf(path) : zb::FileVersion{};
}

void CWinAppEx::GetFileVersion(const char* path, uint16_t& major, uint16_t& minor, uint16_t& build, uint16_t& revision)
{
    const zb::FileVersion version = GetFileVersionValue(path);
    major = version.major;
    minor = version.minor;
    build = version.build;
    revision = version.revision;
}

std::string CWinAppEx::GetFileVersionString(const char* path) const
{
    const std::string modulePath = GetModulePath();
    // The executable path is kept in a local so its c_str() stays valid during the call; a null
    // path means the executable itself.
    return zb::FileVersionText(GetFileVersionValue(path ? path : modulePath.c_str()));
}

int CWinAppEx::CompareVersions(const zb::FileVersion& a, const zb::FileVersion& b, int depth)
{
    return zb::CompareFileVersions(a, b, depth);
}

std::filesystem::path CWinAppEx::PrivateTempDirectory()
{
    // An empty result is not cached, so every later call tries to create the folder again.
    if (m_tempDirectory.empty())
        m_tempDirectory = zb::CreatePrivateTempDirectory();
    return m_tempDirectory;
}

bool CWinAppEx::CreateTempFile(std::string& path, std::string_view prefix)
{
    const std::filesystem::path folder = PrivateTempDirectory();
    if (folder.empty()) {
        // errno is read at once, before the logging calls can overwrite it.
        const int error = errno;
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("GetTempPath failed");
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("lastError [%d] '%s'", error, std::strerror(error));
        return false;
    }
    // The prefix names a file, never a folder.
    std::string name(prefix);
    // A prefix "rep/a" becomes the pattern "<folder>/rep_aXXXXXX".
    std::replace(name.begin(), name.end(), '/', '_');
    std::string pattern = (folder / (name + "XXXXXX")).string();
    // mkstemp replaces the six X's in place and creates the file exclusively, so afterwards
    // pattern holds the final name. The descriptor is closed because only the name is handed back.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        const int error = errno;
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("GetTempFileName failed");
        m_logger.SetSourcePosition(__LINE__, __FILE_NAME__).Error("lastError [%d] '%s'", error, std::strerror(error));
        return false;
    }
    ::close(descriptor);
    path = pattern;
    return true;
}

void CWinAppEx::RemoveTempFiles()
{
    if (m_tempDirectory.empty())
        return;
    // The error_code overload keeps a failed removal from throwing, which matters when this runs
    // in the destructor. Clearing the path makes the next PrivateTempDirectory create a new
    // folder.
    std::error_code ignored;
    std::filesystem::remove_all(m_tempDirectory, ignored);
    m_tempDirectory.clear();
}

int CWinAppEx::ExitInstance()
{
    HideSplashScreen();
    RemoveTempFiles();
    return 0;
}

int CWinAppEx::LoadSkinFromFile(const std::string& skinName, const std::string& path)
{
    CSkinManager* manager = CSkinManager::GetInstance();
    // The logger is attached again on every load, because the destructor clears it from the
    // manager.
    manager->SetLogger(&m_skinLogger);
    return manager->LoadSkinFromFile(skinName, path);
}

int CWinAppEx::LoadSkinFromResource(const std::string& skinName, int xmlResourceNumber, int bitmapResourceNumber)
{
    CSkinManager* manager = CSkinManager::GetInstance();
    manager->SetLogger(&m_skinLogger);
    return manager->LoadSkinFromResource(skinName, xmlResourceNumber, bitmapResourceNumber);
}

void CWinAppEx::RemoveSkin(const std::string& skinName)
{
    CSkinManager::GetInstance()->RemoveSkin(skinName);
}

void CWinAppEx::RemoveAllSkins()
{
    CSkinManager::GetInstance()->RemoveAllSkins();
}

int CWinAppEx::AttachWindow(QWidget* window, const std::string& skinName, bool showPinButtons, bool showRollupButton)
{
    return CSkinManager::GetInstance()->AttachWindow(window, skinName, showPinButtons, showRollupButton);
}

int CWinAppEx::DetachWindow(QWidget* window)
{
    return CSkinManager::GetInstance()->DetachWindow(window);
}

std::string CWinAppEx::IdentificationTitle() const
{
    const std::string name = ExecutableBaseName();
    // With directory "/opt/zb/" and executable "app", the title is "/opt/zb/app"; with the flag
    // set it is only "app".
    return m_titleWithoutDirectory ? name : GetAppDirectory() + name;
}

uint64_t CWinAppEx::FindOtherInstance(bool titleWithoutDirectory)
{
    // The flag is stored so that IdentificationTitle, when called on its own later, gives the same
    // title.
    m_titleWithoutDirectory = titleWithoutDirectory;
    const std::string title = IdentificationTitle();
    const QString channel = zb::InstanceChannel::NameFor(title);
    // An instance that already listens is the one every other instance finds.
    const uint64_t found = m_instanceChannel.IsListeningOn(channel)
        ? 0
        : zb::InstanceChannel::AskRunningInstance(channel, title).value_or(0);
    m_logger.Trace("%s[%d] ::FindWindow('%s')=0x%08X", __FILE_NAME__, __LINE__, title.c_str(),
                   static_cast<unsigned>(found));
    // Listening is tried even when another instance answered. The error is logged only when
    // listening fails and no other instance was found.
    if (!m_instanceChannel.Listen(channel, [this] { return BringMainWindowForward(); }) && found == 0)
        m_logger.Error("%s[%d] RegisterWindowMessage('IsOtherInstanceRunningCheck')=0", __FILE_NAME__, __LINE__);
    return found;
}

uint64_t CWinAppEx::BringMainWindowForward()
{
    // The QPointer turns null once the window is deleted, and the result is then 0.
    QWidget* window = m_mainWindow;
    if (!window)
        return 0;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return static_cast<uint64_t>(window->winId());
}
