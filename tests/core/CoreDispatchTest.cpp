// The IDispatch half of the core object: in this process and through the
// proxy of the core server.
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

#include "core/contract/IZentrobalt_Core.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

namespace {

using zb::ComPtr;

std::string CoreProgram()
{
    // The core server executable sits in the test binary directory, and registration points COM at
    // it.
    return (zb::test::BinDir() / "zentrobalt-core").string();
}

// What the dispatch half answers: one type information at index 0 (with
// `first` as its answer there), none at any other index.
void ExpectTypeInformation(IZentrobalt_Core& core, HRESULT first)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(core.QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
    ComPtr<IUnknown> viaCore;
    ComPtr<IUnknown> viaDispatch;
    ASSERT_EQ(core.QueryInterface(IID_IUnknown, viaCore.PutVoid()), S_OK);
    ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, viaDispatch.PutVoid()), S_OK);
    // Both interfaces must answer the same IUnknown pointer, as COM's identity rule requires of
    // one object.
    EXPECT_EQ(viaCore.Get(), viaDispatch.Get());  // one object

    uint32_t count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    // Every out-of-range index, including the largest, must fail with DISP_E_BADINDEX.
    for (const uint32_t index : {1u, 2u, 0xFFFFFFFFu}) {
        // The non-null dummy proves that each failing call wrote null to the out pointer.
        ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
        EXPECT_EQ(dispatch->GetTypeInfo(index, 0, &info), DISP_E_BADINDEX) << index;
        EXPECT_EQ(info, nullptr) << index;
    }
    ComPtr<ITypeInfo> info;
    // GetTypeInfoCount still gives 1 when the type library is missing; the failure shows only here
    // at index 0.
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0x0407, info.Put()), first);
    if (FAILED(first)) {
        EXPECT_FALSE(info);
        return;
    }
    ASSERT_TRUE(info);
    GUID described{};
    EXPECT_EQ(info->GetGuid(&described), S_OK);
    EXPECT_EQ(described, IID_IZentrobalt_Core);
    const std::pair<int32_t, const char*> members[] = {{DISPID_SetInputVariable, "SetInputVariable"},
                                                       {DISPID_CalculateRaw, "CalculateRaw"},
                                                       {DISPID_TransformResults, "TransformResults"}};
    for (const auto& [id, expected] : members) {
        std::string name;
        EXPECT_EQ(info->GetMemberName(id, &name), S_OK);
        EXPECT_EQ(name, expected);
    }
    std::string none;
    // Id 11 belongs to no member.
    EXPECT_EQ(info->GetMemberName(11, &none), TYPE_E_ELEMENTNOTFOUND);
}

ComPtr<IZentrobalt_Core> CreateLocalCore()
{
    ComPtr<IZentrobalt_Core> core;
    EXPECT_EQ(CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid()),
              S_OK);
    return core;
}

TEST(CoreDispatchTest, KeepsTheTypeInformationWhileTheTypeLibraryIsRegistered)
{
    // The server is unregistered first, so the local object cannot load its type information.
    ASSERT_TRUE(UnregisterCoreServer());
    ComPtr<IZentrobalt_Core> unregistered = CreateLocalCore();
    ASSERT_TRUE(unregistered);
    ExpectTypeInformation(*unregistered, TYPE_E_LIBNOTREGISTERED);

    ASSERT_TRUE(RegisterCoreServer(CoreProgram()));
    ComPtr<IZentrobalt_Core> registered = CreateLocalCore();
    ASSERT_TRUE(registered);
    ExpectTypeInformation(*registered, S_OK);
    // The kept information, with one more reference each time.
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(registered.As(IID_IDispatch, dispatch), S_OK);
    ComPtr<ITypeInfo> first;
    ComPtr<ITypeInfo> second;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, first.Put()), S_OK);
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, second.Put()), S_OK);
    // Equal pointers show that the information is loaded once and handed out again.
    EXPECT_EQ(first.Get(), second.Get());
    // Null out pointers are refused with E_POINTER.
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(dispatch->GetTypeInfoCount(nullptr), E_POINTER);
    ASSERT_TRUE(UnregisterCoreServer());
}

TEST(CoreDispatchTest, ThroughTheServerAsInProcess)
{
    CoInitialize();
    zb::test::RegisterModules();
    zb::RegisterCoreProxy();
    // COM is initialised and the modules, the core proxy and the server are all registered before
    // CoCreateInstance asks for the local server.
    ASSERT_TRUE(RegisterCoreServer(CoreProgram()));
    ComPtr<IZentrobalt_Core> core;
    ASSERT_EQ(
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, core.PutVoid()),
        S_OK);
    // These calls go through the proxy, so the same expectations now check the marshalled dispatch
    // half.
    ExpectTypeInformation(*core, S_OK);
    // The object keeps serving after its dispatch half was asked.
    Variant status;
    EXPECT_EQ(core->GetDatabaseStatus(status), S_OK);
}

}  // namespace
