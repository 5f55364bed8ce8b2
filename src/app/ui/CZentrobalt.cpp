#include "app/ui/CZentrobalt.h"

#include "app/model/CProjectData.h"
#include "app/model/VersionText.h"
#include "app/reports/CReportCommands.h"
#include "app/reports/PrinterPrintService.h"
#include "app/settings/CAppSettings.h"
#include "app/sizing/CoreCallLog.h"
#include "app/sizing/CoreInterface.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CZentrobaltDoc.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/QtMessageBoxService.h"
#include "common/logging/TraceLog.h"
#include "common/text/TextIds.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "framework/ApplicationTexts.h"
#include "physical/PhysicalGlobals.h"
#include "platform/com/ComRuntime.h"
#include "platform/oledb/DatabaseFailureReason.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/ui/ConsoleMessageBoxService.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPrinterInfo>

#include <cstdlib>
#include <filesystem>
#include <future>

namespace {

constexpr int kTranslatorResource = 145;

TraceLogger ApplicationLogger()
{
    TraceLog* log = TraceLog::Instance();
    return log ? log->CreateLogger("CZentrobalt", LEVEL_PARENT) : TraceLogger();
}

// Boxes go to the console under the test switch, so a start-up failure of
// the real program can be checked without a display.
std::unique_ptr<zb::MessageBoxService> MakeBoxService()
{
    const char* consoleBoxes = std::getenv("ZENTROBALT_CONSOLE_BOXES");
    if (consoleBoxes && *consoleBoxes && std::string(consoleBoxes) != "0")
        return std::make_unique<zb::ConsoleMessageBoxService>();
    return std::make_unique<zb::QtMessageBoxService>();
}

// A text the core answers, or "?" when the call fails, which is logged.
std::string ResultText(IZentrobalt_Core& core, const char* name, TraceLogger& logger)
{
    Variant value;
    if (const HRESULT hr = core.GetResultVariable(0, name, value); FAILED(hr)) {
        zb::LogFailedCoreCall(logger, "CZentrobalt.cpp", __LINE__, std::string("GetResultVariable('") + name + "')",
                              core, hr);
        return "?";
    }
    return value.GetBstr();
}

}  // namespace

CZentrobalt::CZentrobalt(int& argc, char** argv)
    : CWinAppEx(argc, argv),
      m_logger(ApplicationLogger()),
      m_boxes(MakeBoxService()),
      m_boxesInstalled(std::make_unique<zb::MessageBoxServiceOverride>(*m_boxes))
{ }

CZentrobalt::~CZentrobalt()
{
    m_mainFrame.reset();
}

std::string CZentrobalt::DatabaseDirectory() const
{
    return m_databaseDirectory.empty() ? zb::ProgramDirectory() : m_databaseDirectory;
}

bool CZentrobalt::Fail(unsigned messageId)
{
    zb::CurrentMessageBoxService().Show(GetString(messageId), ApplicationTexts().Caption(IDS_ERROR), MB_ICONERROR);
    return false;
}

bool CZentrobalt::InitInstance()
{
    // Qt reads the system's list of fonts on first use, which the window's
    // first text would wait for: it is read meanwhile, while the core starts.
    const std::future<void> fonts = std::async(std::launch::async, [] { QFontDatabase::families(); });
    m_startUpStatus = 1;
    EnableTranslator(true);
    LoadTranslation(kTranslatorResource, false);
    SetDefaultLanguage("en");
    InitializeEx();
    g_projectData.m_programVersion = GetFileVersionString(nullptr);

    g_appSettings.Load();
    SetLanguage(g_appSettings.m_language.c_str());
    m_qtTexts.Load(GetLanguage());

    HRESULT hr = CoInitialize();
    if (FAILED(hr)) {
        m_logger.Error("%s[%d] CoInitializeEx: 0x%08x", "CZentrobalt.cpp", __LINE__, static_cast<unsigned>(hr));
        return Fail(IDS_ERROR_NO_COM);
    }
    m_comInitialised = true;

    zb::RegisterCoreProxy();
    hr =
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, g_IZbt.PutVoid());
    if (FAILED(hr) || !g_IZbt) {
        g_IZbt = nullptr;
        zb::LogFailedCoreCreation(m_logger, "CZentrobalt.cpp", __LINE__, hr);
        LogDeviceDatabaseProblem();
        return Fail(IDS_ERROR_NO_ZBT);
    }
    g_projectData.m_coreVersion = ResultText(*g_IZbt, "Version", m_logger);
    if (g_projectData.m_coreVersion != "?")
        g_projectData.m_coreVersion = TrimCoreVersion(g_projectData.m_coreVersion);
    // The core loads its database while this program opens its own and builds
    // its window, which nobody sees before the start-up has succeeded; the
    // failures are told in their order all the same.
    std::future<HRESULT> update = std::async(std::launch::async, [core = g_IZbt] {
        Variant unused;
        return core->UpdateDatabase(unused);
    });
    const bool substanceOpen = OpenSubstanceDatabase();
    const bool deviceOpen = substanceOpen && OpenDeviceDatabase();
    if (deviceOpen)
        m_mainFrame = std::make_unique<CMainFrame>(ApplicationTexts(), m_deviceDatabase, m_printer);

    hr = update.get();
    if (FAILED(hr)) {
        // A module the core could not create is the core's only other failure.
        const std::string reason =
            hr == E_FAIL ? "a calculation module could not be created" : zb::DatabaseFailureReason(hr);
        m_logger.Error("%s[%d] g_IZbt->UpdateDatabase(): 0x%08x: %s%s", "CZentrobalt.cpp", __LINE__,
                       static_cast<unsigned>(hr), reason.c_str(), zb::CallLimitNote(*g_IZbt, hr).c_str());
        // The start-up ends before the databases: what was opened meanwhile goes.
        m_mainFrame.reset();
        m_deviceDatabase.Close();
        g_substanceDb.Close();
        return Fail(IDS_ERROR_NO_ZBTC_DB);
    }
    g_projectData.m_deviceDbVersion = ResultText(*g_IZbt, "DbVersion", m_logger);
    if (!substanceOpen)
        return Fail(IDS_ERROR_NO_SUBSTANCE_DB);
    if (!deviceOpen)
        return Fail(IDS_ERROR_NO_ZBT_DB);

    m_logger.Info("#ZBT core\t%s", g_projectData.m_coreVersion.c_str());
    m_logger.Info("#ZBT DB\t\t%s", g_projectData.m_deviceDbVersion.c_str());
    m_logger.Info("#Units\t\t%s", g_projectData.m_unitsDbVersion.c_str());

    m_mainFrame->Document()->OnNewDocument();
    m_mainFrame->View()->OnInitialUpdate();
    if (!ProcessShellCommand(CCommandLineInfo(m_commandLine ? *m_commandLine : GetArguments())))
        return false;
    TranslateMenu(IDR_MAINFRAME, m_mainFrame->menuBar());
    m_mainFrame->showMaximized();
    if (m_heldBoxes)
        m_heldBoxes->ShowOnceExposed(*m_mainFrame);
    return true;
}

