// The program as a user gets it from `cmake --install`: the files where a
// Linux desktop expects them, the document type known to the desktop, the
// core and the modules registered for every user at install, start-up and a
// water sizing through the installed programs with an empty user registry,
// and the command lines that fail. Nothing the programs do changes the prefix.
#include "core/contract/IZentrobalt_Core.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "platform/ScopedEnvironmentVariable.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QMimeDatabase>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using zb::test::ScopedEnvironmentVariable;

constexpr const char* kCoreClassKey = "CLSID\\{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}\\LocalServer32";

// Every file and folder below the prefix with its size, time and mode.
std::set<std::string> Snapshot(const fs::path& prefix)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        struct stat info { };
        ::lstat(entry.path().c_str(), &info);
        entries.insert(entry.path().string() + " " + std::to_string(info.st_size) + " " +
                       std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
                       std::to_string(info.st_mode));
    }
    return entries;
}

// Whether the process of the /proc folder has its home in this test
// process's scratch folder.
bool HasHomeInScratch(const fs::path& process)
{
    std::ifstream environment(process / "environ", std::ios::binary);
    for (std::string variable; std::getline(environment, variable, '\0');) {
        if (variable.starts_with("HOME="))
            return variable.starts_with("HOME=" + zb::test::ScratchDir().string() + "/");
    }
    return false;
}

// A program run with its standard output and error together.
zb::test::ProgramRun RunWithAllOutput(std::vector<std::string> argv)
{
    argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&2"});
    return zb::test::RunProgram(argv);
}

// The CTest entries share one install (see CMakeLists.txt): the install
// entry makes it at the prefix this variable names, and the test entries use
// it. Run without it, the program installs into its own scratch folder.
constexpr const char* kSharedPrefixVariable = "ZB_E2E_PREFIX";

void RegisterTheBuildAsRunShDoes()
{
    for (const auto& entry : fs::directory_iterator(zb::test::BinDir())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("libZentrobalt_") && name.ends_with(".so")) {
            const zb::test::ProgramRun run =
                zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt-regsvr").string(), entry.path().string()});
            ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        }
    }
    const zb::test::ProgramRun core =
        zb::test::RunProgram({(zb::test::BinDir() / "zentrobalt-core").string(), "REGSERVER"});
    ASSERT_EQ(core.exitCode, 0) << core.errorOutput;
}

