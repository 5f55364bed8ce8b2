// The start-up of the main program in this process with a recording box
// service, and once through the real zentrobalt program.
#include "MainWindowTestSupport.h"

#include "app/model/VersionText.h"
#include "app/sizing/CoreInterface.h"
#include "app/ui/CMainFrame.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "physical/PhysicalGlobals.h"
#include "platform/registry/Registry.h"
#include "support/ChildProcess.h"
#include "support/SampleDatabase.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSplitTubeClassKey = "CLSID\\{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}";

// Processes running the build's core server for this test process (with its
// private registry), so that cores of tests running beside it do not count.
int CoreProcesses()
{
    int count = 0;
    const fs::path core = fs::weakly_canonical(zb::test::BinDir() / "zentrobalt-core");
    const std::string registry = std::string("ZENTROBALT_REGISTRY_DIR=") + std::getenv("ZENTROBALT_REGISTRY_DIR");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (error || exe != core)
            continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environ, variable, '\0');)
            if (variable == registry)
                ++count;
    }
    return count;
}

// A folder holding the data-link files and databases whose names are given.
std::string DatabaseFolder(std::initializer_list<const char*> files)
{
    const fs::path folder = zb::test::MakeTempDir("db");
    for (const char* file : files)
        fs::copy_file(zb::test::BinDir() / file, folder / file);
    return folder.string() + "/";
}

// The device database's folder with a units file that is no units database.
std::string ForeignUnitsFolder(const char* udlText)
{
    const std::string folder = DatabaseFolder({"ZBTDB.mdb", "ZBTDB.udl"});
    if (udlText)
        std::ofstream(folder + "UNITS.udl") << udlText;
    else
        std::ofstream(folder + "Units.mdb").flush();  // 0 bytes
    return folder;
}

// The databases' folder with one of the two changed as an attacker would.
std::string HostileFolder(const char* database, const char* dataLink, const std::vector<std::string>& statements,
                          std::initializer_list<const char*> others)
{
    const fs::path folder = zb::test::ChangedDatabaseCopy(database, dataLink, statements);
    for (const char* file : others)
        fs::copy_file(zb::test::BinDir() / file, folder / file);
    return folder.string() + "/";
}

class StartUpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zb::test::RegisterModules(); }

    void SetUp() override { ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string())); }

    void TearDown() override
    {
        TestApp().ExitInstance();
        TestApp().SetDatabaseDirectory({});
    }

    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST(VersionTextTest, CoreVersionKeepsTheDottedNumbers)
{
    EXPECT_EQ(TrimCoreVersion("ZBT-Core(exe) 1.2.3.4; "), "1.2.3.4");
    EXPECT_EQ(TrimCoreVersion("1.0.0.7"), "1.0.0.7");
    EXPECT_EQ(TrimCoreVersion(" ;"), "");
}

TEST_F(StartUpTest, FailuresShowTheirMessageAndOpenNothingAfterThem)
{
    struct Case {
        std::string name;
        bool unregisterCore;
        bool unregisterModule;
        std::string databases;
        const char* message;
    };
    std::vector<Case> cases = {
        {"core unregistered", true, false, {}, "The core-module is not initialized."},
        {"a module missing", false, true, {}, "Unable to open the coredatabase.\nZentrobalt will quit."},
        {"unit database missing", false, false, DatabaseFolder({"ZBTDB.mdb", "ZBTDB.udl"}),
         "Unable to open the physical database.\nZentrobalt will quit."},
        {"unit database empty", false, false, ForeignUnitsFolder(nullptr),
         "Unable to open the physical database.\nZentrobalt will quit."},
        {"unit data link names the device database", false, false,
         ForeignUnitsFolder("[oledb]\nProvider=Microsoft.Jet.OLEDB.4.0;Data Source=ZBTDB.mdb\n"),
         "Unable to open the physical database.\nZentrobalt will quit."},
        {"device database missing", false, false, DatabaseFolder({"Units.mdb", "UNITS.udl"}),
         "Unable to open the program database.\nZentrobalt will quit."},
    };
    for (const zb::test::DatabaseEdit& edit : zb::test::HostileEdits("Key_MDB_Factor_UTemperature"))
        cases.push_back({"unit database with " + edit.name, false, false,
                         HostileFolder("Units.mdb", "UNITS.udl", edit.statements, {"ZBTDB.mdb", "ZBTDB.udl"}),
                         "Unable to open the physical database.\nZentrobalt will quit."});
    for (const zb::test::DatabaseEdit& edit : zb::test::HostileEdits("ZBT_METER_TYPES"))
        cases.push_back({"device database with " + edit.name, false, false,
                         HostileFolder("ZBTDB.mdb", "ZBTDB.udl", edit.statements, {"Units.mdb", "UNITS.udl"}),
                         "Unable to open the program database.\nZentrobalt will quit."});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string()));
        if (c.unregisterCore)
            UnregisterCoreServer();
        if (c.unregisterModule)
            zb::Registry::DeleteTree(zb::RegistryHive::ClassesRoot, kSplitTubeClassKey);
        TestApp().SetDatabaseDirectory(c.databases);
        EXPECT_FALSE(TestApp().InitInstance());
        if (c.unregisterModule) {
            for (const std::string& module : zb::test::RegisterModules())
                zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt-regsvr").string(), module});
        }
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, c.message);
        EXPECT_EQ(m_boxes.boxes[0].caption, "Zentrobalt: Error");
        EXPECT_EQ(TestApp().MainFrame(), nullptr);
        EXPECT_FALSE(TestApp().DeviceDatabase().GetSession().IsOpen());
        if (c.unregisterCore) {
            EXPECT_FALSE(g_substanceDb.GetSession().IsOpen());
        }
        TestApp().ExitInstance();
        EXPECT_FALSE(g_IZbt);
    }
    EXPECT_EQ(CoreProcesses(), 0);
}

TEST_F(StartUpTest, TheWindowComesUpAndExitEndsTheCore)
{
    ASSERT_TRUE(TestApp().InitInstance());
    ASSERT_NE(TestApp().MainFrame(), nullptr);
    EXPECT_TRUE(TestApp().MainFrame()->isMaximized());
    EXPECT_TRUE(g_IZbt);
    EXPECT_TRUE(TestApp().DeviceDatabase().GetSession().IsOpen());
    EXPECT_FALSE(TestApp().PrinterMade());  // made when printing or Print setup needs it
    TestApp().ExitInstance();
    EXPECT_FALSE(g_IZbt);
    // The released core ends on its own.
    EXPECT_TRUE(zb::test::WaitUntil([] { return CoreProcesses() == 0; })) << CoreProcesses() << " cores left";
}

TEST_F(StartUpTest, TheRealProgramEndsWithAFailureStatusAndLeavesNoCore)
{
    UnregisterCoreServer();
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    const zb::test::ProgramRun run = zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt").string()});
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errorOutput.find("Zentrobalt: Error: The core-module is not initialized."), std::string::npos)
        << run.errorOutput;
    EXPECT_EQ(CoreProcesses(), 0);
}

}  // namespace
