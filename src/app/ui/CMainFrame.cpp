/*
 * Builds the main window around one view and one document: toolbar, menu items and shortcuts all
 * funnel a command id into OnCommand, which runs it through RunCommand and then re-checks the
 * toolbar button of the page actually shown. The document's change signal refreshes the title and
 * the recent-file items, and the view's model change marks the document modified. Report commands
 * go to a CReportCommands object that gets its texts, database, printer and two callbacks (save
 * path, graph choice) from the frame. Closing the window and dropping files both go through the
 * document.
 */
#include "app/ui/CMainFrame.h"

#include "app/reports/CReportCommands.h"
#include "app/reports/PrinterPrintService.h"
#include "app/ui/CAboutDlg.h"
#include "app/ui/CChooseGraphs.h"
#include "app/ui/CMainToolBar.h"
#include "app/ui/CZentrobaltDoc.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DocTemplateText.h"
#include "app/ui/DocumentDialogService.h"
#include "app/ui/QtTranslations.h"
#include "common/text/TextIds.h"
#include "framework/CLockKeyPanes.h"
#include "framework/ControlIds.h"
#include "platform/ui/MessageBoxService.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>

namespace {

QString AppTitle(const zb::TextService& texts)
{
    return QString::fromStdString(DocTemplateText(texts, DocTemplatePart::WindowTitle, "Zentrobalt"));
}

// These commands build a report from the project, so RunCommand commits the shown page before
// them.
bool IsReportCommand(int commandId)
{
    switch (commandId) {
    case ID_FILE_PRINT:
    case ID_TOOLBAR_PRINT:
    case ID_FILE_PRINT_DIALOG:
    case ID_TOOLBAR_PDF:
    case ID_TOOLBAR_EMAIL: return true;
    default: return false;
    }
}

}  // namespace

