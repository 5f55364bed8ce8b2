/*
 * A reference-counted class factory that deletes itself at zero and forwards object creation and
 * LockServer to its module.
 */
#include "platform/com/InprocClassFactory.h"

#include "platform/com/InprocServerModule.h"

namespace zb {

InprocClassFactory::InprocClassFactory(InprocServerModule& module) : m_module(module)
{ }

HRESULT InprocClassFactory::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Both answered ids get the same IClassFactory pointer.
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

uint32_t InprocClassFactory::AddRef()
{
    return ++m_references;
}

uint32_t InprocClassFactory::Release()
{
    const uint32_t count = --m_references;
    // The value from the decrement itself is used, not a second read of the member, so exactly one
    // caller sees zero and deletes.
    if (count == 0)
        delete this;
    return count;
}

HRESULT InprocClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    return m_module.CreateObject(outer, iid, object);
}

HRESULT InprocClassFactory::LockServer(bool lock)
{
    if (lock)
        m_module.Lock();
    else
        m_module.Unlock();
    return S_OK;
}

}  // namespace zb