// Installs the build into the prefix (a path with a blank), as a user who has
// run the build's programs first and so has them registered in the user's
// own hive.
void InstallTheBuild(const fs::path& prefix)
{
    ScopedEnvironmentVariable registryDir{"ZENTROBALT_REGISTRY_DIR", zb::test::MakeTempDir("registry").string()};
    RegisterTheBuildAsRunShDoes();
    const zb::test::ProgramRun install = zb::test::RunProgram(
        {ZB_CMAKE_COMMAND, "--install", zb::test::BinDir().parent_path().string(), "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.errorOutput;
}

// The install entry: a fresh install where the test entries find it.
TEST(SharedInstallTest, TheBuildInstallsForTheTestEntries)
{
    const char* shared = std::getenv(kSharedPrefixVariable);
    if (!shared)
        GTEST_SKIP() << kSharedPrefixVariable << " names no prefix to share";
    // A run cut short may have left an install behind.
    fs::remove_all(shared);
    fs::create_directories(shared);
    // The programs name the prefix by its resolved path.
    InstallTheBuild(fs::canonical(shared));
}

class InstalledProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt wants a private runtime folder; the scratch one is made 0755.
        fs::permissions(std::getenv("XDG_RUNTIME_DIR"), fs::perms::owner_all);
        if (const char* shared = std::getenv(kSharedPrefixVariable)) {
            ASSERT_TRUE(fs::is_directory(fs::path(shared) / "bin")) << "no install at " << shared;
            s_prefix = new fs::path(fs::canonical(shared));
        } else {
            s_prefix = new fs::path(zb::test::MakeTempDir("install prefix"));
            InstallTheBuild(*s_prefix);
            if (HasFatalFailure())
                return;
        }
        s_installed = new std::set<std::string>(Snapshot(*s_prefix));
    }

    static void TearDownTestSuite()
    {
        delete s_installed;
        delete s_prefix;
    }

    void SetUp() override { ASSERT_NE(s_installed, nullptr); }

    void TearDown() override
    {
        if (s_installed) {
            EXPECT_TRUE(Snapshot(*s_prefix) == *s_installed) << "the prefix changed";
        }
    }

    static fs::path Prefix() { return *s_prefix; }

    // Runs an installed program as a new user: an empty registry and fresh
    // home and XDG folders, boxes written to the console, no display, and no
    // print server, so that no printer of this machine is ever used.
    static zb::test::ProgramRun RunAsNewUser(const std::vector<std::string>& arguments,
                                             const fs::path& registry = zb::test::MakeTempDir("registry"))
    {
        const fs::path home = zb::test::MakeTempDir("home");
        const fs::path runtimeDir = zb::test::MakeRuntimeDir(home / "runtime");
        ScopedEnvironmentVariable homeDir{"HOME", home.string()};
        ScopedEnvironmentVariable printServer{"CUPS_SERVER", (home / "no-print-server").string()};
        ScopedEnvironmentVariable registryDir{"ZENTROBALT_REGISTRY_DIR", registry.string()};
        ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", (home / "config").string()};
        ScopedEnvironmentVariable state{"XDG_STATE_HOME", (home / "state").string()};
        ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", runtimeDir.string()};
        ScopedEnvironmentVariable platform{"QT_QPA_PLATFORM", "offscreen"};
        ScopedEnvironmentVariable boxes{"ZENTROBALT_CONSOLE_BOXES", "1"};
        return zb::test::RunProgram(arguments);
    }

    // Runs an installed program as a new user (with the registry given) and
    // expects it to end with a failure status after the message, leaving no
    // core server running.
    static void ExpectEndsAfterMessageWithAFailureStatus(const std::vector<std::string>& arguments,
                                                         const std::string& message,
                                                         const fs::path& registry = zb::test::MakeTempDir("registry"))
    {
        const zb::test::ProgramRun run = RunAsNewUser(arguments, registry);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errorOutput.find(message), std::string::npos) << run.errorOutput;
        EXPECT_EQ(CoresLeft(), 0);
    }

    // Installed core servers that this process's tests started, still
    // running after waiting for them to end. Other entries run cores of the
    // shared install meanwhile: ours have their home in our scratch folder.
    static int CoresLeft()
    {
        const auto count = [] {
            const fs::path core = Prefix() / "bin/zentrobalt-core";
            int running = 0;
            for (const auto& entry : fs::directory_iterator("/proc")) {
                std::error_code error;
                running +=
                    fs::read_symlink(entry.path() / "exe", error) == core && HasHomeInScratch(entry.path()) ? 1 : 0;
            }
            return running;
        };
        zb::test::WaitUntil([&count] { return count() == 0; });
        return count();
    }

    static fs::path* s_prefix;
    static std::set<std::string>* s_installed;
};

fs::path* InstalledProgramTest::s_prefix = nullptr;
std::set<std::string>* InstalledProgramTest::s_installed = nullptr;