CMainFrame::CMainFrame(zb::TextService texts, CDeviceDatabase& database, OnDemandPrinter& printer, QWidget* parent)
    : QMainWindow(parent), m_texts(std::move(texts)), m_database(database), m_printer(printer)
{
    m_wndToolBar = new CMainToolBar(this);
    m_wndToolBar->Setup(m_texts);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    connect(m_wndToolBar, &CMainToolBar::command, this, &CMainFrame::OnCommand);
    statusBar()->showMessage(QString::fromStdString(m_texts.Text(AFX_IDS_IDLEMESSAGE)));
    // The indicator texts of the program's own resources, in every language.
    new CLockKeyPanes(*statusBar(), {QStringLiteral("UF"), QStringLiteral("NUM"), QStringLiteral("RF")});

    m_view = new CZentrobaltView(m_texts, m_database, this);
    setCentralWidget(m_view);
    m_document = new CZentrobaltDoc(m_texts, this);
    m_document->SetView(m_view);
    m_document->SetOwnerWindow(this);
    connect(m_view, &CZentrobaltView::checkPageButton, m_wndToolBar, &CMainToolBar::CheckButton);
    // Any model change the view reports marks the document modified.
    connect(m_view, &CZentrobaltView::modelChanged, m_document, [this] { m_document->SetModifiedFlag(true); });
    connect(m_document, &CZentrobaltDoc::documentChanged, this, [this] {
        UpdateTitle();
        UpdateRecentFiles();
    });

    // The menu must exist before UpdateRecentFiles below, which inserts after m_recentSeparator in
    // m_fileMenu.
    CreateMenu();
    // The frame owns the print service; the report commands receive only a raw pointer to it.
    m_reportPrinter = std::make_unique<PrinterPrintService>(m_printer, this);
    CReportCommands::Services reports;
    reports.texts = m_texts;
    reports.database = &m_database;
    reports.printer = m_reportPrinter.get();
    // Answers an empty string for a cancelled dialog or a refused replace; a name without a suffix
    // gets the caller's one, so plan with suffix pdf becomes plan.pdf, while plan.txt stays as it
    // is.
    reports.askSavePath = [this](const std::string& filter, const std::string& suffix) {
        const auto chosen = zb::CurrentDocumentDialogService().SaveFileName(this, QString::fromStdString(filter),
                                                                            m_document->DialogFolder());
        if (!chosen || chosen->isEmpty())
            return std::string();
        const QString path =
            QFileInfo(*chosen).suffix().isEmpty() ? *chosen + "." + QString::fromStdString(suffix) : *chosen;
        if (zb::NameIsTaken(path)) {
            const std::string question = ReplaceFileQuestion(QFileInfo(path).fileName()).toStdString();
            // Any answer other than Yes cancels the save.
            if (zb::CurrentMessageBoxService().Show(question, AppTitle(m_texts).toStdString(),
                                                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return std::string();
        }
        return path.toStdString();
    };
    // Runs the Choose graphs dialog on the caller's list; true only when it ends with OK.
    reports.chooseGraphs = [this](GraphList& graphs) {
        CChooseGraphs dialog(m_texts, this);
        return dialog.DoModal(graphs);
    };
    m_reportCommands = std::make_unique<CReportCommands>(std::move(reports));
    setAcceptDrops(true);
    // Title and recent items are set once here; afterwards the document's change signal keeps them
    // current.
    UpdateTitle();
    UpdateRecentFiles();
}

CMainFrame::~CMainFrame() = default;

// Each action is filed under its command id, a second action with the same id replacing the first
// in the map; its trigger routes that id to OnCommand.
QAction* CMainFrame::AddCommand(QMenu* menu, const char* text, int commandId, const QList<QKeySequence>& keys)
{
    QAction* action = menu->addAction(QString::fromUtf8(text));
    zb::SetCommandId(action, commandId);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    m_menuActions[commandId] = action;
    return action;
}

// Null for an id no menu item was added with.
QAction* CMainFrame::MenuAction(int commandId) const
{
    const auto found = m_menuActions.find(commandId);
    return found == m_menuActions.end() ? nullptr : found->second;
}

void CMainFrame::CreateMenu()
{
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    AddCommand(m_fileMenu, "&New\tCtrl+N", ID_FILE_NEW, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    AddCommand(m_fileMenu, "&Open...\tCtrl+O", ID_FILE_OPEN, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    AddCommand(m_fileMenu, "&Save\tCtrl+S", ID_FILE_SAVE, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    AddCommand(m_fileMenu, "Save &as...", ID_FILE_SAVE_AS);
    m_fileMenu->addSeparator();
    // The item runs the print dialog, and the table gives its text under the
    // print command's number.
    zb::SetCommandId(AddCommand(m_fileMenu, "&Print", ID_FILE_PRINT_DIALOG), ID_FILE_PRINT);
    AddCommand(m_fileMenu, "Print s&etup", ID_FILE_PRINT_SETUP);
    // Recent-file items go between this separator and the next one, which UpdateRecentFiles relies
    // on.
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    AddCommand(m_fileMenu, "E&xit", ID_APP_EXIT);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    // The edit commands have no handler: the edits' own keys do the work.
    const struct {
        const char* text;
        int command;
        QList<QKeySequence> keys;
    } editItems[] = {
        {"&Undo\tCtrl+Z",
         ID_EDIT_UNDO,
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {"Cu&t\tCtrl+X", ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {"&Copy\tCtrl+C", ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {"&Paste\tCtrl+V",
         ID_EDIT_PASTE,
         {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
    };
    for (const auto& item : editItems) {
        // Disabled, the actions leave their shortcuts to the focused edit.
        AddCommand(edit, item.text, item.command, item.keys)->setEnabled(false);
        if (item.command == ID_EDIT_UNDO)
            edit->addSeparator();
    }

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    QAction* toolbar = AddCommand(view, "&Toolbar", ID_VIEW_TOOLBAR);
    // Qt flips the check of a checkable action on each trigger and RunCommand flips the bar's
    // visibility, so the two stay in step as long as only this item hides the bar.
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* status = AddCommand(view, "&Statusbar", ID_VIEW_STATUS_BAR);
    status->setCheckable(true);
    status->setChecked(true);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, "&About Zentrobalt...", ID_APP_ABOUT);

    // F1 asks for help, as the Help button does.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // ID_HELP ends in the About box, like the other help commands.
    connect(helpKey, &QShortcut::activated, this, [this] { OnCommand(ID_HELP); });

    // Next and previous pane move the focus.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(next, &QShortcut::activated, this, [this] { focusNextChild(); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, this, [this] { focusPreviousChild(); });
}

void CMainFrame::UpdateRecentFiles()
{
    // The old items are taken out of the menu and deleted before new ones are made.
    for (QAction* action : m_recentActions)
        m_fileMenu->removeAction(action);
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const std::vector<std::string>& files = m_document->RecentFiles().Files();
    QList<QAction*> actions;
    if (files.empty()) {
        // With no recent files a disabled placeholder keeps the place visible.
        auto* placeholder = new QAction(QStringLiteral("Last file"), m_fileMenu);
        placeholder->setEnabled(false);
        actions.append(placeholder);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const QString path = QString::fromStdString(files[i]);
        // Numbering starts at 1 with a mnemonic, so the first file reads &1 before its native
        // path.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), m_fileMenu);
        zb::SetCommandId(action, ID_FILE_MRU_FILE1 + static_cast<int>(i));
        // Each item opens its own path, captured by value.
        connect(action, &QAction::triggered, this, [this, path] { m_document->OpenFile(path); });
        actions.append(action);
    }
    // The item after the separator is the next separator; value() gives null past the end, and
    // insertActions then appends.
    QAction* before = m_fileMenu->actions().value(m_fileMenu->actions().indexOf(m_recentSeparator) + 1);
    m_fileMenu->insertActions(before, actions);
    m_recentActions = actions;
}

void CMainFrame::UpdateTitle()
{
    // Qt replaces [*] with the modified mark only while setWindowModified is true.
    setWindowTitle(m_document->Title() + QStringLiteral("[*] - ") + AppTitle(m_texts));
    setWindowModified(m_document->IsModified());
}

void CMainFrame::OnCommand(int commandId)
{
    RunCommand(commandId);
    // A page that refused the switch stays shown, and its button stays down.
    if (const int shown = m_view->CommandOfPage(m_view->GetCurrentPage()))
        m_wndToolBar->CheckButton(shown);
}

void CMainFrame::RunCommand(int commandId)
{
    // The report reads the project: what the shown page holds goes in first.
    if (IsReportCommand(commandId) && !m_view->CommitCurrentPage())
        return;
    // Menu and toolbar ids for the same action share one case.
    switch (commandId) {
    case ID_FILE_NEW:
    case ID_TOOLBAR_NEW: m_document->FileNew(); break;
    case ID_FILE_OPEN:
    case ID_TOOLBAR_OPEN: m_document->FileOpen(); break;
    case ID_FILE_SAVE:
    case ID_TOOLBAR_SAVE: m_document->FileSave(); break;
    case ID_FILE_SAVE_AS: m_document->FileSaveAs(); break;
    case ID_FILE_PRINT:
    case ID_TOOLBAR_PRINT: m_reportCommands->OnFilePrint(); break;
    case ID_FILE_PRINT_DIALOG: m_reportCommands->OnFilePrintDialog(); break;
    case ID_TOOLBAR_PDF: m_reportCommands->OnExportPdf(); break;
    case ID_TOOLBAR_EMAIL: m_reportCommands->OnSendEmail(); break;
    case ID_FILE_PRINT_SETUP: zb::CurrentDocumentDialogService().PrintSetup(this, m_printer.Get()); break;
    // close() goes through closeEvent, where the document may refuse.
    case ID_APP_EXIT: close(); break;
    case ID_VIEW_TOOLBAR: m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); break;
    case ID_VIEW_STATUS_BAR: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case ID_SHOW_PRESELECTION: m_view->OnShowPreselection(); break;
    case ID_SHOW_DATA: m_view->OnShowData(); break;
    case ID_SHOW_METERS: m_view->OnShowMeters(); break;
    case ID_SHOW_SETTINGS: m_view->OnShowSettings(); break;
    case ID_APP_ABOUT:
    case ID_TOOLBAR_HELP:
    case ID_HELP:
        // No help file ships: Help shows the About box with the versions.
        OnAppAbout();
        break;
    default: break;
    }
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dialog(this);
    // Modal; the dialog is destroyed on return.
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A false SaveModified keeps the window open by ignoring the close.
    if (m_document->SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted; dropEvent then picks the file.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Only the first local file of a drop opens; if none is local the drop stays unaccepted.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            m_document->OpenFile(url.toLocalFile());
            return;
        }
    }
}
