// The start-up of the main program in this process with a recording box
// service, and once through the real zentrobalt program.
#include "MainWindowTestSupport.h"

#include "app/model/VersionText.h"
#include "app/sizing/CoreInterface.h"
#include "app/ui/CMainFrame.h"
#include "core/RecordingMessageBoxService.h"
#include "core/server/CoreRegistration.h"
#include "physical/PhysicalGlobals.h"
#include "platform/com/Guid.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/registry/Registry.h"
#include "support/ChildProcess.h"
#include "support/CraftedDatabase.h"
#include "support/FileContents.h"
#include "support/SampleDatabase.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

// The process environment that posix_spawn hands to the spawned program, so the child inherits
// this test's variables, including its private registry folder. Inside CoreProcesses a local
// stream of the same name hides it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The registry key of the split-tube module's class. Tests delete it, or change its InprocServer32
// value, to make the core's module load fail or hang.
constexpr const char* kSplitTubeClassKey = "CLSID\\{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}";

// Processes running the build's core server for this test process (with its
// private registry), so that cores of tests running beside it do not count.
int CoreProcesses()
{
    // Counts every /proc entry whose executable is the build's core and whose environment holds
    // this process's exact registry variable. A core started by a test in another process with
    // another registry folder is not counted.
    int count = 0;
    // /proc/<pid>/exe links to a fully resolved path, so the build's path is resolved the same way
    // before comparing.
    const fs::path core = fs::weakly_canonical(zb::test::BinDir() / "zentrobalt-core");
    // The whole NAME=value entry is matched, so a process whose registry folder only starts with
    // the same text does not match. ZENTROBALT_REGISTRY_DIR must be set in this process.
    const std::string registry = std::string("ZENTROBALT_REGISTRY_DIR=") + std::getenv("ZENTROBALT_REGISTRY_DIR");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        // The error_code form makes non-process entries, processes that ended meanwhile, and links
        // that cannot be read fall through to the skip rather than throw.
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (error || exe != core)
            continue;
        // /proc/<pid>/environ holds NAME=value entries, each ended by a NUL byte, so getline
        // splits it at '\0'.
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
    // Each call gets a new folder, so cases never share files. copy_file with default options
    // throws if a target already exists or a source is missing.
    const fs::path folder = zb::test::MakeTempDir("db");
    for (const char* file : files)
        fs::copy_file(zb::test::BinDir() / file, folder / file);
    // The trailing slash lets callers append a file name by plain concatenation, as folder +
    // "UNITS.udl".
    return folder.string() + "/";
}

// The device database's folder with a units file that is no units database.
std::string ForeignUnitsFolder(const char* udlText)
{
    // Starts from a folder holding only the device database and its data link, so no real units
    // database is present.
    const std::string folder = DatabaseFolder({"ZBTDB.mdb", "ZBTDB.udl"});
    // With text, only a UNITS.udl holding that text is added. With null, a zero-byte Units.mdb is
    // added instead.
    if (udlText)
        std::ofstream(folder + "UNITS.udl") << udlText;
    else
        std::ofstream(folder + "Units.mdb").flush();  // 0 bytes
    return folder;
}

// A folder holding a changed database, with the build's other files copied
// beside it.
std::string FolderWith(const fs::path& folder, std::initializer_list<const char*> others)
{
    // The changed database already lies in the folder, so only the unchanged companions are copied
    // from the build folder.
    for (const char* file : others)
        fs::copy_file(zb::test::BinDir() / file, folder / file);
    return folder.string() + "/";
}

// The databases' folder with one of the two changed as an attacker would.
std::string HostileFolder(const char* database, const char* dataLink, const std::vector<std::string>& statements,
                          std::initializer_list<const char*> others)
{
    // ChangedDatabaseCopy gives the folder of a copy of the database and its data link with the
    // statements applied. FolderWith then adds the other pair.
    return FolderWith(zb::test::ChangedDatabaseCopy(database, dataLink, statements), others);
}

// The databases' folder with one of the two whose table's pages are shared
// as in a crafted file: every child of the table's root points at one leaf.
std::string SharedLeavesFolder(const char* database, const char* dataLink, const char* table,
                               std::initializer_list<const char*> others)
{
    // An empty statement list yields an unchanged copy. Its table pages are then rewritten in
    // place through the file's path.
    const std::string folder = HostileFolder(database, dataLink, {}, others);
    zb::test::ShareTheFirstChild(folder + database, table);
    return folder;
}

