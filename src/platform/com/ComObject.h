#pragma once
// Reference counting and aggregation for the COM classes of an in-process
// server module, so that a class implements only its interfaces' own methods
// and its interface map:
//
//     void* FindInterface(const IID& iid);   // IUnknown and each interface, else null
//
// zb::ComObject<T> is the plain object: it counts its references and deletes
// itself at zero. zb::AggregatedComObject<T> is the inner object of an
// aggregate: its own IUnknown counts references and answers IUnknown itself,
// while the IUnknown methods of T's interfaces forward to the controlling outer
// unknown. Both hold the module (InprocServerModule) for their lifetime.
#include <atomic>
#include <cstdint>
#include <new>

#include "platform/com/InprocServerModule.h"
#include "platform/com/Unknown.h"

namespace zb {

template <class T> class ComObject final : public T {
public:
    explicit ComObject(InprocServerModule& module) : m_module(module) { m_module.Lock(); }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = T::FindInterface(iid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        const uint32_t count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

private:
    ~ComObject() override { m_module.Unlock(); }

    InprocServerModule& m_module;
    std::atomic<uint32_t> m_references{0};
};

template <class T> class AggregatedComObject final : public IUnknown {
public:
    AggregatedComObject(InprocServerModule& module, IUnknown* outer) : m_module(module), m_contained(outer)
    {
        m_module.Lock();
    }

    // The non-delegating unknown: only the outer object holds it.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = m_contained.Find(iid);
        if (!*object)
            return E_NOINTERFACE;
        m_contained.AddRef();  // counts on the outer object, like every interface it hands out
        return S_OK;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        const uint32_t count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

private:
    class Contained final : public T {
    public:
        explicit Contained(IUnknown* outer) : m_outer(outer) { }
        HRESULT QueryInterface(const IID& iid, void** object) override { return m_outer->QueryInterface(iid, object); }
        uint32_t AddRef() override { return m_outer->AddRef(); }
        uint32_t Release() override { return m_outer->Release(); }
        void* Find(const IID& iid) { return T::FindInterface(iid); }

    private:
        IUnknown* m_outer;
    };

    ~AggregatedComObject() override { m_module.Unlock(); }

    InprocServerModule& m_module;
    Contained m_contained;
    std::atomic<uint32_t> m_references{0};
};

namespace detail {

// Holds a new object while asking it for the interface, so that a refused
// interface deletes it again.
template <class Object> HRESULT QueryNewObject(Object* created, const IID& iid, void** object)
{
    if (!created)
        return E_OUTOFMEMORY;
    created->AddRef();
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

}  // namespace detail

// The creation function of an InprocServerModule for class T. With an outer
// unknown only IID_IUnknown may be asked for (CLASS_E_NOAGGREGATION otherwise);
// the answer is then the inner object's non-delegating unknown.
template <class T> HRESULT CreateComObject(InprocServerModule& module, IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    try {
        if (outer)
            return detail::QueryNewObject(new AggregatedComObject<T>(module, outer), iid, object);
        return detail::QueryNewObject(new ComObject<T>(module), iid, object);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace zb
