#pragma once
// Shared pieces of the report command tests: a water project with one meter
// result, a message box service that records, a printer that prints into a
// PDF file, a recording stand-in for xdg-email, and outside-checker helpers.
#include "app/model/CProjectData.h"
#include "app/reports/CReportCommands.h"
#include "common/text/TextService.h"
#include "platform/ui/MessageBoxService.h"
#include "reports/lib/ReportPrintService.h"
#include "support/ChildProcess.h"
#include "support/MailRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zb::test {

// Water at 20 degC and 2 bar gauge, 1000 kg/h; one selected meter "ZB 25 S"
// sized for it, whose tables run over 30 flows up to 1450 kg/h.
CProjectData WaterProject();
DataTable CurveTable(const char* name, double scale, double offset);

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

// The application's texts, language and decimal separator as they are
// in that language, while the application itself stays in English.
TextService LanguageTexts(const std::string& code);

class RecordingMessageBoxes : public MessageBoxService {
public:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override;
    std::vector<ShownMessage> shown;
    std::vector<std::string> Texts() const;
};

// Prints into a PDF file; the dialog answers as told.
class PdfFilePrintService : public ReportPrintService {
public:
    explicit PdfFilePrintService(const std::filesystem::path& output, bool confirmDialog = true);
    QPrinter& Printer() override { return *m_printer; }
    bool HasPrinter() const override { return true; }
    bool ChoosePrinter() override
    {
        ++dialogs;
        return m_confirm;
    }
    int dialogs = 0;

private:
    std::unique_ptr<QPrinter> m_printer;
    bool m_confirm;
};

// The water project's report with all three graphs, printed into a PDF file
// and exported, as the reader sees it.
class PrintedAndExportedReportTest : public testing::Test {
protected:
    void SetUp() override;
    // Prints and exports the project's report in the language; the two PDFs.
    std::vector<std::filesystem::path> PrintAndExport(const std::string& language);

    CProjectData project;
    std::filesystem::path folder = MakeTempDir("report");
    std::filesystem::path dataFolder = MakeTempDir("data");
    std::filesystem::path printed = folder / "printed.pdf";
    std::filesystem::path exported = folder / "exported.pdf";
    PdfFilePrintService printer{printed};
    RecordingMessageBoxes boxes;
    MessageBoxServiceOverride boxesInUse{boxes};
    CReportCommands::Services services;
};

// Sets an environment variable until the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace zb::test
