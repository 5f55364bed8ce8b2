/*
 * Checks how the logger derives its files from an executable path: the configuration file beside
 * the executable, and the log file stem and the lock file inside the state folder.
 */
#include "common/logging/TraceLogPaths.h"

#include "platform/paths/ProgramPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace zb {
namespace {

TEST(TraceLogPathsTest, ConfigurationFileIsNamedAfterTheExecutable)
{
    const struct {
        const char* executable;
        const char* config;
    } cases[] = {
        {"C:/Program Files/Zentrobalt/Zentrobalt.exe", "C:/Program Files/Zentrobalt/Zentrobalt.logcfg"},
        {"/opt/zentrobalt/bin/zentrobalt", "/opt/zentrobalt/bin/zentrobalt.logcfg"},
        {"/opt/zentrobalt/bin/zentrobalt-core", "/opt/zentrobalt/bin/zentrobalt-core.logcfg"},
        {"/opt/v1.2/zentrobalt", "/opt/v1.2/zentrobalt.logcfg"},
        {"/usr/bin/prog.sh", "/usr/bin/prog.sh.logcfg"},
        {"/x/a.out", "/x/a.logcfg"},
        {"/x/.exe", "/x/.exe.logcfg"},
        {"prog", "prog.logcfg"},
    };
    // Of the endings here, ".exe" and ".out" are replaced by ".logcfg", while ".sh" is kept and
    // ".logcfg" is appended. A dot in a folder name is ignored, and a name that is only ".exe"
    // keeps it.
    for (const auto& c : cases)
        EXPECT_EQ(TraceConfigPath(c.executable), c.config) << c.executable;
}

TEST(TraceLogPathsTest, LogFileStemIsTheExecutableNameInTheStateFolder)
{
    const std::string state = StateDirectory().string();
    const struct {
        const char* executable;
        const char* subfolder;
        std::string stem;
    } cases[] = {
        {"/opt/zb/Zentrobalt.exe", "", state + "/Zentrobalt"},
        {"/opt/zb/zentrobalt", "", state + "/zentrobalt"},
        {"/opt/v1.2/zentrobalt", "", state + "/zentrobalt"},
        {"/opt/zb/my.tool.bin", "", state + "/my.tool"},
        {"/opt/zb/zentrobalt", "logs", state + "/logs/zentrobalt"},
        {"/opt/zb/zentrobalt", "/etc", state + "//etc/zentrobalt"},
    };
    // The stem drops the name's last extension, so "my.tool.bin" becomes "my.tool". The subfolder
    // is joined with a slash even when it already starts with one, giving "//etc".
    for (const auto& c : cases)
        EXPECT_EQ(TraceLogFileStem(c.executable, c.subfolder), c.stem) << c.executable << " " << c.subfolder;
}

TEST(TraceLogPathsTest, LockFileInTheStateFolderBesideTheLogs)
{
    // Unlike the stem, the lock name keeps the whole executable name, extension included, and adds
    // ".log.lock".
    EXPECT_EQ(TraceLockPath("/opt/zb/Zentrobalt.exe"), StateDirectory() / "Zentrobalt.exe.log.lock");

    // Never in the shared temporary folder, with or without a runtime folder.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR unset the lock still goes to the state folder; the variable is restored
    // afterwards for later tests.
    EXPECT_EQ(TraceLockPath("/opt/zb/zentrobalt"), StateDirectory() / "zentrobalt.log.lock");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

}  // namespace
}  // namespace zb
