#include "core/proxy/ZentrobaltCoreProxy.h"

namespace zb {

ZentrobaltCoreProxy::ZentrobaltCoreProxy(std::unique_ptr<RpcChannel> channel)
    : InterfaceProxy(std::move(channel), IID_IZentrobalt_Core)
{
}

HRESULT ZentrobaltCoreProxy::Call(int32_t dispid, std::vector<Variant> in, Variant& var)
{
    in.push_back(var);
    std::vector<Variant> out;
    const HRESULT hr = Invoke(dispid, in, out);
    if (out.size() == 1)
        var = std::move(out[0]);
    return hr;
}

HRESULT ZentrobaltCoreProxy::SetInputVariable(const std::string& szVar, Variant& var)
{
    return Call(DISPID_SetInputVariable, {Variant::Bstr(szVar)}, var);
}

HRESULT ZentrobaltCoreProxy::GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var)
{
    return Call(DISPID_GetResultVariable, {Variant::I4(iIdx), Variant::Bstr(szVar)}, var);
}

HRESULT ZentrobaltCoreProxy::UpdateDatabase(Variant& var)
{
    return Call(DISPID_UpdateDatabase, {}, var);
}

HRESULT ZentrobaltCoreProxy::CalculateRaw(Variant& var)
{
    return Call(DISPID_CalculateRaw, {}, var);
}

HRESULT ZentrobaltCoreProxy::ConvertToCustom(Variant& var)
{
    return Call(DISPID_ConvertToCustom, {}, var);
}

HRESULT ZentrobaltCoreProxy::RoundResults(Variant& var)
{
    return Call(DISPID_RoundResults, {}, var);
}

HRESULT ZentrobaltCoreProxy::GetActiveCalculationsCount(Variant& var)
{
    return Call(DISPID_GetActiveCalculationsCount, {}, var);
}

HRESULT ZentrobaltCoreProxy::ClearResults(Variant& var)
{
    return Call(DISPID_ClearResults, {}, var);
}

HRESULT ZentrobaltCoreProxy::GetDatabaseStatus(Variant& var)
{
    return Call(DISPID_GetDatabaseStatus, {}, var);
}

HRESULT ZentrobaltCoreProxy::TransformResults(int32_t idx, Variant& var)
{
    return Call(DISPID_TransformResults, {Variant::I4(idx)}, var);
}

}  // namespace zb
