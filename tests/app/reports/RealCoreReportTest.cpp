// End to end: a water run through the real core server over the sample
// catalogue, then the report of the first meter as PDF and printed.
#include "ReportFixtures.h"

#include "app/reports/CReportCommands.h"
#include "app/sizing/CSizingRun.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "core/server/CoreRegistration.h"
#include "framework/ApplicationTexts.h"
#include "physical/PhysicalGlobals.h"
#include "platform/com/ComRuntime.h"
#include "reports/lib/CReport.h"
#include "support/ChildProcess.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"
#include "support/WaterSizingProject.h"

#include <gmock/gmock.h>

#include <cstdlib>

using namespace zb::test;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Fixed commission texts and formula H2O give the header texts and "Water (H2O)" that the order
// list below expects.
CProjectData WaterRunInputs()
{
    CProjectData project = zb::test::WaterSizingProject();
    project.m_commission.m_customer = "Hydro Works Ltd.";
    project.m_commission.m_tagNo = "FT-101";
    project.m_commission.m_reference = "R-17";
    project.m_substance.formula = "H2O";
    return project;
}

TEST(RealCoreReportTest, WaterRunFirstMeterAsPdfAndPrinted)
{
    // COM is set up and the core server is registered from the build's bin folder before the
    // sizing run. Message boxes are recorded so that any shown during reporting fail the test.
    CoInitialize();
    RegisterModules();
    RegisterCoreServer((BinDir() / "zentrobalt-core").string());
    RecordingMessageBoxes boxes;
    const zb::MessageBoxServiceOverride boxesInUse(boxes);

    TraceLogger logger;
    CSizingRun run(ApplicationTexts(), logger);
    zb::ComPtr<IZentrobalt_Core> core;
    CProjectData project = WaterRunInputs();
    ASSERT_TRUE(run.Calculate(project, core, AllMaterialNames(), 300, 200));
    // The core is released before the report is made, so the report uses only the project's stored
    // results.
    core = nullptr;
    boxes.shown.clear();  // graph texts the core may not give; the report draws its own graphs
    ASSERT_FALSE(project.m_meterResults.empty());
    project.m_selectedResult = 0;
    project.m_programVersion = "1.0.0.1";
    project.m_coreVersion = "1.0.0.2";
    project.m_deviceDbVersion = "2026.1";
    project.m_unitsDbVersion = "7.3";
    // When ZB_UPDATE_REPORT_FIXTURE names a path, the calculated project is saved there as XML,
    // and the test then goes on as usual.
    if (const char* update = std::getenv("ZB_UPDATE_REPORT_FIXTURE")) {
        ASSERT_TRUE(project.SaveXml(update));
    }

    CDeviceDatabase database;
    // Connect is given the bin folder with a trailing "/", and a negative result means failure.
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    const fs::path folder = MakeTempDir("e2e");
    PdfFilePrintService printer(folder / "printed.pdf");
    CReportCommands::Services services;
    services.texts = ApplicationTexts();
    services.project = &project;
    services.database = &database;
    services.printer = &printer;
    const fs::path pdf = folder / "report.pdf";
    // The save dialog is replaced: both texts are ignored and the fixed path is returned, so the
    // export writes report.pdf directly.
    services.askSavePath = [&pdf](const std::string&, const std::string&) { return pdf.string(); };
    CReportCommands commands(services);
    commands.OnExportPdf();
    commands.OnFilePrint();
    // The streamed front() is evaluated only when the check fails, that is only when the list is
    // not empty.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

    // The first table row of page 1, as the report variables give it.
    CReport variables;
    // The expected table cells come from SetReportVariables with the default graphs, the same
    // values the export used, and not from fixed numbers.
    SetReportVariables(variables, project, project.m_meterResults[0], CReportCommands::DefaultGraphs(),
                       ApplicationTexts());
    const std::string meter = project.m_meterResults[0].m_meter;
    const std::vector<std::string> order = {"Zentrobalt Sizing",
                                            "Zentrobalt 1.0.0.1",
                                            "Zentrobalt-Coremodule 1.0.0.2",
                                            "Customer:",
                                            "Hydro Works Ltd.",
                                            "Water (H2O)",
                                            meter,
                                            "Flow range",
                                            variables.GetVariable("FLOW_RANGE"),
                                            variables.GetVariable("DataTable0.x.1"),
                                            variables.GetVariable("DataTable0.y.1"),
                                            "Page 1 of 2",
                                            "Zentrobalt Sizing",
                                            variables.GetVariable("DataTable1.x.1"),
                                            "Page 2 of 2"};

    // The PDF must pass qpdf's structure check and have two A4 pages. Each page must hold one 480
    // x 131 RGB image, the logo's size.
    EXPECT_EQ(RunCommand({"qpdf", "--check", pdf.string()}).exitCode, 0);
    const std::string info = RunCommand({"pdfinfo", pdf.string()}).output;
    EXPECT_THAT(info, testing::ContainsRegex("Pages: +2\n"));
    EXPECT_THAT(info, HasSubstr("(A4)"));
    ExpectInOrder(RunCommand({"pdftotext", "-layout", pdf.string(), "-"}).output, order);
    const std::string images = RunCommand({"pdfimages", "-list", pdf.string()}).output;
    EXPECT_THAT(images, testing::ContainsRegex("\n +1 +0 image +480 +131 +rgb"));
    EXPECT_THAT(images, testing::ContainsRegex("\n +2 +1 image +480 +131 +rgb"));

    // The printed copy must carry the same texts in the same order as the exported PDF.
    ExpectInOrder(RunCommand({"pdftotext", "-layout", (folder / "printed.pdf").string(), "-"}).output, order);
}

}  // namespace
