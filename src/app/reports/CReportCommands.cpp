/*
 * Makes the report of the selected meter's result, then prints it, writes it as PDF or mails it.
 * OutputReport checks the selection and lets the user trim the graph list. BuildReport copies the
 * template resource into a scoped temporary folder and inserts each graph's XML at its marker. It
 * then loads the copy into a CReport, sets the variables and builds the pages, and PrintReport or
 * ExportPdf finishes the job. OnSendEmail fills the report variables for the mail body and writes
 * the project file and the PDF into a mail folder. It hands the message to the mail session and
 * uses a timer to watch launchers that are still running. Project, database, printer, dialogs,
 * resources and data folders come from Services, each falling back to the program's own.
 */
#include "app/reports/CReportCommands.h"

#include "app/model/CProjectData.h"
#include "app/reports/PrinterPrintService.h"
#include "app/reports/ReportGraphFonts.h"
#include "app/reports/ReportNumberRows.h"
#include "app/reports/ScopedTempFolder.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/WaitCursor.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "common/graph/CGraphRenderer.h"
#include "common/graph/SimpleGraph.h"
#include "common/logging/TraceLog.h"
#include "common/text/TextIds.h"
#include "framework/ResourceData.h"
#include "pdf/CReportExporterPdf.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/text/Cp1252.h"
#include "platform/text/ReplaceAll.h"
#include "platform/ui/MessageBoxService.h"
#include "reports/lib/CReport.h"

#include <QFileDialog>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Every occurrence of this marker in the body is replaced by the sizing data; a body without it
// gets the data appended after a blank line.
constexpr std::string_view kSizingDataMarker = "<ZBT_DATA>";

// Remembers whether the user cancelled the print dialog, so that a print
// that cannot start is told apart from a cancelled one.
class WatchedPrintService : public ReportPrintService {
public:
    explicit WatchedPrintService(ReportPrintService& inner) : m_inner(inner) { }
    QPrinter& Printer() override { return m_inner.Printer(); }
    bool HasPrinter() const override { return m_inner.HasPrinter(); }
    // The flag stays set once any choice fails, so a later successful choice in the same print
    // still counts as cancelled.
    bool ChoosePrinter() override
    {
        const bool chosen = m_inner.ChoosePrinter();
        m_cancelled = m_cancelled || !chosen;
        return chosen;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    ReportPrintService& m_inner;
    bool m_cancelled = false;
};

// Runs a modal save dialog. It gives an empty string when the dialog is rejected or no file is
// selected; Qt adds the default suffix to a name typed without one.
std::string AskSavePathWithDialog(const std::string& filter, const std::string& suffix)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    dialog.setDefaultSuffix(QString::fromStdString(suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

// Allows only one to eight letters, so "de" passes while "pt-BR" or "../x" fail. This keeps
// separators and dots out of the template file name.
bool IsLanguageCode(const std::string& code)
{
    return !code.empty() && code.size() <= 8 &&
        std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); });
}

// Truncates any earlier file. A failed open or write leaves the stream failed, and the flush
// result carries that failure into the return value.
bool WriteBytes(const fs::path& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
    return static_cast<bool>(out.flush());
}

}  // namespace

CReportCommands::CReportCommands(Services services) : m_services(std::move(services))
{
    TraceLog::Instance()->CreateLogger(m_logger, "CReportCommands", LEVEL_PARENT);
}

// A second RemoveTempFiles after ExitInstance finds the list already cleared and does nothing.
CReportCommands::~CReportCommands()
{
    RemoveTempFiles();
}

// Created at the first call and kept for the object's lifetime.
CMailSession& CReportCommands::MailSession()
{
    if (!m_mailSession)
        m_mailSession.emplace();
    return *m_mailSession;
}

// The first call goes through MailSession(), which creates the session.
bool CReportCommands::FindMailProgram()
{
    // Looked for at each command: a mail program set up since the start counts.
    if (!m_mailSession)
        return MailSession().IsMapiInstalled();
    return m_mailSession->LoadMapi();
}

CProjectData& CReportCommands::Project() const
{
    return m_services.project ? *m_services.project : g_projectData;
}

MeterResult* CReportCommands::SelectedResult() const
{
    // A result sized for other inputs is no result to report.
    return Project().ValidSelectedResult();
}

void CReportCommands::ShowMessage(unsigned textId, unsigned captionId, unsigned flags) const
{
    const zb::TextService& language = m_services.texts;
    zb::CurrentMessageBoxService().Show(language.Text(textId), language.Caption(captionId), flags);
}

