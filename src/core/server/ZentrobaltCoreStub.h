#pragma once
// Server side of IZentrobalt_Core across processes: checks the arguments of
// each call (count and types, as the proxy sends them) and calls the object.
#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/RpcStub.h"

namespace zb {

class ZentrobaltCoreStub final : public RpcStub {
public:
    // The object stays referenced by the server while the stub lives.
    explicit ZentrobaltCoreStub(IZentrobalt_Core* core);

    // DISP_E_MEMBERNOTFOUND for an unknown dispatch id, DISP_E_BADPARAMCOUNT
    // or DISP_E_TYPEMISMATCH for malformed arguments; else the method's answer
    // with the VARIANT as the one out value.
    HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out) override;

private:
    // GetTypeInfoCount and GetTypeInfo of the object's IDispatch (CoreTypeInfo.h).
    HRESULT DispatchCall(int32_t dispid, const std::vector<Variant>& in, Variant& var);
    // The variables of many results in one reply (ResultBlock.h).
    HRESULT GetResultBlock(const std::vector<Variant>& in, std::vector<Variant>& out);
    // Appends the block as far as the reply, `out` included, fits a message.
    void AppendResultBlock(int64_t first, int64_t count, std::vector<Variant>& out);
    // Many calls in one message (CallBatch.h); `echoEvery` answers every
    // call's VARIANT, as clients of the older form read it.
    HRESULT CallBatch(const std::vector<Variant>& in, bool echoEvery, std::vector<Variant>& out);
    // The object's method, its arguments checked.
    HRESULT CallMethod(int32_t dispid, const std::vector<Variant>& in, Variant& var);

    IZentrobalt_Core* m_core;
};

}  // namespace zb
