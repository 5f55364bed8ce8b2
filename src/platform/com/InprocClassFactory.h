#pragma once
// The class factory that an InprocServerModule hands out: it creates objects
// of the module's one class and forwards LockServer to the module's lock count.
#include <atomic>
#include <cstdint>

#include "platform/com/Unknown.h"

namespace zb {

class InprocServerModule;

class InprocClassFactory final : public IClassFactory {
public:
    explicit InprocClassFactory(InprocServerModule& module);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    ~InprocClassFactory() override = default;

    InprocServerModule& m_module;
    std::atomic<uint32_t> m_references{0};
};

}  // namespace zb
