#pragma once
// The main window: menu 128 with its accelerators, the toolbar, the status
// bar and the view; it routes the commands to the document, the view and the
// application's own handlers, asks before closing loses work, and opens
// project files dropped on it.
#include "common/text/TextService.h"

#include <QMainWindow>

#include <map>
#include <memory>

class CDeviceDatabase;
class CMainToolBar;
class CReportCommands;
class ReportPrintService;
class CZentrobaltDoc;
class CZentrobaltView;
class OnDemandPrinter;
class QMenu;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(zb::TextService texts, CDeviceDatabase& database, OnDemandPrinter& printer, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CZentrobaltView* View() const { return m_view; }
    CZentrobaltDoc* Document() const { return m_document; }
    CMainToolBar* ToolBar() const { return m_wndToolBar; }
    // The menu action of a command number, or null.
    QAction* MenuAction(int commandId) const;

    // Runs one command by its number, as a menu item or button would.
    void OnCommand(int commandId);
    void OnAppAbout();
    // The print, PDF and e-mail commands of the sizing report.
    CReportCommands& ReportCommands() { return *m_reportCommands; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenu();
    void RunCommand(int commandId);
    QAction* AddCommand(QMenu* menu, const char* text, int commandId, const QList<QKeySequence>& keys = {});
    void UpdateRecentFiles();
    void UpdateTitle();

    zb::TextService m_texts;
    CDeviceDatabase& m_database;
    OnDemandPrinter& m_printer;
    CMainToolBar* m_wndToolBar = nullptr;
    CZentrobaltView* m_view = nullptr;
    CZentrobaltDoc* m_document = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    std::map<int, QAction*> m_menuActions;
    std::unique_ptr<ReportPrintService> m_reportPrinter;
    std::unique_ptr<CReportCommands> m_reportCommands;
};
