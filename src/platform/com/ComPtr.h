#pragma once
// Owning smart pointer for a COM interface: AddRef on copy, Release on drop.
//
//     zb::ComPtr<IExample> example;
//     HRESULT hr = CoCreateInstance(CLSID_Example, nullptr, CLSCTX_INPROC_SERVER,
//                                   IID_IExample, example.PutVoid());
//     if (SUCCEEDED(hr)) example->DoSomething();
//
// Put() and PutVoid() release what the pointer held and hand out a slot for an
// out parameter; the pointer takes over the reference written there.
#include <utility>

#include "platform/com/Unknown.h"

namespace zb {

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }

    // Shares the object: adds a reference.
    explicit ComPtr(T* pointer) : m_pointer(pointer) { AddRefHeld(); }

    ComPtr(const ComPtr& other) : m_pointer(other.m_pointer) { AddRefHeld(); }
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) { }

    ComPtr& operator=(const ComPtr& other)
    {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    ~ComPtr() { ReleaseHeld(); }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    void Reset() { ComPtr().Swap(*this); }

    // Takes over a reference the caller owns (no AddRef).
    void Attach(T* pointer)
    {
        ReleaseHeld();
        m_pointer = pointer;
    }

    // Hands the reference to the caller (no Release).
    [[nodiscard]] T* Detach() { return std::exchange(m_pointer, nullptr); }

    // Out-parameter slot of type T**.
    T** Put()
    {
        Reset();
        return &m_pointer;
    }

    // Out-parameter slot of type void** (QueryInterface, CoCreateInstance). The
    // returned object lives to the end of the full expression, then stores the
    // pointer written into it.
    class VoidSlot {
    public:
        explicit VoidSlot(ComPtr& owner) : m_owner(owner) { }
        VoidSlot(const VoidSlot&) = delete;
        VoidSlot& operator=(const VoidSlot&) = delete;
        ~VoidSlot() { m_owner.Attach(static_cast<T*>(m_value)); }
        operator void**() { return &m_value; }

    private:
        ComPtr& m_owner;
        void* m_value = nullptr;
    };
    VoidSlot PutVoid()
    {
        Reset();
        return VoidSlot(*this);
    }

    // QueryInterface for another interface of the same object. The answer is
    // taken before other lets go of what it held, which may be this pointer.
    template <class U> HRESULT As(const IID& iid, ComPtr<U>& other) const
    {
        if (!m_pointer)
            return E_POINTER;
        void* answer = nullptr;
        const HRESULT hr = m_pointer->QueryInterface(iid, &answer);
        other.Attach(static_cast<U*>(answer));
        return hr;
    }

    void Swap(ComPtr& other) noexcept { std::swap(m_pointer, other.m_pointer); }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_pointer == b.m_pointer; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_pointer == nullptr; }

private:
    void AddRefHeld()
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    void ReleaseHeld()
    {
        if (T* pointer = std::exchange(m_pointer, nullptr))
            pointer->Release();
    }

    T* m_pointer = nullptr;
};

}  // namespace zb
