#include "ReportFixtures.h"

#include "common/physics/StandardConditions.h"

#include "app/reports/ReportVariables.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "platform/mapi/CMailSession.h"
#include "support/FileContents.h"
#include "support/UnitValues.h"

#include <QPrinter>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace zb::test {

namespace { }  // namespace

// Fills 30 points. Index 0 holds the flow 50·c, from 0 to 1450, and index 1 holds offset +
// scale·c²/100. For the error table at c = 10 that is 0.5 − 0.4 = 0.1.
DataTable CurveTable(const char* name, double scale, double offset)
{
    DataTable table;
    table.SetName(name);
    table.SetSize(30, 2);
    for (int c = 0; c < 30; ++c) {
        table.Cell(0, c) = 50.0 * c;
        table.Cell(1, c) = offset + scale * c * c / 100.0;
    }
    return table;
}

CProjectData WaterProject()
{
    CProjectData project;
    project.m_commission.m_customer = "Hydro Works Ltd.\nPlant 7";
    project.m_commission.m_tagNo = "FT-101";
    project.m_commission.m_reference = "R-2026-17";
    project.m_commission.m_paNo = "PA 4711";
    project.m_commission.m_vkNo = "VK 815";
    project.m_commission.m_pos = "10";
    project.m_substance.name = "Water";
    project.m_substance.formula = "H2O";
    project.m_substance.concentration = 100.0;
    project.m_substance.aggregate = AGGREGATE_LIQUID;
    project.m_substance.temperature = zb::test::MakeUnitValue(20.0, 20.0,
                                                              "\xC2\xB0"
                                                              "C");
    project.m_substance.temperatureEntered = true;
    // 2 bar gauge: 3.013 bar absolute inside, as the data page reckons it.
    project.m_substance.pressure = zb::test::MakeUnitValue(2.0, 2.0 + zb::kStandardPressure, "bar");
    project.m_substance.pressureEntered = true;
    project.m_substance.pressurereference = 1;
    project.m_substance.density = zb::test::MakeUnitValue(998.2, 998.2, "kg/m\xC2\xB3");
    project.m_substance.densityreference = 2;
    project.m_substance.viscosity = zb::test::MakeUnitValue(1.002, 1.002, "mPa s");
    // The cast assigns only the UnitValue part of m_maxFlow. The flow type is set on the next
    // line.
    static_cast<UnitValue&>(project.m_maxFlow) = zb::test::MakeUnitValue(1000.0, 1000.0, "kg/h");
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    project.m_velocityUnit = "m/s";
    project.m_programVersion = "1.0.0.1";
    project.m_coreVersion = "1.0.0.2";
    project.m_deviceDbVersion = "2026.1";
    project.m_unitsDbVersion = "7.3";

    MeterResult result;
    result.m_meter = "ZB 25 S";
    result.m_dbId = 25;
    result.m_minValidFlow = 50.0;
    result.m_maxValidFlow = 1000.0;
    result.m_errorTable = CurveTable("error", -0.4, 0.5);
    result.m_pressureDropTable = CurveTable("pressuredrop", 0.05, 0.0);
    result.m_velocityTable = CurveTable("velocity", 0.006, 0.0);
    project.m_meterResults.push_back(result);
    project.m_selectedResult = 0;
    // Records the inputs as sized, so a later change to flow or fluid makes the result stale,
    // which the tests then see as no selected meter.
    project.RememberCalculatedInput();
    return project;
}

// Switches the application to code only long enough to read its language name and decimal
// separator, then back to English. The returned service fetches strings for code on each call, so
// it does not depend on the current application language.
TextService LanguageTexts(const std::string& code)
{
    CWinAppEx& app = *CWinAppEx::Instance();
    app.SetLanguage(code.c_str());
    const std::string language = app.GetLanguage();
    const char separator = app.DecimalSeparator();
    app.SetLanguage("en");
    TextService::Source source;
    source.text = [code](unsigned id) { return CWinAppEx::Instance()->GetString(id, code); };
    source.language = [language] { return language; };
    source.decimalSeparator = [separator] { return separator; };
    return TextService(std::move(source));
}

int RecordingMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    // Records every message and answers IDOK, as if the user confirmed.
    shown.push_back({std::string(text), std::string(caption), flags});
    return IDOK;
}

std::vector<std::string> RecordingMessageBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const ShownMessage& message : shown)
        texts.push_back(message.text);
    return texts;
}

PdfFilePrintService::PdfFilePrintService(const std::filesystem::path& output, bool confirmDialog)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_confirm(confirmDialog)
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setFullPage(true);  // a file has no edge that a printer cannot reach
    m_printer->setOutputFileName(QString::fromStdString(output.string()));
}

void PrintedAndExportedReportTest::SetUp()
{
    project = WaterProject();
    services.project = &project;
    services.printer = &printer;
    // Every export goes to the fixture's exported path, whatever filter is asked for.
    services.askSavePath = [this](const std::string&, const std::string&) { return exported.string(); };
    services.chooseGraphs = [](GraphList& graphs) {
        graphs = {kGraphChoicePressureDrop, kGraphChoiceVelocity, kGraphChoiceError};
        return true;
    };
    services.dataFolders = [this] { return std::vector<std::filesystem::path>{dataFolder}; };
}

std::vector<std::filesystem::path> PrintedAndExportedReportTest::PrintAndExport(const std::string& language)
{
    services.texts = language == "en" ? ApplicationTexts() : LanguageTexts(language);
    CReportCommands commands(services);
    // Old outputs are removed first, so a command that writes nothing cannot pass on a file left
    // by an earlier call.
    std::filesystem::remove(printed);
    std::filesystem::remove(exported);
    commands.OnFilePrint();
    commands.OnExportPdf();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    return {printed, exported};
}

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
{
    // Remembers any existing value before changing it. A missing value unsets the variable for the
    // scope.
    if (const char* old = std::getenv(name))
        m_previous = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    // Restores the earlier value, or removes the variable if none existed.
    if (m_previous)
        ::setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list through error instead of throwing. The
    // names are sorted so that listings compare equal whatever the directory order.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zb::test
