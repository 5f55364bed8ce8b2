/*
 * Tests the in-process server path from end to end. The registration helper program writes and
 * removes the class's registry keys. CoCreateInstance loads the registered module and creates
 * objects, plain or aggregated, and each failure returns its own distinct code. Each fixture test
 * starts the COM runtime and, at tear-down, deletes the keys that registration writes under the
 * classes root. Module exports are looked up in the copy that is already loaded, to check its
 * unload state. The registrar's input checks are tested directly.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "../ScopedEnvironmentVariable.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ComTestSupport.h"
#include "platform/com/InprocClassRegistrar.h"
#include "platform/com/testmodule/TestAdder.h"
#include "platform/registry/Registry.h"
#include "support/HiveRegistration.h"
#include "support/TestEnvironment.h"

namespace {

using zb::Registry;
using zb::RegistryHive;
constexpr RegistryHive kRoot = RegistryHive::ClassesRoot;

const std::string kClassKey = "CLSID\\" + std::string(kTestAdderClassIdText);

std::string ModulePath()
{
    // The same string is passed to the helper and expected back as the InprocServer32 value.
    return zb::test::TestModuleLibrary().lexically_normal().string();
}

std::string ClassKeyOf(const CLSID& clsid)
{
    return "CLSID\\" + zb::GuidToString(clsid);
}

class InprocServer : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(); }
    void TearDown() override
    {
        // Deleting all of CLSID also removes keys that a test wrote for other classes.
        for (const char* key : {"ZBT_Test.TestAdder.1", "ZBT_Test.TestAdder", "CLSID"})
            Registry::DeleteTree(kRoot, key);
        CoUninitialize();
    }

    static zb::test::ProgramResult RegSvr(const std::vector<std::string>& arguments)
    {
        return zb::test::RunProgram(zb::test::RegSvrProgram(), arguments);
    }

    static void Register()
    {
        // An ASSERT here returns only from this helper; the calling test carries on.
        const auto result = RegSvr({ModulePath()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // The module's own exports, from the copy CoCreateInstance loaded.
    template <class Function> static Function ModuleExport(const char* name)
    {
        void* library = ::dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(library, nullptr) << "module not loaded";
        void* symbol = library ? ::dlsym(library, name) : nullptr;
        if (library)
            ::dlclose(library);  // drops only the reference taken here
        // The symbol stays callable after dlclose only while the runtime's own load of the module
        // remains.
        return reinterpret_cast<Function>(symbol);
    }
};

TEST_F(InprocServer, RegistrationWritesTheScriptKeysAndUnregistrationRemovesThem)
{
    // A class key that does not belong to the module; unregistration must leave it in place.
    Registry::SetString(kRoot, "CLSID\\{11111111-2222-3333-4444-555555555555}", "", "other class");
    Register();

    struct Entry {
        std::string key;
        const char* valueName;
        std::string value;
    };
    const Entry entries[] = {
        {"ZBT_Test.TestAdder.1", "", "TestAdder Class"},
        {"ZBT_Test.TestAdder.1\\CLSID", "", std::string(kTestAdderClassIdText)},
        {"ZBT_Test.TestAdder", "", "TestAdder Class"},
        {"ZBT_Test.TestAdder\\CLSID", "", std::string(kTestAdderClassIdText)},
        {"ZBT_Test.TestAdder\\CurVer", "", "ZBT_Test.TestAdder.1"},
        {kClassKey, "", "TestAdder Class"},
        {kClassKey + "\\ProgID", "", "ZBT_Test.TestAdder.1"},
        {kClassKey + "\\VersionIndependentProgID", "", "ZBT_Test.TestAdder"},
        {kClassKey + "\\InprocServer32", "", ModulePath()},
        {kClassKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {kClassKey + "\\TypeLib", "", std::string(kTestAdderLibIdText)},
    };
    for (const auto& entry : entries)
        EXPECT_EQ(Registry::QueryString(kRoot, entry.key, entry.valueName), entry.value)
            << entry.key << " [" << entry.valueName << "]";
    // The four subkeys are ProgID, VersionIndependentProgID, InprocServer32 and TypeLib, and there
    // is nothing else.
    EXPECT_EQ(Registry::EnumerateSubkeys(kRoot, kClassKey).size(), 4u);

    // The class key is written anew: left-overs of an older registration go.
    Registry::SetString(kRoot, kClassKey + "\\Stale", "", "old");
    Registry::SetString(kRoot, kClassKey, "Stale", "old");
    Register();
    EXPECT_FALSE(Registry::KeyExists(kRoot, kClassKey + "\\Stale"));
    EXPECT_FALSE(Registry::QueryString(kRoot, kClassKey, "Stale"));

    // Putting -u before the module path selects unregistration.
    const auto result = RegSvr({"-u", ModulePath()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const char* key : {"ZBT_Test.TestAdder.1", "ZBT_Test.TestAdder"})
        EXPECT_FALSE(Registry::KeyExists(kRoot, key)) << key;
    EXPECT_FALSE(Registry::KeyExists(kRoot, kClassKey));
    // The unrelated class key survives, so unregistration removes only the module's own class.
    EXPECT_TRUE(Registry::KeyExists(kRoot, "CLSID\\{11111111-2222-3333-4444-555555555555}"));
}

TEST_F(InprocServer, EachHiveIsRegisteredAndUnregisteredOnItsOwn)
{
    zb::test::ExpectEachHiveRegistersOnItsOwn([](bool machine, bool unregister) {
        zb::test::ScopedEnvironmentVariable machineRegistration{
            "ZENTROBALT_MACHINE_REGISTRATION", machine ? std::optional<std::string>("1") : std::nullopt};
        std::vector<std::string> arguments{ModulePath()};
        if (unregister)
            arguments.insert(arguments.begin(), "-u");
        const auto result = RegSvr(arguments);
        // The helper's result is handed back so the shared check can judge each hive.
        return zb::test::RegistrationRun{result.exitCode, result.output};
    });
}

TEST_F(InprocServer, CreatesTheRegisteredClassAndCountsItsObjects)
{
    Register();
    zb::ComPtr<ITestAdder> adder;
    ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder, adder.PutVoid()), S_OK);
    ASSERT_TRUE(adder);
    int32_t sum = 0;
    EXPECT_EQ(adder->Add(40, 2, &sum), S_OK);
    EXPECT_EQ(sum, 42);

    zb::ComPtr<IUnknown> unknown;
    EXPECT_EQ(adder.As(IID_IUnknown, unknown), S_OK);
    // This checks identity: the IUnknown answer must be the very same pointer as the adder.
    EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(adder.Get()));
    zb::ComPtr<IClassFactory> notServed;
    EXPECT_EQ(adder.As(IID_IClassFactory, notServed), E_NOINTERFACE);
    EXPECT_FALSE(notServed);

    using CanUnloadFunction = HRESULT (*)();
    const auto canUnload = ModuleExport<CanUnloadFunction>("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    // While the adder and its IUnknown are held, the module reports that it cannot unload. Both
    // must be released before it answers S_OK.
    EXPECT_EQ(canUnload(), S_FALSE);
    unknown.Reset();
    adder.Reset();
    EXPECT_EQ(canUnload(), S_OK);

    // A locked factory keeps the module; unlocking releases it.
    using GetClassObjectFunction = HRESULT (*)(const CLSID&, const IID&, void**);
    const auto getClassObject = ModuleExport<GetClassObjectFunction>("DllGetClassObject");
    ASSERT_NE(getClassObject, nullptr);
    zb::ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_TestAdder, IID_IClassFactory, factory.PutVoid()), S_OK);
    // A lock keeps the module loaded even with no object alive.
    EXPECT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    // A refused interface must leave no object behind, so the unload state stays unchanged
    // afterwards.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, adder.PutVoid()), E_NOINTERFACE);
    EXPECT_EQ(canUnload(), S_OK);  // the refused object is gone again
}

// The controlling object of an aggregate: counts its references and hands
// the adder interface out of the inner object.
class Outer final : public IUnknown {
public:
    // The outer object answers IUnknown itself. Any other interface is forwarded to the inner
    // object, which then counts the new reference on this object.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(iid, object);
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }  // lives on the stack

    // Starts at 1 for the stack owner; the test compares it after each step.
    uint32_t references = 1;
    // Filled by CoCreateInstance with the inner object's own IUnknown, which does not forward to
    // the outer object.
    zb::ComPtr<IUnknown> inner;
};

TEST_F(InprocServer, AggregatedObjectForwardsItsInterfacesToTheOuterObject)
{
    Register();
    Outer outer;
    ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, outer.inner.PutVoid()),
              S_OK);
    EXPECT_EQ(outer.references, 1u);  // the inner unknown's count is its own

    zb::ComPtr<ITestAdder> adder;
    ASSERT_EQ(outer.QueryInterface(IID_ITestAdder, adder.PutVoid()), S_OK);
    // The adder obtained through the outer object adds a reference to the outer object: 1 + 1 = 2.
    EXPECT_EQ(outer.references, 2u);
    int32_t sum = 0;
    EXPECT_EQ(adder->Add(-5, 3, &sum), S_OK);
    EXPECT_EQ(sum, -2);

    // The adder's IUnknown methods reach the outer object.
    zb::ComPtr<IUnknown> identity;
    ASSERT_EQ(adder.As(IID_IUnknown, identity), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    // The adder's IUnknown query goes to the outer object, which adds one more reference: 3.
    EXPECT_EQ(outer.references, 3u);
    identity.Reset();
    adder.Reset();
    // Both resets release on the outer object: 3 - 2 = 1.
    EXPECT_EQ(outer.references, 1u);

    // The inner unknown answers IUnknown with itself.
    zb::ComPtr<IUnknown> innerAgain;
    ASSERT_EQ(outer.inner.As(IID_IUnknown, innerAgain), S_OK);
    EXPECT_EQ(innerAgain.Get(), outer.inner.Get());
    EXPECT_EQ(outer.references, 1u);
    innerAgain.Reset();
    // Released here so the failed creation below starts with no inner object held.
    outer.inner.Reset();

    // An aggregate must ask for IUnknown.
    zb::ComPtr<ITestAdder> refused;
    // When an outer object asks for any interface other than IUnknown, creation is refused and
    // nothing is stored in refused.
    EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, &outer, CLSCTX_INPROC_SERVER, IID_ITestAdder, refused.PutVoid()),
              CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(refused);
}

TEST_F(InprocServer, FailuresAnswerClearCodes)
{
    Register();
    // A file containing text but named like a library, for the case where the load fails inside
    // the module.
    const auto notLibrary = zb::test::MakeTempDir("com") / "not-a-library.so";
    std::ofstream(notLibrary) << "plain text";

    struct Case {
        const char* name;
        CLSID clsid;
        std::string libraryPath;  // empty: no InprocServer32 key written
        uint32_t context;
        IID iid;
        HRESULT expected;
    };
    // A class the module does not serve; each case gives it a fresh InprocServer32 entry.
    constexpr CLSID kOther = zb::MakeGuid("{5F0E7D1C-0000-4000-8000-00000000000A}");
    // Worked cases: kOther has no key, so in-process context alone, or combined with local server,
    // gives REGDB_E_CLASSNOTREG. TestAdder has only an in-process entry, so local-server context
    // alone gives the same code. A context of 0 gives E_INVALIDARG.
    const Case cases[] = {
        {"unregistered class", kOther, "", CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"no local server either", kOther, "", CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
         REGDB_E_CLASSNOTREG},
        {"missing library", kOther, "/nonexistent/libnothing.so", CLSCTX_INPROC_SERVER, IID_IUnknown, CO_E_DLLNOTFOUND},
        {"not a library", kOther, notLibrary.string(), CLSCTX_INPROC_SERVER, IID_IUnknown, CO_E_ERRORINDLL},
        {"library without export", kOther, zb::test::NoExportLibrary().string(), CLSCTX_INPROC_SERVER, IID_IUnknown,
         CO_E_ERRORINDLL},
        {"module serving another class", kOther, ModulePath(), CLSCTX_INPROC_SERVER, IID_IUnknown,
         CLASS_E_CLASSNOTAVAILABLE},
        {"interface not served", CLSID_TestAdder, "", CLSCTX_INPROC_SERVER, IID_IClassFactory, E_NOINTERFACE},
        {"no context", CLSID_TestAdder, "", 0, IID_ITestAdder, E_INVALIDARG},
        {"local server only", CLSID_TestAdder, "", CLSCTX_LOCAL_SERVER, IID_ITestAdder, REGDB_E_CLASSNOTREG},
    };
    for (const auto& c : cases) {
        // Each case starts with no key for kOther, so a path written for the previous case cannot
        // carry over. The TestAdder cases rely on the entries that Register wrote.
        Registry::DeleteTree(kRoot, ClassKeyOf(kOther));
        if (!c.libraryPath.empty())
            Registry::SetString(kRoot, ClassKeyOf(c.clsid) + "\\InprocServer32", "", c.libraryPath);
        int sentinel = 0;
        // The output starts non-null, so a failure path that forgets to clear it is caught.
        void* object = &sentinel;
        EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, c.iid, &object), c.expected) << c.name;
        EXPECT_EQ(object, nullptr) << c.name;
    }
    EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAdder, nullptr), E_POINTER);
}

TEST_F(InprocServer, RegSvrReportsWhatWentWrong)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Exit codes by failure: 1 for a wrong argument list, 3 when the module cannot be loaded, and
    // 4 when the module lacks the needed export.
    const Case cases[] = {
        {"no module", {}, 1},
        {"two modules", {ModulePath(), ModulePath()}, 1},
        {"unknown option only", {"-u"}, 1},
        {"missing module", {"/nonexistent/libnothing.so"}, 3},
        {"no registration export", {zb::test::NoExportLibrary().string()}, 4},
        {"no unregistration export", {"-u", zb::test::NoExportLibrary().string()}, 4},
    };
    for (const auto& c : cases) {
        const auto result = RegSvr(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.output;
        // Every failure must print some reason.
        EXPECT_FALSE(result.output.empty()) << c.name;
    }
    // None of these runs wrote the class key.
    EXPECT_FALSE(Registry::KeyExists(kRoot, kClassKey));
}

TEST_F(InprocServer, AFailedRegistrationNamesTheHiveAndWhyItCannotBeWritten)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& hive)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged hive", [](const auto& hive) { std::ofstream(hive) << "ZENTROBALT-REGISTRY 1\nK\tA\nbroken\nEND\n"; },
         ".hive:3: "},
        {"lock file a folder", [](const auto& hive) { std::filesystem::create_directories(hive.string() + ".lock/x"); },
         "Is a directory"},
        {"registry folder a file",
         [](const auto& hive) {
             // With a plain file in its place, the hive path beneath it cannot be opened.
             std::filesystem::remove(hive.parent_path());
             std::ofstream(hive.parent_path()) << "a file";
         },
         "registry/HKEY_CURRENT_USER.hive: "},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder, so one case's damage does not reach the next.
        const auto folder = zb::test::MakeTempDir("spoiled") / "registry";
        std::filesystem::create_directories(folder);
        zb::test::ScopedEnvironmentVariable registry{"ZENTROBALT_REGISTRY_DIR", folder.string()};
        // Asked for after the variable is set, so the path lies in this case's folder.
        const auto hive = Registry::HiveFile(RegistryHive::CurrentUser);
        c.spoil(hive);
        const auto result = RegSvr({ModulePath()});
        // Expects exit 5, with output carrying the error code, the hive file's path and the case's
        // reason.
        EXPECT_EQ(result.exitCode, 5) << c.name;
        EXPECT_NE(result.output.find("0x80040201"), std::string::npos) << c.name << ": " << result.output;
        EXPECT_NE(result.output.find("could not be changed: " + hive.string()), std::string::npos)
            << c.name << ": " << result.output;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.name << ": " << result.output;
    }
}

TEST(InprocClassRegistrar, RefusesRegistrationsThatWouldWriteElsewhere)
{
    // A registration with every field valid. Each case changes one field, or drops the module
    // path, and expects E_INVALIDARG.
    const zb::InprocClassRegistration good = {
        "{9B2D51A0-4C1E-4f7a-8D3E-52c6a7e1f0b9}", "D", "A.B.1", "A.B", "Apartment", ""};
    struct Case {
        const char* name;
        zb::InprocClassRegistration registration;
        std::string path;
    };
    auto with = [&](auto change) {
        zb::InprocClassRegistration changed = good;
        change(changed);
        return changed;
    };
    const Case cases[] = {
        {"class id not a GUID", with([](auto& r) { r.classId = "..\\..\\Software"; }), "/lib.so"},
        {"ProgID with separator", with([](auto& r) { r.progId = "CLSID\\x"; }), "/lib.so"},
        {"empty version-independent ProgID", with([](auto& r) { r.versionIndependentProgId = ""; }), "/lib.so"},
        {"type library not a GUID", with([](auto& r) { r.typeLibId = "lib"; }), "/lib.so"},
        {"no threading model", with([](auto& r) { r.threadingModel = ""; }), "/lib.so"},
        {"no module path", good, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zb::InprocClassRegistrar::Register(c.registration, c.path), E_INVALIDARG) << c.name;
        // A refusal writes nothing: neither ProgID key, nor the key that the separator case would
        // have made.
        for (const char* key : {"A.B.1", "A.B", "CLSID\\x"})
            EXPECT_FALSE(Registry::KeyExists(kRoot, key)) << c.name << ": " << key;
    }
}

}  // namespace
