#pragma once
// Server side of the local-server transport: a stub turns the calls that
// arrive for one object (method DISPID, Variants in, Variants out) into calls
// of the real object's interface. One stub factory is registered per
// interface, before the class object is registered:
//
//     class CoreStub final : public zb::RpcStub {
//     public:
//         explicit CoreStub(IZentrobalt_Core* core) : m_core(core) {}
//         HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in,
//                        std::vector<Variant>& out) override;  // switch on dispid
//     private:
//         IZentrobalt_Core* m_core;
//     };
//     zb::RegisterStubFactory(IID_IZentrobalt_Core, [](IUnknown* object) {
//         return std::make_unique<CoreStub>(static_cast<IZentrobalt_Core*>(object));
//     });
//
// The object pointer is the interface pointer that the class factory answered
// for the interface; the server holds its reference while the stub lives and
// releases it after the stub is destroyed (on the client's release, or when
// the client goes away).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

namespace zb {

class RpcStub {
public:
    virtual ~RpcStub() = default;
    // An unknown DISPID answers DISP_E_MEMBERNOTFOUND; malformed arguments
    // (count or types) answer a failure code, never reach the object unchecked.
    virtual HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out) = 0;
};

using StubFactory = std::function<std::unique_ptr<RpcStub>(IUnknown* object)>;

// Replaces an earlier factory for the same interface.
void RegisterStubFactory(const IID& iid, StubFactory factory);
// The factory for the interface, or an empty function.
StubFactory FindStubFactory(const IID& iid);

}  // namespace zb
