// Each module as the core uses it: registered by zentrobalt-regsvr, created
// by class identifier through CoCreateInstance and called through
// IZentrobalt_DeviceCalculation.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "support/TestEnvironment.h"

// Declared for posix_spawn in RunRegSvr, which passes the test process's own environment on to the
// registration tool.
extern char** environ;

namespace zb::test {
namespace {

// One module under test: family picks the fixture rows and the calculation class to compare
// against, and the strings are the registry values expected after registration, compared exactly
// as written.
struct Module {
    Family family;
    const char* library;
    const char* classId;
    const char* progId;
    const char* description;
    const char* typeLib;
};

// Seven entries, one for each Family value; the test registers, checks and unregisters each in
// this order before moving to the next.
const Module Modules[] = {
    {Family::SplitTube, "libZentrobalt_SplitTube.so", "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}",
     "ZBT_SplitTube.Zentrobalt_SplitTube", "Zentrobalt_SplitTube Class", "{05D20F73-695B-48A8-8BCA-E9DFBFC8C98E}"},
    {Family::Corvella, "libZentrobalt_Corvella.so", "{8D0A9599-E719-40b2-BDD9-7E3182B8F12B}",
     "ZBT_Corvella.Zentrobalt_Corvella", "Zentrobalt_Corvella Class", "{6DC306BF-9CE8-46c9-9EC8-C5ED631760C3}"},
    {Family::DualBentTube, "libZentrobalt_DualBentTube.so", "{D8733753-7EA2-4291-93AC-3017134ACF51}",
     "ZBT_DualBentTube.Zentrobalt_DualBentTube", "Zentrobalt_DualBentTube Class",
     "{7312ADD9-1A4D-4EB2-B8DF-59F5F3967506}"},
    {Family::LowFlow, "libZentrobalt_LowFlow.so", "{5E7DCDE8-CBC7-45b8-A3D7-BAC3720C6937}",
     "ZBT_LowFlow.Zentrobalt_LowFlow", "Zentrobalt_LowFlow Class", "{98FE5C67-F8C9-4f09-BFAD-5D0BA6CF043A}"},
    {Family::Tessaline, "libZentrobalt_Tessaline.so", "{5C3B27AA-EF1F-4e26-897A-FA0B0ED540B8}",
     "ZBT_Tessaline.Zentrobalt_Tessaline", "Zentrobalt_Tessaline Class", "{0E5109BB-2B71-4aa0-A2E9-380788BF591B}"},
    {Family::Nimbrel, "libZentrobalt_Nimbrel.so", "{E82A36D9-7D6F-4d70-BA44-2A68DCB1953A}",
     "ZBT_Nimbrel.Zentrobalt_Nimbrel", "Zentrobalt_Nimbrel Class", "{D70D252C-44DF-4914-9DBB-3CF04864D3E5}"},
    {Family::StraightTube, "libZentrobalt_StraightTube.so", "{4B280186-9BEB-4636-BA77-3B96D301E5CD}",
     "ZBT_StraightTube.Zentrobalt_StraightTube", "Zentrobalt_StraightTube Class",
     "{89D1656F-F275-4E94-A2AA-69A89D66ABD2}"},
};

// Spawns zentrobalt-regsvr from BinDir with the given arguments and blocks until it ends; returns
// its exit status, or -1 when the spawn fails or the child did not exit normally, for example on a
// signal.
int RunRegSvr(const std::vector<std::string>& arguments)
{
    const std::string program = (BinDir() / "zentrobalt-regsvr").string();
    // argv[0] is the program path; the pointers stay valid because program and arguments outlive
    // the spawned call, and posix_spawn's signature needs non-const char*.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn expects argv to end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An empty name reads the key's default value; a missing key or value gives nullopt, which then
// compares unequal to every expected string.
std::optional<std::string> ClassesRootValue(const std::string& key, const char* name = "")
{
    return Registry::QueryString(RegistryHive::ClassesRoot, key, name);
}

TEST(ModuleRegistration, RegisteredModulesAreCreatedByClassIdentifier)
{
    // COM is initialised once for all seven modules.
    CoInitialize();
    for (const Module& module : Modules) {
        SCOPED_TRACE(module.library);
        const std::string path = (BinDir() / module.library).string();
        // The ProgID with the version suffix, e.g. ZBT_LowFlow.Zentrobalt_LowFlow.1.
        const std::string versioned = std::string(module.progId) + ".1";
        const std::string classKey = std::string("CLSID\\") + module.classId;
        // Registration must exit with 0; ASSERT ends the test so no registry checks run against a
        // failed registration.
        ASSERT_EQ(RunRegSvr({path}), 0);

        EXPECT_EQ(ClassesRootValue(versioned), module.description);
        EXPECT_EQ(ClassesRootValue(versioned + "\\CLSID"), module.classId);
        EXPECT_EQ(ClassesRootValue(std::string(module.progId) + "\\CLSID"), module.classId);
        // CurVer ties the version-independent ProgID to the versioned one.
        EXPECT_EQ(ClassesRootValue(std::string(module.progId) + "\\CurVer"), versioned);
        EXPECT_EQ(ClassesRootValue(classKey), module.description);
        EXPECT_EQ(ClassesRootValue(classKey + "\\ProgID"), versioned);
        EXPECT_EQ(ClassesRootValue(classKey + "\\VersionIndependentProgID"), module.progId);
        // The server path must be the exact path handed to the tool, so registration keeps it as
        // given.
        EXPECT_EQ(ClassesRootValue(classKey + "\\InprocServer32"), path);
        EXPECT_EQ(ClassesRootValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(ClassesRootValue(classKey + "\\TypeLib"), module.typeLib);

        CLSID classId{};
        ASSERT_TRUE(GuidFromString(module.classId, classId));
        ComPtr<IZentrobalt_DeviceCalculation> calculation;
        // Creation goes through the registry entries just checked, asking directly for the
        // calculation interface.
        ASSERT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IZentrobalt_DeviceCalculation,
                                   calculation.PutVoid()),
                  S_OK);
        ComPtr<IUnknown> unknown;
        EXPECT_EQ(calculation.As(IID_IUnknown, unknown), S_OK);
        ComPtr<IClassFactory> notOffered;
        // The object answers for IUnknown but not for IClassFactory, and a refused query leaves
        // the pointer empty.
        EXPECT_EQ(calculation.As(IID_IClassFactory, notOffered), E_NOINTERFACE);
        EXPECT_FALSE(notOffered);

        // The module computes what its calculation class computes.
        CalculationSetup setup;
        AddFamilyRows(module.family, setup);
        // Prefilled as RunCalculation does, because here CalculateDevice is called through the COM
        // interface rather than through that helper.
        DeviceResult prefilled;
        prefilled.MaxValidFlow = setup.app.Qmax;
        prefilled.MinValidFlow = setup.Device().Flow_min;
        Variant bytes = prefilled.ToVariant();
        ASSERT_EQ(calculation->CalculateDevice(&setup.app, &setup.data, nullptr, &bytes), S_OK);
        DeviceResult fromModule;
        ASSERT_TRUE(fromModule.FromVariant(&bytes));
        const Outcome direct = RunCalculation(*MakeCalculation(module.family), setup);
        // Comparing byte forms makes every field of the two results count.
        EXPECT_EQ(fromModule.ToBytes(), direct.result.ToBytes());

        // Both references are released before the module is unregistered.
        calculation.Reset();
        unknown.Reset();
        ASSERT_EQ(RunRegSvr({"-u", path}), 0);
        EXPECT_FALSE(Registry::KeyExists(RegistryHive::ClassesRoot, versioned));
        EXPECT_FALSE(Registry::KeyExists(RegistryHive::ClassesRoot, module.progId));
        EXPECT_FALSE(Registry::KeyExists(RegistryHive::ClassesRoot, classKey));
        // Unregistering removes only this module's keys; the shared CLSID root stays.
        EXPECT_TRUE(Registry::KeyExists(RegistryHive::ClassesRoot, "CLSID"));
    }
    CoUninitialize();
}

}  // namespace
}  // namespace zb::test
