#pragma once
// The class factory of the core object: one static object per process,
// registered for multiple use. Each CreateInstance makes a new core object.
#include "platform/com/Unknown.h"

#include <atomic>
#include <cstdint>

class CoZentrobalt_CoreClassFactory final : public IClassFactory {
public:
    CoZentrobalt_CoreClassFactory() = default;
    ~CoZentrobalt_CoreClassFactory() override = default;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    // The static factory starts at 1 and is never deleted.
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Aggregation is refused. An interface the object lacks answers
    // E_NOINTERFACE, and the object's release then ends the server.
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

    // The process's factory.
    static CoZentrobalt_CoreClassFactory& Instance();

private:
    std::atomic<uint32_t> m_refCount{1};
};
