// The whole road with the real programs: a saved project sized through the
// core server process, saved, opened by the zentrobalt program in a fresh
// process, sized and saved again byte for byte, and its report exported as a
// PDF that qpdf and poppler accept.
#include "app/model/CProjectData.h"
#include "app/reports/CReportCommands.h"
#include "app/sizing/CSizingRun.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "platform/com/ComRuntime.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/SizingRequest.h"
#include "support/TestApplication.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace zb::test;

[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedApplicationEnvironment<CWinAppEx>("test_wholeroad"));

class WholeRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitialize();
        RegisterModules();
        RegisterCoreServer((BinDir() / "zentrobalt-core").string());
    }

    // Opens the file, sizes it through the core server with every material,
    // keeps the selected meter by its name and saves it under the new name.
    void OpenSizeAndSave(const fs::path& from, const fs::path& to)
    {
        CProjectData project;
        ASSERT_TRUE(project.LoadXml(from, ApplicationTexts())) << from;
        const std::string selected = project.m_meterResults.at(project.m_selectedResult).m_meter;
        TraceLogger logger;
        CSizingRun run(ApplicationTexts(), logger);
        zb::ComPtr<IZentrobalt_Core> core;
        ASSERT_TRUE(run.Calculate(project, core, AllMaterialNames(), 300, 200));
        project.m_selectedResult = -1;
        for (size_t i = 0; i < project.m_meterResults.size(); ++i)
            if (project.m_meterResults[i].m_meter == selected)
                project.m_selectedResult = static_cast<int32_t>(i);
        ASSERT_GE(project.m_selectedResult, 0) << selected << " is no longer listed";
        ASSERT_TRUE(project.SaveXml(to));
    }

    RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST_F(WholeRoadTest, SavedProjectSizesSavesReopensAndExportsTheSameReport)
{
    const fs::path folder = MakeTempDir("road");
    const fs::path first = folder / "first.zbt";
    const fs::path second = folder / "second.zbt";
    OpenSizeAndSave(fs::path(ZB_SOURCE_DIR) / "tests/app/reports/data/water-run.zbt", first);

    // The program opens the saved file in a fresh process and ends once its
    // window is up (its start-up probe).
    {
        ScopedEnvironmentVariable platform{"QT_QPA_PLATFORM", "offscreen"};
        ScopedEnvironmentVariable quit{"ZENTROBALT_QUIT_WHEN_READY", "1"};
        const ProgramRun opened = RunProgram({(BinDir() / "zentrobalt").string(), first.string()});
        EXPECT_EQ(opened.exitCode, 0) << opened.errorOutput;
    }

    OpenSizeAndSave(first, second);
    EXPECT_EQ(zb::test::ReadWholeFile(first), zb::test::ReadWholeFile(second));

    CProjectData project;
    ASSERT_TRUE(project.LoadXml(second, ApplicationTexts()));
    CDeviceDatabase database;
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    const fs::path pdf = folder / "report.pdf";
    CReportCommands::Services services;
    services.texts = ApplicationTexts();
    services.project = &project;
    services.database = &database;
    services.askSavePath = [&pdf](const std::string&, const std::string&) { return pdf.string(); };
    CReportCommands(services).OnExportPdf();

    EXPECT_EQ(RunCommand({"qpdf", "--check", pdf.string()}).exitCode, 0);
    const std::string text = RunCommand({"pdftotext", "-layout", pdf.string(), "-"}).output;
    EXPECT_THAT(text, testing::HasSubstr(project.m_meterResults.at(project.m_selectedResult).m_meter));
    EXPECT_THAT(text, testing::HasSubstr("Page 1 of"));
    EXPECT_TRUE(m_boxes.boxes.empty()) << m_boxes.boxes.front().text;
}

}  // namespace