// The databases' folder with one of the two holding a table whose b-tree is
// deeper than SQLite's structure check could walk on the main thread's stack.
std::string DeepTableFolder(const char* database, const char* dataLink, std::initializer_list<const char*> others)
{
    // Same shape as HostileFolder, with DeepTableDatabaseCopy making the changed copy.
    return FolderWith(zb::test::DeepTableDatabaseCopy(database, dataLink), others);
}

// Each test starts with the build's core registered and the module classes registered once per
// suite. TearDown ends the app and clears the database folder so the next test opens the defaults.
// Boxes are recorded, not shown: m_override is declared after m_boxes, so it is built after the
// recorder and destroyed before it.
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

// Each case breaks one thing the start-up needs. InitInstance must then fail after exactly one
// error box, with no main frame, the device database closed, the core released and, at the end, no
// core process left.
TEST_F(StartUpTest, FailuresShowTheirMessageAndOpenNothingAfterThem)
{
    struct Case {
        std::string name;
        bool unregisterCore;
        bool unregisterModule;
        std::string databases;
        const char* message;
    };
    // The first group is built directly. The later cases use folders made by the helpers above,
    // each in its own temporary folder.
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
    // hex(zeroblob(50000)) appends 100000 '0' characters to each Version value. The device
    // database is then refused while the program database is opened.
    cases.push_back({"device revision table that cannot be read", false, false,
                     HostileFolder("ZBTDB.mdb", "ZBTDB.udl",
                                   {"UPDATE ZBT_REVISION_HISTORY SET Version = Version || hex(zeroblob(50000))"},
                                   {"Units.mdb", "UNITS.udl"}),
                     "Unable to open the program database.\nZentrobalt will quit."});
    cases.push_back({"unit table pages shared as in a crafted file", false, false,
                     SharedLeavesFolder("Units.mdb", "UNITS.udl", "Tab_Water", {"ZBTDB.mdb", "ZBTDB.udl"}),
                     "Unable to open the physical database.\nZentrobalt will quit."});
    cases.push_back({"device table pages shared as in a crafted file", false, false,
                     SharedLeavesFolder("ZBTDB.mdb", "ZBTDB.udl", "ZBT_DEVICE_DATA", {"Units.mdb", "UNITS.udl"}),
                     "Unable to open the program database.\nZentrobalt will quit."});
    cases.push_back({"unit table deeper than the main thread's stack could check", false, false,
                     DeepTableFolder("Units.mdb", "UNITS.udl", {"ZBTDB.mdb", "ZBTDB.udl"}),
                     "Unable to open the physical database.\nZentrobalt will quit."});
    cases.push_back({"device table deeper than the main thread's stack could check", false, false,
                     DeepTableFolder("ZBTDB.mdb", "ZBTDB.udl", {"Units.mdb", "UNITS.udl"}),
                     "Unable to open the program database.\nZentrobalt will quit."});
    // One case per edit that HostileEdits gives for the named table. Each edit is applied to its
    // own copy of the units database.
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
        // Cleared per case, so the count of one below covers only this case's InitInstance.
        m_boxes.boxes.clear();
        // Registered again before every case, because an earlier case may have unregistered the
        // core.
        ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string()));
        if (c.unregisterCore)
            UnregisterCoreServer();
        if (c.unregisterModule)
            zb::Registry::DeleteTree(zb::RegistryHive::ClassesRoot, kSplitTubeClassKey);
        TestApp().SetDatabaseDirectory(c.databases);
        EXPECT_FALSE(TestApp().InitInstance());
        // The deleted class key must be back before the next case. Each module that
        // RegisterModules names is registered again through the build's regsvr program.
        if (c.unregisterModule) {
            for (const std::string& module : zb::test::RegisterModules())
                zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt-regsvr").string(), module});
        }
        // Exactly one box: a failure must not be followed by a second message from a later step.
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, c.message);
        EXPECT_EQ(m_boxes.boxes[0].caption, "Zentrobalt: Error");
        EXPECT_EQ(TestApp().MainFrame(), nullptr);
        EXPECT_FALSE(TestApp().DeviceDatabase().GetSession().IsOpen());
        // Only when the core is missing is the substance database also expected to stay closed.
        if (c.unregisterCore) {
            EXPECT_FALSE(g_substanceDb.GetSession().IsOpen());
        }
        TestApp().ExitInstance();
        // ExitInstance must release the core interface even after a failed start.
        EXPECT_FALSE(g_IZbt);
    }
    // Checked once after all cases: no failed start may leave a core running.
    EXPECT_EQ(CoreProcesses(), 0);
}

