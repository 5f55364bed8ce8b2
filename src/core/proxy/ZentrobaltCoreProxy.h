#pragma once
// Client side of IZentrobalt_Core across processes: each method is one call
// with its dispatch id. Arguments travel in the order of the method's
// parameters (names as strings, indexes as 32-bit integers, the VARIANT last);
// the server answers the VARIANT as it is after the call.
#include "core/proxy/IZentrobalt_Core.h"
#include "platform/com/RpcProxy.h"

#include <memory>

namespace zb {

class ZentrobaltCoreProxy final : public InterfaceProxy<IZentrobalt_Core> {
public:
    explicit ZentrobaltCoreProxy(std::unique_ptr<RpcChannel> channel);

    HRESULT SetInputVariable(const std::string& szVar, Variant& var) override;
    HRESULT GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var) override;
    HRESULT UpdateDatabase(Variant& var) override;
    HRESULT CalculateRaw(Variant& var) override;
    HRESULT ConvertToCustom(Variant& var) override;
    HRESULT RoundResults(Variant& var) override;
    HRESULT GetActiveCalculationsCount(Variant& var) override;
    HRESULT ClearResults(Variant& var) override;
    HRESULT GetDatabaseStatus(Variant& var) override;
    HRESULT TransformResults(int32_t idx, Variant& var) override;

private:
    // Sends the arguments with the VARIANT last and takes the VARIANT back.
    HRESULT Call(int32_t dispid, std::vector<Variant> in, Variant& var);
};

}  // namespace zb