bool CZentrobalt::OpenSubstanceDatabase()
{
    HRESULT hr = g_substanceDb.Open(DatabaseDirectory());
    if (SUCCEEDED(hr))
        hr = g_substanceDb.UnitTablesFailure();
    if (SUCCEEDED(hr)) {
        g_projectData.m_unitsDbVersion = g_substanceDb.GetRevision();
        hr = g_substanceDb.RevisionReadFailure();
    }
    if (FAILED(hr)) {
        LogDatabaseFailure("Units.mdb", hr);
        g_substanceDb.Close();
        return false;
    }
    g_substanceDb.SetPlainUnitLabels(g_appSettings.m_convertUnitLabels ? 1 : 0);
    return true;
}

bool CZentrobalt::OpenDeviceDatabase()
{
    const HRESULT hr = m_deviceDatabase.Connect(DatabaseDirectory());
    if (FAILED(hr))
        LogDatabaseFailure("ZBTDB.mdb", hr);
    return SUCCEEDED(hr);
}

void CZentrobalt::LogDeviceDatabaseProblem()
{
    // A core that refuses its device database ends at its start and tells
    // why on its own console only; the same open here names the reason in
    // this program's log.
    CDeviceDatabase probe;
    if (const HRESULT hr = probe.Connect(DatabaseDirectory()); FAILED(hr))
        LogDatabaseFailure("ZBTDB.mdb", hr);
}

void CZentrobalt::LogDatabaseFailure(const char* database, HRESULT failure)
{
    m_logger.Error("%s[%d] %s not opened: 0x%08x: %s", "CZentrobalt.cpp", __LINE__, database,
                   static_cast<unsigned>(failure), zb::DatabaseFailureReason(failure).c_str());
}

bool CZentrobalt::ProcessShellCommand(const CCommandLineInfo& info)
{
    using Command = CCommandLineInfo::ShellCommand;
    if (info.m_shellCommand == Command::FileNew)
        return true;
    if (info.m_shellCommand == Command::FileOpen)
        return OpenHoldingBoxes(info.m_fileName);
    if (!m_mainFrame->Document()->OpenFile(QString::fromStdString(info.m_fileName)))
        return false;
    // A print from the shell asks nothing: without the printer it cannot start.
    const bool printer = info.m_shellCommand == Command::FilePrintTo ? SelectPrinter(info.m_printerName)
                                                                     : PrinterPrintService(m_printer).HasPrinter();
    if (!printer)
        return Fail(IDS_ERROR_OPENING_PRINTER);
    if (m_mainFrame->ReportCommands().OutputReport(false, false, {}, false))
        m_startUpStatus = 0;
    return false;  // the program ends after the print
}

bool CZentrobalt::OpenHoldingBoxes(const std::string& fileName)
{
    m_heldBoxes = std::make_unique<HeldMessageBoxes>();
    bool opened = false;
    {
        const zb::MessageBoxServiceOverride held(*m_heldBoxes);
        opened = m_mainFrame->Document()->OpenFile(QString::fromStdString(fileName));
    }
    if (!opened) {
        m_heldBoxes->ShowNow();
        m_heldBoxes.reset();
    }
    return opened;
}

bool CZentrobalt::SelectPrinter(const std::string& name)
{
    if (m_printerSelector)
        return m_printerSelector(m_printer.Get(), name);
    const QString printerName = QString::fromStdString(name);
    if (name.empty() || !QPrinterInfo::availablePrinterNames().contains(printerName))
        return false;
    m_printer.Get().setPrinterName(printerName);
    return true;
}

int CZentrobalt::ExitInstance()
{
    m_heldBoxes.reset();
    m_mainFrame.reset();
    m_printer.Release();  // the frame that used it is gone
    HideSplashScreen();
    g_substanceDb.Close();
    m_deviceDatabase.Close();
    // Releasing the one core object ends the core process.
    g_IZbt = nullptr;
    if (m_comInitialised) {
        CoUninitialize();
        m_comInitialised = false;
    }
    for (const std::string& path : m_tempFiles) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    m_tempFiles.clear();
    return CWinAppEx::ExitInstance();
}