// A full successful start: a maximized main frame, a live core and an open device database. Ending
// the app must release the core, whose process then ends.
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

// The lines of the real program's log files in the state folder.
std::string ProgramLog()
{
    // The error_code form gives an empty text when the state folder cannot be read. The logs are
    // joined in directory order.
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(zb::StateDirectory(), error))
        if (entry.path().extension() == ".log")
            text += zb::test::ReadWholeFile(entry.path());
    return text;
}

// Each case points the real program at a changed database copy through the registry. It expects a
// failing exit status, the box text on error output and the logged reason.
TEST_F(StartUpTest, TheRealProgramLogsWhyADatabaseIsRefused)
{
    // The table is rebuilt as a plain copy of its two columns. The added row repeats a table name,
    // so that name appears in two rows.
    const std::vector<std::string> listedTwice = {
        "ALTER TABLE ZBT_DATA_TABLES RENAME TO LISTED",
        "CREATE TABLE ZBT_DATA_TABLES (TableName TEXT, InternalName TEXT)",
        "INSERT INTO ZBT_DATA_TABLES SELECT TableName, InternalName FROM LISTED",
        "INSERT INTO ZBT_DATA_TABLES VALUES ('ZBT_DT_MOODY_CHART', 'Again')",
    };
    const struct {
        const char* name;
        const char* database;
        const char* dataLink;
        const char* registryKey;
        std::vector<std::string> statements;
        const char* message;
        const char* logged;
    } cases[] = {
        {"a named table listed twice", "ZBTDB.mdb", "ZBTDB.udl", "SOFTWARE\\TALVEN\\Zentrobalt-Core", listedTwice,
         "Unable to open the coredatabase.", "UpdateDatabase(): 0x800300fb: a table has a wrong structure"},
        {"a device version beyond the value bound",
         "ZBTDB.mdb",
         "ZBTDB.udl",
         "SOFTWARE\\TALVEN\\Zentrobalt-Core",
         {"UPDATE ZBT_REVISION_HISTORY SET Version = Version || hex(zeroblob(50000))"},
         "The core-module is not initialized.",
         "ZBTDB.mdb not opened: 0x80040e31: reading it passed a bound"},
        {"a unit revision beyond the value bound",
         "Units.mdb",
         "UNITS.udl",
         "SOFTWARE\\TALVEN\\PLV32-Core",
         {"UPDATE MDB_REVISIONS SET Revision = Revision || hex(zeroblob(50000))"},
         "Unable to open the physical database.",
         "Units.mdb not opened: 0x80040e31: reading it passed a bound"},
    };
    // With this variable set, the program writes each box to its error output as "Zentrobalt:
    // Error: <text>", which the checks below search for.
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = zb::test::ChangedDatabaseCopy(c.database, c.dataLink, c.statements);
        // The Path value under the core's or the units' key sends the program to the changed copy.
        // It is deleted right after the run, so later cases and tests use the default folder.
        zb::Registry::SetString(zb::RegistryHive::LocalMachine, c.registryKey, "Path", folder.string());
        // Old logs are removed, so ProgramLog reads only this run's lines.
        for (const auto& entry : fs::directory_iterator(zb::StateDirectory()))
            if (entry.path().extension() == ".log")
                fs::remove(entry.path());
        const zb::test::ProgramRun run = zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt").string()});
        zb::Registry::DeleteValue(zb::RegistryHive::LocalMachine, c.registryKey, "Path");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errorOutput.find(std::string("Zentrobalt: Error: ") + c.message), std::string::npos)
            << run.errorOutput;
        const std::string log = ProgramLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    EXPECT_EQ(CoreProcesses(), 0);
}

// The real program beside its databases, as installed, where one of them
// holds a table too deep for the main thread's stack: the file is refused,
// also when tried again without its data link, and the log says why.
TEST_F(StartUpTest, TheRealProgramLogsWhyADatabaseTooDeepForItsStackIsRefused)
{
    // The program itself is copied beside the databases ("zentrobalt" in others) and run from that
    // folder, as an installed program would be.
    const struct {
        const char* database;
        const char* dataLink;
        std::initializer_list<const char*> others;
        const char* message;
    } cases[] = {
        {"Units.mdb", "UNITS.udl", {"ZBTDB.mdb", "ZBTDB.udl", "zentrobalt"}, "Unable to open the physical database."},
        {"ZBTDB.mdb", "ZBTDB.udl", {"Units.mdb", "UNITS.udl", "zentrobalt"}, "Unable to open the program database."},
    };
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        const std::string folder = DeepTableFolder(c.database, c.dataLink, c.others);
        for (const auto& entry : fs::directory_iterator(zb::StateDirectory()))
            if (entry.path().extension() == ".log")
                fs::remove(entry.path());
        const zb::test::ProgramRun run = zb::test::RunProgram({folder + "zentrobalt"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errorOutput.find(std::string("Zentrobalt: Error: ") + c.message), std::string::npos)
            << run.errorOutput;
        const std::string log = ProgramLog();
        // Both cases must log the same structure-check refusal, naming the database file that was
        // refused.
        EXPECT_NE(log.find(std::string(c.database) + " not opened: 0x80030109: SQLite's structure check refused it"),
                  std::string::npos)
            << log;
    }
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    EXPECT_EQ(CoreProcesses(), 0);
}