QByteArray CReportCommands::Resource(int number) const
{
    return m_services.resources ? m_services.resources(number) : zb::LoadResourceData(number);
}

// The three commands differ only in their flags: printing without or with the print dialog, or
// writing a PDF whose path is asked for. All three offer the graph choice.
void CReportCommands::OnFilePrint()
{
    OutputReport(false, false, {}, true);
}

void CReportCommands::OnFilePrintDialog()
{
    OutputReport(true, false, {}, true);
}

void CReportCommands::OnExportPdf()
{
    OutputReport(false, true, {}, true);
}

// The selection is checked before the graph dialog opens, so no dialog is shown without a result.
// A cancelled graph choice returns false with no message. An empty pdfPath makes ExportPdf ask for
// a path.
bool CReportCommands::OutputReport(bool showPrintDialog, bool pdf, std::string pdfPath, bool askForGraphs)
{
    if (!SelectedResult()) {
        ShowMessage(IDS_SELECT_METER_FIRST, IDS_INFO, MB_ICONEXCLAMATION);
        return false;
    }
    GraphList graphs = DefaultGraphs();
    if (askForGraphs && m_services.chooseGraphs && !m_services.chooseGraphs(graphs))
        return false;
    const zb::TextService& language = m_services.texts;
    const std::unique_ptr<CReport> report = BuildReport(graphs, language);
    if (!report)
        return false;
    return pdf ? ExportPdf(*report, std::move(pdfPath), language) : PrintReport(*report, showPrintDialog, language);
}

std::unique_ptr<CReport> CReportCommands::BuildReport(GraphList graphs, const zb::TextService& language)
{
    MeterResult* result = SelectedResult();
    if (!result)
        return nullptr;
    // Only three graph choices are kept; a list of four loses its last one.
    if (graphs.size() > 3)
        graphs.resize(3);
    // The folder, and the Report.tmp written into it, lasts only until this function returns.
    const ScopedTempFolder folder;
    const fs::path reportFile =
        folder.IsValid() ? WriteTemplateCopy(folder.Path(), *result, graphs, language) : fs::path();
    if (reportFile.empty()) {
        ShowMessage(IDS_ERROR_OPENING_REPORT, IDS_ERROR, MB_ICONERROR);
        return nullptr;
    }
    auto report = std::make_unique<CReport>();
    report->SetDecimalSeparator(language.DecimalSeparator());
    // The resolver keeps this object's pointer, so the report must not be used after this object
    // is gone.
    report->SetResourceResolver([this](int number) { return Resource(number); });
    if (!report->LoadFromFile(reportFile.string())) {
        m_logger.Error("%s[%d] report template does not load: %s", __FILE_NAME__, __LINE__,
                       report->GetLoadError().c_str());
        ShowMessage(IDS_ERROR_OPENING_REPORT, IDS_ERROR, MB_ICONERROR);
        return nullptr;
    }
    // Pictures that fail to load are only logged; the report is still made.
    for (const std::string& picture : report->GetUnloadedPictures())
        m_logger.Warn("%s[%d] report picture not loaded: %s", __FILE_NAME__, __LINE__, picture.c_str());

    SetReportVariables(*report, Project(), *result, graphs, language);
    if (!report->BuildPrintPages()) {
        m_logger.Error("%s[%d] report pages beyond the page limit", __FILE_NAME__, __LINE__);
        ShowMessage(IDS_ERROR_OPENING_REPORT, IDS_ERROR, MB_ICONERROR);
        return nullptr;
    }
    // With no graph or one graph, page 1 is removed. The three default graphs keep every page.
    if (graphs.size() <= 1)
        report->RemovePrintPage(1);
    FitNumberRows(*report);
    return report;
}

