/*
 * Hands out core objects to the COM runtime through one process-wide factory whose count only
 * moves between AddRef and Release and never deletes it; each CreateInstance makes and hands over
 * a fresh core object, and LockServer moves the shared g_lockCount.
 */
#include "core/server/CoZentrobalt_CoreClassFactory.h"

#include "core/server/CoZentrobalt_Core.h"
#include "core/server/CoreGlobals.h"

#include <new>

CoZentrobalt_CoreClassFactory& CoZentrobalt_CoreClassFactory::Instance()
{
    static CoZentrobalt_CoreClassFactory factory;
    return factory;
}

HRESULT CoZentrobalt_CoreClassFactory::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t CoZentrobalt_CoreClassFactory::AddRef()
{
    return ++m_refCount;
}

uint32_t CoZentrobalt_CoreClassFactory::Release()
{
    return --m_refCount;
}

HRESULT CoZentrobalt_CoreClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* core = new (std::nothrow) CoZentrobalt_Core();
    if (!core)
        return E_OUTOFMEMORY;
    // The new object starts at 1; a successful query raises it to 2, and the Release below brings
    // it back to 1, which the caller then holds.
    const HRESULT hr = core->QueryInterface(iid, object);
    core->Release();
    return hr;
}

HRESULT CoZentrobalt_CoreClassFactory::LockServer(bool lock)
{
    if (lock)
        ++g_lockCount;
    else
        --g_lockCount;
    return S_OK;
}