TEST_F(InstalledProgramTest, FilesLieWhereTheDesktopExpectsThemAndRegisterTheDocumentType)
{
    for (const char* file :
         {"bin/zentrobalt", "bin/zentrobalt-core", "bin/zentrobalt-regsvr", "lib/zentrobalt/libZentrobalt_SplitTube.so",
          "lib/zentrobalt/libZentrobalt_Corvella.so", "lib/zentrobalt/libZentrobalt_DualBentTube.so",
          "lib/zentrobalt/libZentrobalt_LowFlow.so", "lib/zentrobalt/libZentrobalt_Tessaline.so",
          "lib/zentrobalt/libZentrobalt_Nimbrel.so", "lib/zentrobalt/libZentrobalt_StraightTube.so",
          "share/zentrobalt/ZBTDB.mdb", "share/zentrobalt/ZBTDB.udl", "share/zentrobalt/Units.mdb",
          "share/zentrobalt/UNITS.udl", "share/zentrobalt/email_en.txt", "share/zentrobalt/email_de.txt",
          "share/zentrobalt/registry/HKEY_LOCAL_MACHINE.hive"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    // Every user reads the machine hive.
    EXPECT_TRUE((fs::status(Prefix() / "share/zentrobalt/registry/HKEY_LOCAL_MACHINE.hive").permissions() &
                 fs::perms::others_read) != fs::perms::none);

    const fs::path desktop = Prefix() / "share/applications/zentrobalt.desktop";
    const zb::test::ProgramRun validation = RunWithAllOutput({"/usr/bin/desktop-file-validate", desktop.string()});
    EXPECT_EQ(validation.exitCode, 0);
    EXPECT_EQ(validation.errorOutput, "");
    const std::string entry = zb::test::ReadWholeFile(desktop);
    EXPECT_NE(entry.find("\nExec=zentrobalt %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=zentrobalt /p %f\n"), std::string::npos) << entry;

    // The desktop's MIME cache, built from the installed type as a package
    // manager does, here in a copy so that the prefix stays as installed. The
    // MIME database reads its folders once, at its first use here.
    const fs::path share = zb::test::MakeTempDir("share");
    fs::copy(Prefix() / "share/mime", share / "mime", fs::copy_options::recursive);
    const std::string dataDirs = share.string() + ":/usr/share";
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dataDirs));
    const zb::test::ProgramRun mime = RunWithAllOutput({"/usr/bin/update-mime-database", (share / "mime").string()});
    EXPECT_EQ(mime.exitCode, 0);
    EXPECT_EQ(mime.errorOutput, "");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.zbt"), QMimeDatabase::MatchExtension);
    EXPECT_EQ(type.name(), "application/x-zentrobalt-document");
    EXPECT_EQ(type.comment(), "Zentrobalt Files");
}

// After a user install the desktop, reading the prefix's share folder as the
// user's own, takes a saved project for the program's document and opens it
// with the program's desktop entry: the install brought its caches up to date.
TEST_F(InstalledProgramTest, ASavedProjectOpensWithTheProgramFromTheFileManager)
{
    // xdg-mime splits its data folders at blanks, and the prefix holds one:
    // the home's path holds none.
    const fs::path home = zb::test::MakeTempDirInTmp();
    const fs::path project = home / "Sizing.zbt";
    fs::copy_file(zb::test::SourceDir() / "tests/app/data/handwritten.zbt", project);
    ScopedEnvironmentVariable homeDir{"HOME", home.string()};
    ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", (home / "config").string()};
    fs::create_directory_symlink(Prefix() / "share", home / "share");
    ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", (home / "share").string()};
    ScopedEnvironmentVariable dataDirs{"XDG_DATA_DIRS", "/usr/share"};
    // A file's type as GNOME's file manager reads it (gio).
    ScopedEnvironmentVariable desktop{"XDG_CURRENT_DESKTOP", "GNOME"};
    const zb::test::CommandResult type =
        zb::test::RunCommand({"/usr/bin/xdg-mime", "query", "filetype", project.string()});
    EXPECT_EQ(type.exitCode, 0);
    EXPECT_EQ(type.output, "application/x-zentrobalt-document\n");
    const zb::test::CommandResult handler =
        zb::test::RunCommand({"/usr/bin/xdg-mime", "query", "default", "application/x-zentrobalt-document"});
    EXPECT_EQ(handler.exitCode, 0);
    EXPECT_EQ(handler.output, "zentrobalt.desktop\n");
}

