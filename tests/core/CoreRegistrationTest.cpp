/*
 * Tests that registering the core server writes its class, ProgID, type library and interface keys
 * under the classes root, and that unregistering returns that hive to its earlier state. Before
 * each test the fixture deletes the server's keys and seeds an unrelated class plus empty TypeLib
 * and Interface keys, so the hive has neighbours that must survive. Each test calls
 * RegisterCoreServer, RegisterCoClass or UnregisterCoreServer, then checks single default values
 * or compares whole-hive dumps from DumpHive.
 */
#include "support/RegistryDump.h"

#include "core/contract/IZentrobalt_Core.h"
#include "core/server/CoreRegistration.h"
#include "platform/com/LocalServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using zb::Registry;
using zb::RegistryHive;

constexpr RegistryHive kRoot = RegistryHive::ClassesRoot;
const std::string kClassKey = "CLSID\\{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}";
const std::string kLibKey = "TypeLib\\{E89C8D8F-DDFB-4560-A479-A9CF455BF9AA}";
const std::string kInterfaceKey = "Interface\\{B6190B9A-82A8-42C3-A142-ACCB5EBBA8D3}";

class CoreRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleting first means no test sees keys left by an earlier one; a missing key here is
        // simply nothing to delete.
        for (const std::string& key : {kClassKey, kLibKey, kInterfaceKey, std::string("Zentrobalt_Core.object"),
                                       std::string("Zentrobalt_Core.object.1")})
            Registry::DeleteTree(kRoot, key);
        // What any registry holds besides the server.
        Registry::SetString(kRoot, "CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32", "", "/x.so");
        // Because these parents already exist in any "before" dump, unregistering must leave them
        // in place for the dumps to match.
        Registry::CreateKey(kRoot, "TypeLib");
        Registry::CreateKey(kRoot, "Interface");
    }

    static std::string Default(const std::string& key)
    {
        // Reads the unnamed default value; "<missing>" makes an absent key show up as a readable
        // mismatch in EXPECT_EQ.
        return Registry::QueryString(kRoot, key, "").value_or("<missing>");
    }
};

TEST_F(CoreRegistrationTest, WritesTheClassProgIdsTypeLibraryAndInterface)
{
    const std::string path = "/opt/zentrobalt/bin/zentrobalt-core";
    // The return value is not checked here; the table below checks what was written.
    RegisterCoreServer(path);

    struct Entry {
        std::string key;
        std::string value;
    };
    // Each entry pairs a key with its expected default value; the versioned ProgID ends in ".1",
    // and CurVer points from the version-independent ProgID to it.
    const Entry entries[] = {
        {kClassKey, "Zentrobalt_Core object"},
        {kClassKey + "\\LocalServer32", path},
        {kClassKey + "\\ProgID", "Zentrobalt_Core.object.1"},
        {kClassKey + "\\VersionIndependentProgID", "Zentrobalt_Core.object"},
        {kClassKey + "\\TypeLib", "{E89C8D8F-DDFB-4560-A479-A9CF455BF9AA}"},
        {"Zentrobalt_Core.object", "Zentrobalt_Core object"},
        {"Zentrobalt_Core.object\\CLSID", "{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}"},
        {"Zentrobalt_Core.object\\CurVer", "Zentrobalt_Core.object.1"},
        {"Zentrobalt_Core.object.1", "Zentrobalt_Core object"},
        {"Zentrobalt_Core.object.1\\CLSID", "{DCE3BC2E-7C10-40D2-9F90-B7FFE0DCF1ED}"},
        {kLibKey + "\\1.0", "Zentrobalt_Core object"},
        {kLibKey + "\\1.0\\0\\win32", path},
        {kInterfaceKey, "IZentrobalt_Core"},
        {kInterfaceKey + "\\ProxyStubClsID32", "{00020424-0000-0000-C000-000000000046}"},
        {kInterfaceKey + "\\TypeLib", "{E89C8D8F-DDFB-4560-A479-A9CF455BF9AA}"},
    };
    // Streaming the key into the message names which entry failed.
    for (const Entry& entry : entries)
        EXPECT_EQ(Default(entry.key), entry.value) << entry.key;
    // An executable is registered out of process only, so no in-process server key may appear
    // beside LocalServer32.
    EXPECT_FALSE(Registry::KeyExists(kRoot, kClassKey + "\\InProcServer32"));
}

