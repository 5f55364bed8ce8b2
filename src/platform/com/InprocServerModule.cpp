/*
 * Serves the one class of an in-process library: it checks once at construction that the
 * registration is usable, hands out a fresh class factory per DllGetClassObject call, creates
 * objects through the given function, keeps the lock count that DllCanUnloadNow reads, and
 * registers the class under the library's own path.
 */
#include "platform/com/InprocServerModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <new>

#include "platform/com/InprocClassFactory.h"

namespace zb {

InprocServerModule::InprocServerModule(const InprocClassRegistration& registration, CreateFunction create)
    : m_registration(registration), m_create(create)
{
    // A missing create function, a bad registration or an unparsable class id leaves the module
    // invalid; GetClassObject, RegisterServer and UnregisterServer then fail.
    m_valid = create && InprocClassRegistrar::IsValid(registration) && GuidFromString(registration.classId, m_classId);
}

HRESULT InprocServerModule::GetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!m_valid || clsid != m_classId)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) InprocClassFactory(*this);
    if (!factory)
        return E_OUTOFMEMORY;
    // The temporary reference keeps the factory alive through QueryInterface; if that fails,
    // Release brings the count back to zero and deletes the factory.
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

HRESULT InprocServerModule::CreateObject(IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return m_create(*this, outer, iid, object);
}

HRESULT InprocServerModule::CanUnloadNow() const
{
    return m_lockCount.load() == 0 ? S_OK : S_FALSE;
}

HRESULT InprocServerModule::RegisterServer() const
{
    if (!m_valid)
        return E_UNEXPECTED;
    return InprocClassRegistrar::Register(m_registration, ModulePath());
}

HRESULT InprocServerModule::UnregisterServer() const
{
    if (!m_valid)
        return E_UNEXPECTED;
    return InprocClassRegistrar::Unregister(m_registration);
}

void InprocServerModule::Lock()
{
    ++m_lockCount;
}

void InprocServerModule::Unlock()
{
    --m_lockCount;
}

int32_t InprocServerModule::LockCount() const
{
    return m_lockCount.load();
}

std::string InprocServerModule::ModulePath() const
{
    // The module object lives in the library's own data, so its address names the library.
    Dl_info info{};
    if (!::dladdr(this, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code error;
    const auto absolute = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::string() : absolute.lexically_normal().string();
}

}  // namespace zb