TEST_F(InstalledProgramTest, ANewUserStartsTheProgramOnTheMachinesRegistration)
{
    // The start-up probe ends the program once its window is up.
    ScopedEnvironmentVariable quit{"ZENTROBALT_QUIT_WHEN_READY", "1"};
    const fs::path registry = zb::test::MakeTempDir("registry");
    const zb::test::ProgramRun run = RunAsNewUser({(Prefix() / "bin/zentrobalt").string()}, registry);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput.find("Zentrobalt: Error"), std::string::npos) << run.errorOutput;
    EXPECT_EQ(CoresLeft(), 0);
    // Nothing was registered for the user.
    EXPECT_FALSE(fs::exists(registry / "HKEY_CURRENT_USER.hive"));
}

TEST_F(InstalledProgramTest, TheInstalledCoreAndModulesSizeWater)
{
    // This process sees the installed machine hive as its own, as the
    // installed programs do; its user registry stays empty.
    fs::create_directories(zb::Registry::MachineDirectory());
    fs::copy_file(Prefix() / "share/zentrobalt/registry/HKEY_LOCAL_MACHINE.hive",
                  zb::Registry::HiveFile(zb::RegistryHive::LocalMachine), fs::copy_options::overwrite_existing);
    // The path holds a blank: the command line quotes it.
    EXPECT_EQ(zb::Registry::QueryString(zb::RegistryHive::ClassesRoot, kCoreClassKey, ""),
              "\"" + (Prefix() / "bin/zentrobalt-core").string() + "\"");
    CoInitialize();
    zb::RegisterCoreProxy();
    {
        zb::ComPtr<IZentrobalt_Core> core;
        ASSERT_EQ(CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core,
                                   core.PutVoid()),
                  S_OK);
        Variant unused;
        ASSERT_EQ(core->UpdateDatabase(unused), S_OK);
        const HRESULT count = zb::test::RunSizing(*core, zb::test::WaterRequest());
        ASSERT_GT(count, 0);
        for (const zb::test::ResultSnapshot& result : zb::test::ReadResults(*core, count)) {
            EXPECT_FALSE(result.deviceId.empty());
            EXPECT_FALSE(result.errorTable.empty()) << result.deviceId;
        }
    }
    CoUninitialize();
    fs::remove(zb::Registry::HiveFile(zb::RegistryHive::LocalMachine));
    EXPECT_EQ(CoresLeft(), 0);
}