// Writes the raw template to Report.tpl and reads it back as a stream. InsertGraphs writes
// Report.tmp with each marker replaced by the XML of graphs[index] in the marker's box. The font
// heights come from the template text. Report.tpl is removed whatever happens; Report.tmp is
// returned only when the insertion succeeded.
fs::path CReportCommands::WriteTemplateCopy(const fs::path& folder, MeterResult& result, const GraphList& graphs,
                                            const zb::TextService& language)
{
    const QByteArray templateText = Resource(kTemplateResource);
    if (templateText.isEmpty()) {
        m_logger.Error("%s[%d] report template resource %d missing", __FILE_NAME__, __LINE__, kTemplateResource);
        return {};
    }
    const fs::path copy = folder / "Report.tpl";
    const fs::path withGraphs = folder / "Report.tmp";
    if (!WriteBytes(copy, templateText))
        return {};
    const GraphTextBoxes::FontHeights fonts =
        ReportGraphFontHeights(std::string_view(templateText.constData(), static_cast<size_t>(templateText.size())));
    std::ifstream in(copy, std::ios::binary);
    std::ofstream out(withGraphs, std::ios::binary | std::ios::trunc);
    const bool written =
        in && out && InsertGraphs(in, out, graphs.size(), [&](std::size_t index, const GraphMarkerBox& box) {
            return GraphXml(result, graphs[index], box, fonts, language);
        });
    // Closed first so that the copy is no longer open when it is removed.
    in.close();
    std::error_code ignored;
    fs::remove(copy, ignored);
    return written ? withGraphs : fs::path();
}

// Each choice picks a graph type, the result's data table for it and the result's stored picture.
// An unknown choice gives an empty string. As a side effect, the result's stored picture is
// replaced by the drawing made here.
std::string CReportCommands::GraphXml(MeterResult& result, std::uint16_t choice, const GraphMarkerBox& box,
                                      const GraphTextBoxes::FontHeights& fonts, const zb::TextService& language)
{
    std::int32_t type = 0;
    const DataTable* values = nullptr;
    CGraphPicture* stored = nullptr;
    switch (choice) {
    case kGraphChoiceError:
        type = ERROR_GRAPH;
        values = &result.m_errorTable;
        stored = &result.m_errorGraph;
        break;
    case kGraphChoicePressureDrop:
        type = PRESSUREDROP_GRAPH;
        values = &result.m_pressureDropTable;
        stored = &result.m_pressureDropGraph;
        break;
    case kGraphChoiceVelocity:
        type = VELOCITY_GRAPH;
        values = &result.m_velocityTable;
        stored = &result.m_velocityGraph;
        break;
    default: return {};
    }
    const GraphRequest request = MeterGraphRequest(result, Project(), type, StoredGraphMode(result, type), values,
                                                   m_services.database, language.Language());

    // The box gives the drawing size: x1 100 and x2 600 make a width of 500.
    const std::int32_t width = box.x2 - box.x1;
    const std::int32_t height = box.y2 - box.y1;
    SimpleGraph graph;
    graph.SetDecimalSeparator(language.DecimalSeparator());
    graph.MakeGraph(request);
    stored->FromString(graph.Draw(GraphTextBoxes::Report(fonts, width, height)).ToString());
    return CGraphRenderer().ToReportXml(box.x1, box.y1, width, height, *stored);
}

bool CReportCommands::PrintReport(CReport& report, bool showPrintDialog, const zb::TextService& language) const
{
    // Without the program's printer, a printer of its own for this print.
    OnDemandPrinter ownPrinter;
    PrinterPrintService ownService(ownPrinter);
    WatchedPrintService printer(m_services.printer ? *m_services.printer : ownService);
    // A printer that cannot start its job is in the error state afterwards.
    if (report.Print(language.Text(IDS_APP_NAME), showPrintDialog, false, printer) &&
        printer.Printer().printerState() != QPrinter::Error)
        return true;
    // A cancelled print dialog ends the print with no message; only a print that could not start
    // is logged and reported.
    if (!printer.Cancelled()) {
        m_logger.Error("%s[%d] printing could not start", __FILE_NAME__, __LINE__);
        ShowMessage(IDS_ERROR_OPENING_PRINTER, IDS_ERROR, MB_ICONERROR);
    }
    return false;
}

bool CReportCommands::ExportPdf(CReport& report, std::string path, const zb::TextService& language) const
{
    // The path is asked for only when the caller gave none. A cancelled dialog returns false with
    // no message.
    if (path.empty()) {
        const std::string filter = QtFileFilter(language.Text(IDS_PDF_FILE_FILTER));
        path = m_services.askSavePath ? m_services.askSavePath(filter, "pdf") : AskSavePathWithDialog(filter, "pdf");
    }
    if (path.empty())
        return false;
    CReportExporterPdf exporter;
    if (exporter.Export(&report, path))
        return true;
    m_logger.Error("%s[%d] PDF export to %s failed", __FILE_NAME__, __LINE__, path.c_str());
    ShowMessage(IDS_ERROR_PDF, IDS_ERROR, MB_ICONERROR | MB_TASKMODAL);
    return false;
}

