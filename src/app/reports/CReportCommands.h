#pragma once
// The sizing report commands of the main program: print without and with
// the print dialog, export as PDF and send by e-mail, all producing the
// report of the selected meter from the built-in template (resource 143)
// with the chosen graphs inserted at its graph markers.
//
// The application forwards its command ids to the On... handlers and calls
// RemoveTempFiles from ExitInstance. Dialogs, printer, mail program and
// message boxes are services, so the logic runs without windows.
//
// Files: the template copy ("Report.tpl", "Report.tmp") lives in a private
// temporary folder removed by every command. The e-mail attachments are
// written into a private mail folder under the names the message shows; the
// mail program may read them after this program has ended, so they stay
// until a start a day later (zb::RemoveOldMailAttachmentDirectories), and go
// at once when sending fails.
//
// A mail launcher still running when the message was handed over is watched
// from the event loop: should it end with an error, message 184 follows.
#include "app/reports/GraphMarker.h"
#include "app/reports/ReportVariables.h"
#include "common/graph/GraphTextBoxes.h"
#include "common/logging/TraceLogger.h"
#include "common/text/TextService.h"
#include "platform/mapi/CMailSession.h"

#include <QByteArray>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDeviceDatabase;
class CProjectData;
class CReport;
class MeterResult;
class ReportPrintService;
class QTimer;

class CReportCommands {
public:
    // Device-database texts of the e-mail.
    static constexpr int kMailSubjectText = 10;
    static constexpr int kMailBodyText = 11;
    // Resources.
    static constexpr int kTemplateResource = 143;
    // A body template beyond this size is not read.
    static constexpr std::uintmax_t kMaxBodyTemplateSize = 64 * 1024;
    // How often a mail launcher left running is looked at.
    static constexpr std::chrono::milliseconds kLauncherWatchInterval{250};

    struct Services {
        CProjectData* project = nullptr;  // null: g_projectData
        CDeviceDatabase* database = nullptr;  // captions and e-mail texts; none without it
        ReportPrintService* printer = nullptr;  // null: a printer of its own for each print
        zb::TextService texts;  // the application's; default: no application
        // The save dialog of the PDF command: (filter in Qt's form, default
        // suffix) -> chosen path, empty when cancelled. Null: a QFileDialog.
        std::function<std::string(const std::string& filter, const std::string& suffix)> askSavePath;
        // The "Choose graphs" dialog on the list: false when the user
        // cancelled, which ends the command. Null keeps the list.
        std::function<bool(GraphList& graphs)> chooseGraphs;
        std::function<QByteArray(int number)> resources;  // null: the built-in resources
        std::function<std::vector<std::filesystem::path>()> dataFolders;  // null: the program's data folders
    };

    explicit CReportCommands(Services services);
    ~CReportCommands();
    CReportCommands(const CReportCommands&) = delete;
    CReportCommands& operator=(const CReportCommands&) = delete;

    void OnFilePrint();
    void OnFilePrintDialog();
    void OnExportPdf();
    void OnSendEmail();

    // Makes the report of the selected meter and prints or exports it; true
    // when it was printed or the PDF written. Reports failures itself.
    bool OutputReport(bool showPrintDialog, bool pdf, std::string pdfPath, bool askForGraphs);
    // The report of the selected meter with these graphs, its print pages
    // built; null, after message 19, when the template cannot be used.
    std::unique_ptr<CReport> BuildReport(GraphList graphs, const zb::TextService& language);
    // The project saved into a new private file "PLV_..."; empty on failure.
    std::string SaveDocumentToTempFile();

    // Removes every file and folder in the temporary list (ExitInstance).
    void RemoveTempFiles();
    const std::vector<std::filesystem::path>& TempFiles() const { return m_tempFiles; }

    // Made at the first use: looking for the mail program runs xdg-mime, a
    // quarter second that a start should not spend on a command seldom used.
    CMailSession& MailSession();

    // The sizing data of the e-mail, from the variables of a filled report.
    static std::string SizingDataText(const CReport& report);
    // The body template of the language: lines joined by "\n", CRs dropped,
    // legacy Windows-1252 read as such; none when missing or too large.
    std::optional<std::string> ReadBodyTemplate(const std::string& languageCode) const;
    // Qt's filter form of a "name|pattern|name|pattern||" filter.
    static std::string QtFileFilter(const std::string& windowsFilter);
    // The graphs a report gets before the "Choose graphs" dialog.
    static GraphList DefaultGraphs() { return {kGraphChoicePressureDrop, kGraphChoiceError, kGraphChoiceVelocity}; }

private:
    CProjectData& Project() const;
    // The selected meter's result while it belongs to the inputs, else null.
    MeterResult* SelectedResult() const;
    void ShowMessage(unsigned textId, unsigned captionId, unsigned flags) const;
    // Whether a mail program is there now; the first call makes the session.
    bool FindMailProgram();
    QByteArray Resource(int number) const;
    // The template with the graphs inserted, written as Report.tmp; empty on failure.
    std::filesystem::path WriteTemplateCopy(const std::filesystem::path& folder, MeterResult& result,
                                            const GraphList& graphs, const zb::TextService& language);
    // The graph laid out for the box and drawn in the template's graph fonts.
    std::string GraphXml(MeterResult& result, std::uint16_t choice, const GraphMarkerBox& box,
                         const GraphTextBoxes::FontHeights& fonts, const zb::TextService& language);
    bool PrintReport(CReport& report, bool showPrintDialog, const zb::TextService& language) const;
    bool ExportPdf(CReport& report, std::string path, const zb::TextService& language) const;
    std::string MailBody(const std::string& sizingData, const zb::TextService& language) const;
    std::string AttachmentBaseName(const zb::TextService& language) const;
    // Looks now and then whether a launcher left running has ended, and tells a failure.
    void WatchHandedOverMail();
    void ReportEndedLaunchers();

    Services m_services;
    std::optional<CMailSession> m_mailSession;
    std::unique_ptr<QTimer> m_launcherWatch;  // ends before the session it looks at
    std::vector<std::filesystem::path> m_tempFiles;
    mutable TraceLogger m_logger;
};