TEST_F(StartUpTest, TheRealProgramEndsWithAFailureStatusAndLeavesNoCore)
{
    // With the core unregistered, the real program must fail at the first step and exit with a
    // non-zero status. SetUp registers it again for the next test.
    UnregisterCoreServer();
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    const zb::test::ProgramRun run = zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt").string()});
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errorOutput.find("Zentrobalt: Error: The core-module is not initialized."), std::string::npos)
        << run.errorOutput;
    EXPECT_EQ(CoreProcesses(), 0);
}

// A core that stops answering during the start-up is cut at the call time
// limit, and the log names the call that reached it and the limit: at the
// creation of its object, at the first call (the core's version), or in its
// database load, held by a module file that never opens. One that ends
// before it registers its class is logged so.
TEST_F(StartUpTest, TheRealProgramLogsWhyTheCoreFailedDuringTheStartUp)
{
    const auto classes = zb::RegistryHive::ClassesRoot;
    // The default value of this key is the command line that starts the core. Each case replaces
    // it.
    const std::string serverKey = "CLSID\\" + zb::GuidToString(CLSID_CoZentrobalt_Core) + "\\LocalServer32";
    const std::string moduleKey = std::string(kSplitTubeClassKey) + "\\InprocServer32";
    const std::string core = (zb::test::BinDir() / "zentrobalt-core").string();
    // The registered module file is kept so it can be restored after the cases. It is empty if the
    // key holds no value.
    const std::string module = zb::Registry::QueryString(classes, moduleKey, "").value_or("");
    // The relay's command line splits its arguments at blanks: it names the
    // core through a link whose path holds none.
    const std::string relay = "\"" + (zb::test::BinDir() / "zb_stopping_relay").string() + "\"";
    // The link lives in a temporary folder whose path has no blanks, so the relay's command line
    // can name the core through it.
    const fs::path coreLink = zb::test::MakeTempDirInTmp() / "zentrobalt-core";
    fs::create_symlink(core, coreLink);
    const fs::path fifo = zb::test::MakeTempDir("held") / "module.so";
    // Opening a FIFO for reading blocks until a writer opens it. No writer does here, so a core
    // loading this file as its module hangs in its database load.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const char* const kNoCore = "The core-module is not initialized.";
    const char* const kNoDatabase = "Unable to open the coredatabase.";
    // Cases in the order of the start-up. /bin/false ends at once and never registers the class.
    // The relay stops the core at creation or at its first call. The FIFO holds it in its database
    // load.
    const struct {
        const char* name;
        std::string server;  // the core's registered command line
        std::string module;  // the split-tube module's registered file
        const char* message;
        const char* logged;
    } cases[] = {
        {"ended before it registers", "/bin/false", module, kNoCore,
         "] CoCreateInstance(IID_IZentrobalt_Core): 0x80080005 (the server ended before it registered its class)\n"},
        {"stopped at the creation", relay + " --at-creation " + coreLink.string(), module, kNoCore,
         "] CoCreateInstance(IID_IZentrobalt_Core): 0x8001011f (the server did no work for 1 s)\n"},
        {"stopped at the first call", relay + " " + coreLink.string(), module, kNoDatabase,
         "] GetResultVariable('Version') FAILED 0x8001011F (the server did no work for 1 s)\n"},
        {"held in its database load", core, fifo.string(), kNoDatabase,
         "] g_IZbt->UpdateDatabase(): 0x8001011f: failure 0x8001011f (the server did no work for 1 s)\n"},
    };
    // A one-second call limit makes every hang reach the limit quickly. The logged texts name "1
    // s".
    ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::CurrentUser, "Software\\Zentrobalt\\LocalServer",
                                        "CallTimeoutSeconds", "1"));
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty value name sets the key's default value.
        ASSERT_TRUE(zb::Registry::SetString(classes, serverKey, "", c.server));
        ASSERT_TRUE(zb::Registry::SetString(classes, moduleKey, "", c.module));
        for (const auto& entry : fs::directory_iterator(zb::StateDirectory()))
            if (entry.path().extension() == ".log")
                fs::remove(entry.path());
        const zb::test::ProgramRun run = zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt").string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errorOutput.find(std::string("Zentrobalt: Error: ") + c.message), std::string::npos)
            << run.errorOutput;
        const std::string log = ProgramLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // A core stopped by the limit may take time to end. Each case waits for it, so the next
        // case's count starts at zero.
        EXPECT_TRUE(zb::test::WaitUntil([] { return CoreProcesses() == 0; })) << CoreProcesses() << " cores left";
    }
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    // Restores the call limit, the module file and the core's registration for the tests that
    // follow.
    zb::Registry::DeleteValue(zb::RegistryHive::CurrentUser, "Software\\Zentrobalt\\LocalServer", "CallTimeoutSeconds");
    zb::Registry::SetString(classes, moduleKey, "", module);
    RegisterCoreServer(core);
}