TEST_F(CoreRegistrationTest, AProgramPathWithABlankIsRegisteredAsAQuotedCommandLine)
{
    const std::string path = "/opt/Zentro Balt/bin/zentrobalt-core";
    ASSERT_TRUE(RegisterCoreServer(path));
    const std::string commandLine = Default(kClassKey + "\\LocalServer32");
    // Quoting keeps the blank from splitting the path, so SplitCommandLine yields one argument.
    EXPECT_EQ(commandLine, "\"" + path + "\"");
    EXPECT_EQ(zb::LocalServerProcess::SplitCommandLine(commandLine), std::vector<std::string>{path});
    EXPECT_EQ(Default(kLibKey + "\\1.0\\0\\win32"), path);  // a file path, not a command line
}

TEST_F(CoreRegistrationTest, AProgramPathWithABlankAndAQuoteIsRefusedAndWritesNothing)
{
    const std::string before = zb::test::DumpHive(kRoot);
    // Both orders of blank and quote are refused by every entry point, and the unchanged dump
    // shows that nothing partial was written.
    for (const std::string path : {"/opt/a \"b/bin/zentrobalt-core", "/opt/a\" b/zentrobalt-core"}) {
        EXPECT_FALSE(CanBeLocalServerPath(path)) << path;
        EXPECT_FALSE(RegisterCoreServer(path)) << path;
        EXPECT_EQ(RegisterCoClass(path, CLSID_CoZentrobalt_Core, "d", "A.b", "A.b.1", LIBID_LibZentrobalt_Core),
                  E_FAIL);
        EXPECT_EQ(zb::test::DumpHive(kRoot), before) << path;
    }
    // A quote alone needs no quoting: the path is written as it is and read back whole.
    const std::string quoted = "/opt/a\"b/zentrobalt-core";
    ASSERT_TRUE(RegisterCoreServer(quoted));
    EXPECT_EQ(zb::LocalServerProcess::SplitCommandLine(Default(kClassKey + "\\LocalServer32")),
              std::vector<std::string>{quoted});
}

TEST_F(CoreRegistrationTest, ASharedLibraryIsRegisteredInProcess)
{
    // For this shared-library path the class gets InProcServer32 with ThreadingModel "Both"
    // instead of a LocalServer32 key.
    RegisterCoClass("/opt/lib/libcore.so", CLSID_CoZentrobalt_Core, "d", "A.b", "A.b.1", LIBID_LibZentrobalt_Core);
    EXPECT_EQ(Default(kClassKey + "\\InProcServer32"), "/opt/lib/libcore.so");
    EXPECT_EQ(Registry::QueryString(kRoot, kClassKey + "\\InProcServer32", "ThreadingModel"), "Both");
    EXPECT_FALSE(Registry::KeyExists(kRoot, kClassKey + "\\LocalServer32"));
}

TEST_F(CoreRegistrationTest, UnregisteringLeavesTheRegistryAsItWas)
{
    const std::string before = zb::test::DumpHive(kRoot);
    EXPECT_TRUE(RegisterCoreServer("/opt/zentrobalt/bin/zentrobalt-core"));
    // Without this check, an unregister after a registration that wrote nothing would trivially
    // match the dump.
    ASSERT_NE(zb::test::DumpHive(kRoot), before);
    EXPECT_TRUE(UnregisterCoreServer());
    EXPECT_EQ(zb::test::DumpHive(kRoot), before);
    EXPECT_TRUE(UnregisterCoreServer());  // a second time finds nothing to remove
    EXPECT_EQ(zb::test::DumpHive(kRoot), before);
}

TEST_F(CoreRegistrationTest, AnUnwritableRegistryMakesBothDirectionsFail)
{
    ASSERT_TRUE(RegisterCoreServer("/opt/zentrobalt/bin/zentrobalt-core"));
    // A folder where the hive's lock file goes: the hive still reads, and
    // no one can write it, root included.
    const std::filesystem::path lock = Registry::HiveFile(kRoot).string() + ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directories(lock / "held");
    EXPECT_FALSE(UnregisterCoreServer());
    EXPECT_FALSE(RegisterCoreServer("/elsewhere/zentrobalt-core"));
    // Removing the folder makes the hive writable again before the last check.
    std::filesystem::remove_all(lock);
    // The first registration survives both failed calls: the failed register did not write its new
    // path.
    EXPECT_EQ(Default(kClassKey + "\\LocalServer32"), "/opt/zentrobalt/bin/zentrobalt-core");
}

}  // namespace