// Splits on '|' and pairs each name with its patterns, with ';' turned into spaces. The pairs are
// joined by ";;", and a name holding '(' is kept unchanged. For example, "PDF
// (*.pdf)|*.pdf|All|*.*;*.x||" gives "PDF (*.pdf);;All (*.* *.x)". The trailing empty part has no
// partner and is skipped, and an empty name or pattern ends the list.
std::string CReportCommands::QtFileFilter(const std::string& windowsFilter)
{
    std::vector<std::string> parts;
    std::stringstream stream(windowsFilter);
    for (std::string part; std::getline(stream, part, '|');)
        parts.push_back(part);
    std::string filter;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& name = parts[i];
        std::string patterns = parts[i + 1];
        if (name.empty() || patterns.empty())
            break;
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        if (!filter.empty())
            filter += ";;";
        filter += name.find('(') != std::string::npos ? name : name + " (" + patterns + ")";
    }
    return filter;
}

// mkstemp makes a file with a unique name, which is closed and then overwritten by SaveXml. Only
// on success is the folder released into m_tempFiles, where it waits for RemoveTempFiles; earlier
// returns leave it to the ScopedTempFolder.
std::string CReportCommands::SaveDocumentToTempFile()
{
    ScopedTempFolder folder;
    if (!folder.IsValid())
        return {};
    std::string pattern = (folder.Path() / "PLV_XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return {};
    ::close(descriptor);
    if (!Project().SaveXml(pattern))
        return {};
    m_tempFiles.push_back(folder.Release());
    return pattern;
}

// Errors are ignored so that one path that cannot be removed does not stop the rest. The list is
// cleared either way.
void CReportCommands::RemoveTempFiles()
{
    for (const fs::path& path : m_tempFiles) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    m_tempFiles.clear();
}

// Builds the mail's sizing lines from the report variables: the meter, a blank line, then the
// substance, temperature, pressure, density, viscosity and the two flow lines.
std::string CReportCommands::SizingDataText(const CReport& report)
{
    const auto v = [&report](const char* name) { return report.GetVariable(name); };
    std::string text;
    text += v("METER") + "\n\n";
    text += v("SUB_NAME") + "\n";
    text += v("TEMP_VAL") + " " + v("TEMP_UNI") + "\n";
    text += v("PRESS_VAL") + " " + v("PRESS_UNI") + " " + v("PRESS_REF") + "\n";
    text += v("DENS_VAL") + " " + v("DENS_UNI") + " " + v("DENS_REF") + "\n";
    text += v("VISC_VAL") + " " + v("VISC_UNI") + "\n";
    text += v("FLOW_RANGE_TEXT") + " " + v("FLOW_TYPE") + " " + v("FLOW_REF") + "\n";
    text += v("FLOW_MAX") + " " + v("FLOW_UNI") + "\n";
    return text;
}

// The folders are searched in order and the first regular file found is used. A file that cannot
// be opened moves the search on, but one that is too large ends it. The size is checked again
// after reading. "A\r\nB\r\n" becomes "A\nB".
std::optional<std::string> CReportCommands::ReadBodyTemplate(const std::string& languageCode) const
{
    if (!IsLanguageCode(languageCode))
        return std::nullopt;
    const std::string name = "email_" + languageCode + ".txt";
    const auto folders = m_services.dataFolders ? m_services.dataFolders() : zb::DataSearchDirectories();
    for (const fs::path& folder : folders) {
        const fs::path path = folder / name;
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        if (fs::file_size(path, error) > kMaxBodyTemplateSize) {
            m_logger.Error("%s[%d] e-mail body template %s is too large", __FILE_NAME__, __LINE__, path.c_str());
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() > kMaxBodyTemplateSize)
            return std::nullopt;
        if (!zb::IsValidUtf8(text))
            text = zb::Cp1252ToUtf8(text);
        std::erase(text, '\r');
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    return std::nullopt;
}

// Without a template, the database text of the language is used, with English as its fallback.
// With no database the body is empty, and it ends up as two newlines followed by the sizing data.
std::string CReportCommands::MailBody(const std::string& sizingData, const zb::TextService& language) const
{
    std::optional<std::string> body = ReadBodyTemplate(language.Language());
    if (!body) {
        body = m_services.database ? m_services.database->GetString(kMailBodyText, language.Language().c_str(), "en")
                                   : std::string();
    }
    if (body->find(kSizingDataMarker) != std::string::npos)
        *body = zb::ReplaceAll(std::move(*body), kSizingDataMarker, sizingData);
    else
        *body += "\n\n" + sizingData;
    return *body;
}

std::string CReportCommands::AttachmentBaseName(const zb::TextService& language) const
{
    // The name becomes part of the file path, so a name that is empty, a dot entry or holds '/' is
    // replaced by "Zentrobalt".
    const std::string name = language.Text(IDS_APP_NAME);
    const bool usable = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    return usable ? name : "Zentrobalt";
}

void CReportCommands::OnSendEmail()
{
    if (!SelectedResult()) {
        ShowMessage(IDS_SELECT_METER_FIRST, IDS_INFO, MB_ICONEXCLAMATION);
        return;
    }
    const WaitCursor waitCursor;
    if (!FindMailProgram()) {
        ShowMessage(IDS_ERROR_NO_MAPI, IDS_ERROR, MB_ICONERROR);
        return;
    }
    // Tries, in order, an existing logon, the shared session and a new logon with no credentials.
    if (!MailSession().IsLoggedOn() && !MailSession().LogonToSharedSession() && !MailSession().Logon({}, {}, nullptr)) {
        ShowMessage(IDS_ERROR_NO_MAPI_LOGIN, IDS_ERROR, MB_ICONERROR);
        return;
    }
    const zb::TextService& language = m_services.texts;
    CMailMessage message;
    // Used only for its variables, which are set without graphs, to make the sizing text.
    CReport variables;
    SetReportVariables(variables, Project(), *SelectedResult(), {}, language);
    const std::string sizingData = SizingDataText(variables);

    message.AddRecipients(language.Text(IDS_EMAIL_INSERT_RECIPIENT), CMailMessage::kTo);
    message.m_subject = m_services.database
        ? m_services.database->GetString(kMailSubjectText, language.Language().c_str(), "en")
        : std::string();
    message.m_body = MailBody(sizingData, language);

    // The mail program may read the attachments after this program has
    // ended: a sent mail's folder stays until a later start removes it.
    ScopedTempFolder attachments(zb::CreateMailAttachmentDirectory());
    const std::string baseName = AttachmentBaseName(language);
    const fs::path projectFile = attachments.Path() / (baseName + ".zbt");
    const fs::path pdfFile = attachments.Path() / (baseName + ".pdf");
    if (!attachments.IsValid() || !Project().SaveXml(projectFile)) {
        m_logger.Error("%s[%d] e-mail project file not written", __FILE_NAME__, __LINE__);
        ShowMessage(IDS_ERROR_FILE_SAVE, IDS_ERROR, MB_ICONERROR);
        return;
    }
    // Shows the graph choice as well, and the PDF is written straight to the attachment path.
    if (!OutputReport(false, true, pdfFile.string(), true))
        return;  // reported there, or cancelled
    message.m_attachmentPaths = {pdfFile.string(), projectFile.string()};
    message.m_attachmentTitles = {pdfFile.filename().string(), projectFile.filename().string()};

    if (!MailSession().Send(message, false, true, nullptr)) {
        m_logger.Error("%s[%d] e-mail not handed over (MAPI code %u)", __FILE_NAME__, __LINE__,
                       MailSession().GetLastError());
        ShowMessage(IDS_ERROR_MAPI_SEND, IDS_ERROR, MB_ICONERROR);
        return;
    }
    attachments.Release();
    WatchHandedOverMail();
}

// The timer is made once and reused; start restarts it while launchers from earlier mails may
// still be watched.
void CReportCommands::WatchHandedOverMail()
{
    if (!MailSession().HasRunningLaunchers())
        return;
    if (!m_launcherWatch) {
        m_launcherWatch = std::make_unique<QTimer>();
        m_launcherWatch->setInterval(kLauncherWatchInterval);
        QObject::connect(m_launcherWatch.get(), &QTimer::timeout, [this] { ReportEndedLaunchers(); });
    }
    m_launcherWatch->start();
}

// Collects the ended launchers, stops the timer once none is left, and tells the user of any
// launcher that failed.
void CReportCommands::ReportEndedLaunchers()
{
    const int failed = MailSession().ReapEndedLaunchers();
    if (!MailSession().HasRunningLaunchers())
        m_launcherWatch->stop();
    if (failed > 0) {
        m_logger.Error("%s[%d] the mail program failed after the message was handed over", __FILE_NAME__, __LINE__);
        ShowMessage(IDS_ERROR_MAPI_SEND, IDS_ERROR, MB_ICONERROR);
    }
}
