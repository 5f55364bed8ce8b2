#pragma once
// The module object of an in-process server library that serves one class:
// its class factory, the lock count behind DllCanUnloadNow, and the registration
// of the class (InprocClassRegistrar.h) with the library's own full path.
//
// A module defines one module object and the four exports (include
// "platform/com/ComObject.h", which brings this header with it):
//
//     class CExample : public IExample {
//     public:
//         // The interface map: IUnknown and every interface the class answers.
//         void* FindInterface(const IID& iid)
//         {
//             if (iid == IID_IUnknown || iid == IID_IExample)
//                 return static_cast<IExample*>(this);
//             return nullptr;
//         }
//         HRESULT DoSomething() override;  // IUnknown is implemented by zb::ComObject
//     };
//
//     constexpr zb::InprocClassRegistration kRegistration = {
//         "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}", "Example Class", "Lib.Example.1",
//         "Lib.Example", "Apartment", "{05D20F73-695B-48A8-8BCA-E9DFBFC8C98E}"};
//     zb::InprocServerModule g_module(kRegistration, &zb::CreateComObject<CExample>);
//     ZB_INPROC_SERVER_EXPORTS(g_module)
//
// Build the library with -fvisibility=hidden (and -Wl,--exclude-libs,ALL for
// the static libraries it links) so that only the four exports are visible.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/InprocClassRegistrar.h"
#include "platform/com/Unknown.h"

namespace zb {

class InprocServerModule {
public:
    // Makes an object of the module's class (see CreateComObject in ComObject.h).
    using CreateFunction = HRESULT (*)(InprocServerModule& module, IUnknown* outer, const IID& iid, void** object);

    InprocServerModule(const InprocClassRegistration& registration, CreateFunction create);
    InprocServerModule(const InprocServerModule&) = delete;
    InprocServerModule& operator=(const InprocServerModule&) = delete;

    // DllGetClassObject: a class factory for the module's class.
    HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** object);
    // IClassFactory::CreateInstance of the module's class factory.
    HRESULT CreateObject(IUnknown* outer, const IID& iid, void** object);
    // DllCanUnloadNow: S_OK when no object lives and no lock is held, else S_FALSE.
    HRESULT CanUnloadNow() const;
    // DllRegisterServer / DllUnregisterServer.
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

    // Objects and LockServer(true) hold the module.
    void Lock();
    void Unlock();
    int32_t LockCount() const;

    const CLSID& ClassId() const { return m_classId; }

    // Full path of the shared library that holds this module object.
    std::string ModulePath() const;

private:
    InprocClassRegistration m_registration;
    CreateFunction m_create;
    CLSID m_classId{};
    bool m_valid = false;
    std::atomic<int32_t> m_lockCount{0};
};

}  // namespace zb

#define ZB_COM_EXPORT extern "C" __attribute__((visibility("default")))

// Defines DllGetClassObject, DllCanUnloadNow, DllRegisterServer and
// DllUnregisterServer on a module object.
#define ZB_INPROC_SERVER_EXPORTS(module)                                                                               \
    ZB_COM_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)                         \
    {                                                                                                                  \
        return (module).GetClassObject(clsid, iid, object);                                                            \
    }                                                                                                                  \
    ZB_COM_EXPORT HRESULT DllCanUnloadNow()                                                                            \
    {                                                                                                                  \
        return (module).CanUnloadNow();                                                                                \
    }                                                                                                                  \
    ZB_COM_EXPORT HRESULT DllRegisterServer()                                                                          \
    {                                                                                                                  \
        return (module).RegisterServer();                                                                              \
    }                                                                                                                  \
    ZB_COM_EXPORT HRESULT DllUnregisterServer()                                                                        \
    {                                                                                                                  \
        return (module).UnregisterServer();                                                                            \
    }