// A start-up held by a file: the core loads a module whose registered file
// is a FIFO that a writer keeps open and silent, while the program waits for
// the core's answer as long as its setting allows.
TEST_F(StartUpTest, ATerminationSignalEndsAStartUpHeldByAFileAndTheCoreWithIt)
{
    const auto classes = zb::RegistryHive::ClassesRoot;
    const std::string moduleKey = std::string(kSplitTubeClassKey) + "\\InprocServer32";
    const std::string module = zb::Registry::QueryString(classes, moduleKey, "").value_or("");
    const fs::path fifo = zb::test::MakeTempDir("held") / "module.so";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The module's registered file becomes the FIFO, so the core blocks opening it.
    ASSERT_TRUE(zb::Registry::SetString(classes, moduleKey, "", fifo.string()));
    // An hour-long call limit keeps the limit from ending the start-up. Only the signal can end
    // it.
    ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::CurrentUser, "Software\\Zentrobalt\\LocalServer",
                                        "CallTimeoutSeconds", "3600"));
    qputenv("ZENTROBALT_CONSOLE_BOXES", "1");
    // Each signal gets its own run of the program against the same FIFO.
    for (const int signal : {SIGTERM, SIGHUP}) {
        const std::string program = (zb::test::BinDir() / "zentrobalt").string();
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawn runs the program directly with this process's environment. The core it
        // starts therefore carries the same registry variable, and CoreProcesses counts it.
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        // The core waits in the FIFO once it has opened it: a writer can then open it too.
        int writer = -1;
        // A non-blocking open for writing fails while no reader has the FIFO open. It succeeds
        // only once the core is blocked in its read open. The wait between attempts is up to 10
        // ms, so about 60 seconds in all.
        for (int attempt = 0; attempt < 6000 && writer < 0; ++attempt) {
            writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0)
                zb::test::WaitUntilProcessEnds(pid, std::chrono::milliseconds(10));
        }
        EXPECT_GE(writer, 0) << "the core never opened the module";

        ::kill(pid, signal);
        // The start-up must end on the signal well within two minutes. Otherwise SIGKILL ends it,
        // so that waitpid cannot hang.
        const bool ended = zb::test::WaitUntilProcessEnds(pid, std::chrono::seconds(120));
        EXPECT_TRUE(ended) << signal;
        if (!ended)
            ::kill(pid, SIGKILL);
        // waitpid reaps the ended program, so no zombie is left between runs.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The core may end after the program. This gives it about 10 seconds in 10 ms pauses
        // before the count is checked.
        for (int i = 0; i < 1000 && CoreProcesses() > 0; ++i)
            zb::test::WaitUntilProcessEnds(-1, std::chrono::milliseconds(10));
        EXPECT_EQ(CoreProcesses(), 0) << signal;
        // The writer was kept open so the core's read stays blocked without an end of file. It is
        // closed only after the core is gone.
        if (writer >= 0)
            ::close(writer);
    }
    qunsetenv("ZENTROBALT_CONSOLE_BOXES");
    // Restores the call limit and the module's registered file for later tests.
    zb::Registry::DeleteValue(zb::RegistryHive::CurrentUser, "Software\\Zentrobalt\\LocalServer", "CallTimeoutSeconds");
    zb::Registry::SetString(classes, moduleKey, "", module);
}

}  // namespace
