#pragma once
// The application of the main program: starts the translator, the settings,
// the calculation core (a local server process), both databases and the main
// window, and on exit closes them all again. Start-up failures show their
// box and make InitInstance answer false; ExitInstance then accepts whatever
// was opened so far.
#include "app/model/CCommandLineInfo.h"
#include "app/ui/HeldMessageBoxes.h"
#include "app/ui/QtTranslations.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "common/logging/TraceLogger.h"
#include "framework/CWinAppEx.h"
#include "platform/ui/MessageBoxService.h"

#include "app/reports/OnDemandPrinter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;

class CZentrobalt : public CWinAppEx {
public:
    CZentrobalt(int& argc, char** argv);
    ~CZentrobalt() override;

    // False ends the program (after ExitInstance) with StartUpStatus(): 0
    // after a print that the command line asked for, nonzero after a failure.
    bool InitInstance();
    int StartUpStatus() const { return m_startUpStatus; }
    int ExitInstance() override;

    // Where both databases are looked for (ending in '/'); empty: the program directory.
    void SetDatabaseDirectory(std::string directory) { m_databaseDirectory = std::move(directory); }
    // The arguments that start-up processes in place of the program's own.
    void SetCommandLine(std::vector<std::string> arguments) { m_commandLine = std::move(arguments); }
    // Chooses the printer that /pt names: (the printer, its name) -> whether
    // it exists; null: the system's printers.
    void SetPrinterSelector(std::function<bool(QPrinter&, const std::string&)> selector)
    {
        m_printerSelector = std::move(selector);
    }

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CDeviceDatabase& DeviceDatabase() { return m_deviceDatabase; }
    // The one printer that printing and Print setup use, made when first needed.
    QPrinter& Printer() { return m_printer.Get(); }
    bool PrinterMade() const { return m_printer.IsMade(); }

    // Files that ExitInstance removes (folders with their content).
    std::vector<std::string> m_tempFiles;

private:
    bool Fail(unsigned messageId);
    // Open the program's databases; a failure is logged with its reason.
    bool OpenSubstanceDatabase();
    bool OpenDeviceDatabase();
    void LogDeviceDatabaseProblem();
    void LogDatabaseFailure(const char* database, HRESULT failure);
    bool ProcessShellCommand(const CCommandLineInfo& info);
    // Opens the file, holding back what the opening tells until the main
    // window shows; a failure tells it at once.
    bool OpenHoldingBoxes(const std::string& fileName);
    bool SelectPrinter(const std::string& name);
    std::string DatabaseDirectory() const;

    TraceLogger m_logger;
    std::unique_ptr<zb::MessageBoxService> m_boxes;
    std::unique_ptr<zb::MessageBoxServiceOverride> m_boxesInstalled;
    std::unique_ptr<HeldMessageBoxes> m_heldBoxes;  // of a file opened from the command line
    CDeviceDatabase m_deviceDatabase;
    OnDemandPrinter m_printer;
    QtTranslations m_qtTexts;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::string m_databaseDirectory;
    std::optional<std::vector<std::string>> m_commandLine;
    std::function<bool(QPrinter&, const std::string&)> m_printerSelector;
    int m_startUpStatus = 1;
    bool m_comInitialised = false;
};