TEST_F(InstalledProgramTest, AUserRegistersAndUnregistersOverTheMachinesRegistration)
{
    const std::string module = (Prefix() / "lib/zentrobalt/libZentrobalt_SplitTube.so").string();
    const std::string regsvr = (Prefix() / "bin/zentrobalt-regsvr").string();
    const std::string core = (Prefix() / "bin/zentrobalt-core").string();
    const fs::path registry = zb::test::MakeTempDir("registry");
    // The user's classes two levels deep ("CLSID\\{...}", "ZBT_SplitTube.Zentrobalt_SplitTube\\CLSID").
    const auto userKeys = [&] {
        ScopedEnvironmentVariable registryDir{"ZENTROBALT_REGISTRY_DIR", registry.string()};
        std::vector<std::string> keys;
        for (const std::string& key :
             zb::Registry::EnumerateSubkeys(zb::RegistryHive::CurrentUser, "Software\\Classes"))
            for (const std::string& subkey :
                 zb::Registry::EnumerateSubkeys(zb::RegistryHive::CurrentUser, "Software\\Classes\\" + key))
                keys.push_back(key + "\\" + subkey);
        return keys;
    };
    const struct {
        const char* name;
        std::vector<std::string> registration;
        std::vector<std::string> unregistration;
    } cases[] = {
        {"a module", {regsvr, module}, {regsvr, "-u", module}},
        {"the core", {core, "REGSERVER"}, {core, "UNREGSERVER"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const zb::test::ProgramRun registered = RunAsNewUser(c.registration, registry);
        EXPECT_EQ(registered.exitCode, 0) << registered.errorOutput;
        EXPECT_THAT(userKeys(), ::testing::Contains(::testing::StartsWith("CLSID\\{")));
        for (int time = 0; time < 2; ++time) {
            const zb::test::ProgramRun unregistered = RunAsNewUser(c.unregistration, registry);
            EXPECT_EQ(unregistered.exitCode, 0) << unregistered.errorOutput;
            // Only empty parents like CLSID stay; the prefix with the machine hive is checked unchanged after the test.
            EXPECT_THAT(userKeys(), ::testing::IsEmpty());
        }
    }
}

TEST_F(InstalledProgramTest, ACorePathWithABlankAndAQuoteIsNeverCutShort)
{
    // The core in a folder whose name holds both; a program planted where
    // the path would be cut at its inner quote records that it ran.
    const fs::path folder = zb::test::MakeTempDir("quoted");
    const fs::path core = folder / "a \"b" / "bin/zentrobalt-core";
    fs::create_directories(core.parent_path());
    fs::copy_file(Prefix() / "bin/zentrobalt-core", core);
    const fs::path ran = folder / "planted-ran";
    const fs::path planted = folder / "a ";
    std::ofstream(planted) << "#!/bin/sh\ntouch '" << ran.string() << "'\n";
    fs::permissions(planted, fs::perms::owner_all);

    const fs::path registry = zb::test::MakeTempDir("registry");
    const zb::test::ProgramRun registration = RunAsNewUser({core.string(), "REGSERVER"}, registry);
    EXPECT_NE(registration.exitCode, 0);
    EXPECT_NE(registration.errorOutput.find("registration refused: the path " + core.string()), std::string::npos)
        << registration.errorOutput;
    EXPECT_FALSE(fs::exists(registry / "HKEY_CURRENT_USER.hive"));

    // A registration written before the refusal existed is not run either.
    {
        ScopedEnvironmentVariable registryDir{"ZENTROBALT_REGISTRY_DIR", registry.string()};
        ASSERT_TRUE(
            zb::Registry::SetString(zb::RegistryHive::ClassesRoot, kCoreClassKey, "", "\"" + core.string() + "\""));
    }
    const zb::test::ProgramRun run = RunAsNewUser({(Prefix() / "bin/zentrobalt").string()}, registry);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errorOutput.find("Zentrobalt: Error: The core-module is not initialized."), std::string::npos)
        << run.errorOutput;
    EXPECT_FALSE(fs::exists(ran));
}

// The command lines that fail take a few program starts each: one test per
// kind, so that their entries run side by side.
TEST_F(InstalledProgramTest, ACommandLineWithAMissingDocumentEndsAfterItsMessageWithAFailureStatus)
{
    const std::string program = (Prefix() / "bin/zentrobalt").string();
    const std::string missing = (zb::test::MakeTempDir("doc") / "missing.zbt").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"open a missing file", {program, missing}},
        {"print a missing file", {program, "/p", missing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEndsAfterMessageWithAFailureStatus(c.arguments, "Error: Unable to open the file. Invalid file format.");
    }
}

TEST_F(InstalledProgramTest, ACommandLineThatPrintsWithNoPrinterEndsAfterItsMessageWithAFailureStatus)
{
    const std::string program = (Prefix() / "bin/zentrobalt").string();
    const std::string project = (zb::test::SourceDir() / "tests/app/data/handwritten.zbt").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"print with no printer", {program, "/p", project}},
        {"print to an unknown printer", {program, "/pt", project, "No Such Printer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEndsAfterMessageWithAFailureStatus(c.arguments, "Zentrobalt: Error: The printer could not be opened.");
    }
}

TEST_F(InstalledProgramTest, AUsersOwnCoreRegistrationWinsAndEndsTheProgramAfterItsMessageWithAFailureStatus)
{
    // A user's own registration of the core wins over the machine's.
    const fs::path userRegistry = zb::test::MakeTempDir("registry");
    {
        ScopedEnvironmentVariable registryDir{"ZENTROBALT_REGISTRY_DIR", userRegistry.string()};
        ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::ClassesRoot, kCoreClassKey, "", "/nonexistent/core"));
    }
    ExpectEndsAfterMessageWithAFailureStatus({(Prefix() / "bin/zentrobalt").string()},
                                             "Zentrobalt: Error: The core-module is not initialized.", userRegistry);
}

}  // namespace
