/*
 * Invoke routes GetResultBlock and the two batch ids directly. Any other id is looked up in
 * kSignatures, checked for argument count and leading types, and forwarded by CallMethod, with the
 * last argument as the in/out VARIANT. A batch is decoded, every call in it is checked before any
 * runs, and the calls then run in order, each answering its HRESULT and possibly its VARIANT. A
 * batch ending in a successful CalculateRaw also gets a result block appended. AppendResultBlock
 * keeps the whole reply within one RPC message.
 */
#include "core/server/ZentrobaltCoreStub.h"

#include "core/contract/CallBatch.h"
#include "core/contract/CoreTypeInfo.h"
#include "core/contract/ResultBlock.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RpcMessage.h"

#include <array>
#include <iterator>

namespace zb {
namespace {

// Argument types before the VARIANT, by dispatch id.
struct Signature {
    int32_t dispid;
    // Types of the arguments before the VARIANT; only the first leadingCount entries are compared.
    std::array<VARTYPE, 2> leading;
    size_t leadingCount;
};

// Lists the methods callable alone or in a batch. GetResultBlock and the batch ids are absent, so
// a batch cannot contain them.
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
    for (const Signature& signature : kSignatures) {
        if (signature.dispid == dispid)
            return &signature;
    }
    return nullptr;
}

HRESULT CheckArguments(const Signature& signature, const std::vector<Variant>& in)
{
    // Expects exactly the leading arguments plus the trailing VARIANT, whose type is not checked.
    // For example, GetResultVariable needs three values: an I4, a BSTR and any VARIANT.
    if (in.size() != signature.leadingCount + 1)
        return DISP_E_BADPARAMCOUNT;
    for (size_t k = 0; k < signature.leadingCount; ++k) {
        if (in[k].Type() != signature.leading[k])
            return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

}  // namespace

ZentrobaltCoreStub::ZentrobaltCoreStub(IZentrobalt_Core* core) : m_core(core)
{ }

void ZentrobaltCoreStub::AppendResultBlock(int64_t first, int64_t count, std::vector<Variant>& out)
{
    // The room starts at the message limit less what out already holds, so in a batch reply the
    // earlier answers count against it.
    size_t room = kRpcMaxReplyValuesSize;
    for (const Variant& value : out)
        room -= RpcValueSize(value);
    size_t bytes = 0;
    // Stops after count results or once kResultBlockBudget bytes are used. The budget is checked
    // before each result, so the last one may pass the budget, but it may never pass the room.
    for (int64_t index = first; index < first + count && bytes < kResultBlockBudget; ++index) {
        std::vector<Variant> answers;
        size_t size = 0;
        for (const std::string_view name : kResultBlockNames) {
            Variant value;
            // Each name adds two values, the HRESULT as I4 and then the VARIANT, in
            // kResultBlockNames order. Failing reads are sent as well, not skipped.
            const HRESULT hr = m_core->GetResultVariable(static_cast<int32_t>(index), std::string(name), value);
            answers.push_back(Variant::I4(hr));
            answers.push_back(std::move(value));
            // answers.end()[-2] is the HRESULT just pushed.
            size += RpcValueSize(answers.end()[-2]) + RpcValueSize(answers.back());
        }
        // A result's pairs go in all together or not at all: with 900 bytes used and room 1000, a
        // 150-byte result ends the block.
        if (bytes + size > room)
            return;  // the reply would outgrow a message: later reads fetch the rest
        bytes += size;
        out.insert(out.end(), std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
    }
}

HRESULT ZentrobaltCoreStub::GetResultBlock(const std::vector<Variant>& in, std::vector<Variant>& out)
{
    // Expects two I4 values: the first result index and the number of results to read.
    if (in.size() != 2)
        return DISP_E_BADPARAMCOUNT;
    if (in[0].Type() != VT_I4 || in[1].Type() != VT_I4)
        return DISP_E_TYPEMISMATCH;
    // Cleared only after the checks, so a malformed request leaves out as it was.
    out.clear();
    AppendResultBlock(in[0].GetI4(), in[1].GetI4(), out);
    // Returns S_OK even when fewer results fit; indexes past the end still yield pairs carrying
    // the core's error codes.
    return S_OK;
}

HRESULT ZentrobaltCoreStub::DispatchCall(int32_t dispid, const std::vector<Variant>& in, Variant& var)
{
    ComPtr<IDispatch> dispatch;
    // The type information is reached through the object's IDispatch. A success with a null
    // pointer is answered as E_NOINTERFACE.
    if (const HRESULT hr = m_core->QueryInterface(IID_IDispatch, dispatch.PutVoid()); FAILED(hr) || !dispatch)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    if (dispid == DISPID_GetTypeInfoCount) {
        uint32_t count = 0;
        const HRESULT hr = dispatch->GetTypeInfoCount(&count);
        // The count is sent even when the call fails, and in that case it is the initial 0.
        var = Variant::I4(static_cast<int32_t>(count));
        return hr;
    }
    ComPtr<ITypeInfo> info;
    // The signature table has already checked in[0] and in[1] as I4; they pass as the type info
    // index and the locale.
    const HRESULT hr =
        dispatch->GetTypeInfo(static_cast<uint32_t>(in[0].GetI4()), static_cast<uint32_t>(in[1].GetI4()), info.Put());
    GUID described{};
    // Reset first, so a failure answers an empty VARIANT rather than the one sent. A success
    // answers the described GUID as text.
    var = Variant();
    if (SUCCEEDED(hr) && info && SUCCEEDED(info->GetGuid(&described)))
        var = Variant::Bstr(GuidToString(described));
    return hr;
}

HRESULT ZentrobaltCoreStub::CallBatch(const std::vector<Variant>& in, bool echoEvery, std::vector<Variant>& out)
{
    // A batch that cannot be decoded is answered as a wrong parameter count.
    const std::optional<std::vector<BatchedCall>> calls = DecodeCallBatch(in);
    if (!calls)
        return DISP_E_BADPARAMCOUNT;
    // Every call is checked before any is made: a malformed batch changes nothing.
    for (const BatchedCall& call : *calls) {
        const Signature* signature = FindSignature(call.dispid);
        if (!signature)
            return DISP_E_MEMBERNOTFOUND;
        if (const HRESULT hr = CheckArguments(*signature, call.arguments); FAILED(hr))
            return hr;
    }
    out.clear();
    HRESULT last = S_OK;
    for (size_t k = 0; k < calls->size(); ++k) {
        const BatchedCall& call = (*calls)[k];
        // Each call gets a copy of its own last argument as its in/out VARIANT.
        Variant var = call.arguments.back();
        last = CallMethod(call.dispid, call.arguments, var);
        out.push_back(Variant::I4(last));
        // Every call's HRESULT is answered, but its VARIANT is answered only when echoing or for
        // the last call. For example, three calls without echo give hr, hr, hr, var.
        if (echoEvery || k + 1 == calls->size())
            out.push_back(std::move(var));
    }
    // The last call's HRESULT serves as the result count, so a batch ending in a successful
    // CalculateRaw also answers that many results.
    if (calls->back().dispid == DISPID_CalculateRaw && SUCCEEDED(last))
        AppendResultBlock(0, last, out);
    // Returns S_OK whatever the calls returned, because each call's own code is already in out.
    return S_OK;
}

HRESULT ZentrobaltCoreStub::CallMethod(int32_t dispid, const std::vector<Variant>& in, Variant& var)
{
    switch (dispid) {
    // Arguments are read by position without checks, since the callers first check them against
    // kSignatures.
    case DISPID_SetInputVariable: return m_core->SetInputVariable(in[0].GetBstr(), var);
    case DISPID_GetResultVariable: return m_core->GetResultVariable(in[0].GetI4(), in[1].GetBstr(), var);
    case DISPID_UpdateDatabase: return m_core->UpdateDatabase(var);
    case DISPID_CalculateRaw: return m_core->CalculateRaw(var);
    case DISPID_ConvertToCustom: return m_core->ConvertToCustom(var);
    case DISPID_RoundResults: return m_core->RoundResults(var);
    case DISPID_GetActiveCalculationsCount: return m_core->GetActiveCalculationsCount(var);
    case DISPID_ClearResults: return m_core->ClearResults(var);
    case DISPID_GetDatabaseStatus: return m_core->GetDatabaseStatus(var);
    case DISPID_TransformResults: return m_core->TransformResults(in[0].GetI4(), var);
    case DISPID_GetTypeInfoCount:
    // This pair is answered from the object's type information rather than through a method of
    // IZentrobalt_Core.
    case DISPID_GetTypeInfo: return DispatchCall(dispid, in, var);
    default: return E_UNEXPECTED;
    }
}

HRESULT ZentrobaltCoreStub::Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out)
{
    // The block and batch ids are handled before the signature lookup, since the table does not
    // list them.
    if (dispid == DISPID_GetResultBlock)
        return GetResultBlock(in, out);
    if (dispid == DISPID_CallBatch || dispid == DISPID_EchoingCallBatch)
        return CallBatch(in, dispid == DISPID_EchoingCallBatch, out);
    const Signature* signature = FindSignature(dispid);
    if (!signature)
        return DISP_E_MEMBERNOTFOUND;
    if (const HRESULT hr = CheckArguments(*signature, in); FAILED(hr))
        return hr;

    // The last argument is copied as the in/out VARIANT. out is cleared only after the checks, so
    // a rejected call leaves it untouched.
    Variant var = in.back();
    const HRESULT hr = CallMethod(dispid, in, var);
    out.clear();
    out.push_back(std::move(var));
    // The method's HRESULT goes back together with its VARIANT, whether the call succeeded or not.
    return hr;
}

}  // namespace zb
