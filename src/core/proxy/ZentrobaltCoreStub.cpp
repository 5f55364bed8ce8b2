/*
 * Server side of the core's cross-process calls. Invoke takes a dispatch id and its arguments,
 * checks them against a table of leading argument types, calls the core, and answers the VARIANT
 * as it is after the call as the only element of out. GetResultBlock answers a run of results in
 * one reply, reading a fixed list of variables for each index until a byte budget is reached. Type
 * information goes back as the GUID string of the interface it describes, not as an object.
 */
#include "core/proxy/ZentrobaltCoreStub.h"

#include "core/proxy/CoreTypeInfo.h"
#include "core/proxy/ResultBlock.h"
#include "platform/com/ComPtr.h"

#include <array>

namespace zb {
namespace {

// Argument types before the VARIANT, by dispatch id.
struct Signature {
    int32_t dispid;
    std::array<VARTYPE, 2> leading;
    // How many entries of leading are used; the array holds at most two.
    size_t leadingCount;
};

// Every dispatch id that Invoke serves except DISPID_GetResultBlock, which has its own check; an
// id not listed here is refused before the core is touched.
constexpr Signature kSignatures[] = {
    {DISPID_SetInputVariable, {VT_BSTR}, 1},
    {DISPID_GetResultVariable, {VT_I4, VT_BSTR}, 2},
    {DISPID_UpdateDatabase, {}, 0},
    {DISPID_CalculateRaw, {}, 0},
    {DISPID_ConvertToCustom, {}, 0},
    {DISPID_RoundResults, {}, 0},
    {DISPID_GetActiveCalculationsCount, {}, 0},
    {DISPID_ClearResults, {}, 0},
    {DISPID_GetDatabaseStatus, {}, 0},
    {DISPID_TransformResults, {VT_I4}, 1},
    {DISPID_GetTypeInfoCount, {}, 0},
    {DISPID_GetTypeInfo, {VT_I4, VT_I4}, 2},
};

const Signature* FindSignature(int32_t dispid)
{
    // Linear scan; the first entry with the id wins.
    for (const Signature& signature : kSignatures) {
        if (signature.dispid == dispid)
            return &signature;
    }
    return nullptr;
}

HRESULT CheckArguments(const Signature& signature, const std::vector<Variant>& in)
{
    // The VARIANT always comes last, so a call with n leading arguments needs n+1;
    // SetInputVariable, for example, needs exactly 2.
    if (in.size() != signature.leadingCount + 1)
        return DISP_E_BADPARAMCOUNT;
    // Only the leading types are checked; the trailing VARIANT may be of any type.
    for (size_t k = 0; k < signature.leadingCount; ++k) {
        if (in[k].Type() != signature.leading[k])
            return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

}  // namespace

ZentrobaltCoreStub::ZentrobaltCoreStub(IZentrobalt_Core* core) : m_core(core)
{
}

HRESULT ZentrobaltCoreStub::GetResultBlock(const std::vector<Variant>& in, std::vector<Variant>& out)
{
    if (in.size() != 2)
        return DISP_E_BADPARAMCOUNT;
    if (in[0].Type() != VT_I4 || in[1].Type() != VT_I4)
        return DISP_E_TYPEMISMATCH;
    // Summed in 64 bits, so a first of 2147483647 and a count of 1 give an end of 2147483648
    // instead of wrapping; a count of zero or less leaves the loop and the reply empty, with S_OK.
    const int64_t first = in[0].GetI4();
    const int64_t end = first + in[1].GetI4();
    out.clear();
    size_t bytes = 0;
    // The budget is checked before each index, not before each value, so every index is answered
    // whole and the last one may carry the total past kResultBlockBudget.
    for (int64_t index = first; index < end && bytes < kResultBlockBudget; ++index) {
        for (const std::string_view name : kResultBlockNames) {
            Variant value;
            // A failed read does not end the block: its HRESULT goes into the reply beside
            // whatever value was left, and reading carries on.
            const HRESULT hr = m_core->GetResultVariable(static_cast<int32_t>(index), std::string(name), value);
            bytes += ResultBlockValueSize(value);
            // Each variable gives a pair, the HRESULT as VT_I4 and then the value, in
            // kResultBlockNames order; with N names, index i starts at out[2*N*(i-first)].
            out.push_back(Variant::I4(hr));
            out.push_back(std::move(value));
        }
    }
    // S_OK once the arguments passed; failures of single values live in the pairs.
    return S_OK;
}

HRESULT ZentrobaltCoreStub::DispatchCall(int32_t dispid, const std::vector<Variant>& in, Variant& var)
{
    ComPtr<IDispatch> dispatch;
    // Type information is taken through the core's own IDispatch; a success with a null pointer is
    // answered E_NOINTERFACE.
    if (const HRESULT hr = m_core->QueryInterface(IID_IDispatch, dispatch.PutVoid()); FAILED(hr) || !dispatch)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    // Invoke sends only the two IDispatch ids here, so any id other than GetTypeInfoCount takes
    // the GetTypeInfo path.
    if (dispid == DISPID_GetTypeInfoCount) {
        uint32_t count = 0;
        const HRESULT hr = dispatch->GetTypeInfoCount(&count);
        // The count is answered as VT_I4 even when hr failed.
        var = Variant::I4(static_cast<int32_t>(count));
        return hr;
    }
    ComPtr<ITypeInfo> info;
    // CheckArguments has already ensured that both leading arguments are VT_I4: the index, then
    // the locale.
    const HRESULT hr =
        dispatch->GetTypeInfo(static_cast<uint32_t>(in[0].GetI4()), static_cast<uint32_t>(in[1].GetI4()), info.Put());
    GUID described{};
    // The ITypeInfo cannot cross the process, so the GUID of the interface it describes travels as
    // a string, and the proxy builds its own description from it; any failure on the way leaves
    // var empty.
    var = SUCCEEDED(hr) && info && SUCCEEDED(info->GetGuid(&described)) ? Variant::Bstr(GuidToString(described))
                                                                         : Variant();
    return hr;
}

HRESULT ZentrobaltCoreStub::Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out)
{
    // Block requests skip the signature table because their reply is a list of pairs, not one
    // VARIANT.
    if (dispid == DISPID_GetResultBlock)
        return GetResultBlock(in, out);
    const Signature* signature = FindSignature(dispid);
    if (!signature)
        return DISP_E_MEMBERNOTFOUND;
    if (const HRESULT hr = CheckArguments(*signature, in); FAILED(hr))
        return hr;

    // The core works on a copy of the last argument, so in stays as received; what the core leaves
    // in the copy is what is answered.
    Variant var = in.back();
    HRESULT hr = E_UNEXPECTED;
    switch (dispid) {
    case DISPID_SetInputVariable:
        hr = m_core->SetInputVariable(in[0].GetBstr(), var);
        break;
    case DISPID_GetResultVariable:
        hr = m_core->GetResultVariable(in[0].GetI4(), in[1].GetBstr(), var);
        break;
    case DISPID_UpdateDatabase:
        hr = m_core->UpdateDatabase(var);
        break;
    case DISPID_CalculateRaw:
        hr = m_core->CalculateRaw(var);
        break;
    case DISPID_ConvertToCustom:
        hr = m_core->ConvertToCustom(var);
        break;
    case DISPID_RoundResults:
        hr = m_core->RoundResults(var);
        break;
    case DISPID_GetActiveCalculationsCount:
        hr = m_core->GetActiveCalculationsCount(var);
        break;
    case DISPID_ClearResults:
        hr = m_core->ClearResults(var);
        break;
    case DISPID_GetDatabaseStatus:
        hr = m_core->GetDatabaseStatus(var);
        break;
    case DISPID_TransformResults:
        hr = m_core->TransformResults(in[0].GetI4(), var);
        break;
    case DISPID_GetTypeInfoCount:
    case DISPID_GetTypeInfo:
        hr = DispatchCall(dispid, in, var);
        break;
    default:
        break;
    }
    // out holds only the VARIANT, whatever hr is, so the client also gets the VARIANT's state
    // after a failed call.
    out.clear();
    out.push_back(std::move(var));
    return hr;
}

}  // namespace zb
