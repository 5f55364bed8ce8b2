/*
 * Carries each IZentrobalt_Core call over an RPC channel and saves round trips two ways: held
 * input calls (HeldInputs) ride in one batch message with the next call that needs an answer, and
 * result variables are read ahead in blocks (ResultBlockCache), the next block posted while the
 * current one is read. SendWithHeld is the path of every answered call, and SendBatch falls back
 * to one message per call once the server lacks the batch member. Calls that change the results
 * forget the block, and a failed call drops it. The IDispatch type information is asked of the
 * stub, then described locally.
 */
#include "core/proxy/ZentrobaltCoreProxy.h"

#include "core/contract/CoreTypeInfo.h"
#include "core/contract/ResultBlock.h"

#include "platform/com/RpcMessage.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zb {
namespace {

// The connection to the server is gone: the same call made alone would fail too.
bool IsTransportFailure(HRESULT hr)
{
    return hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED || hr == RPC_E_TIMEOUT || hr == RPC_E_INVALID_DATAPACKET;
}

// The arguments of a block: its first result and the results left from there.
std::vector<Variant> BlockRequest(int32_t first, int32_t count)
{
    return {Variant::I4(first), Variant::I4(count)};
}

}  // namespace

ZentrobaltCoreProxy::ZentrobaltCoreProxy(std::unique_ptr<RpcChannel> channel)
    : InterfaceProxy(std::move(channel), IID_IZentrobalt_Core)
{ }

HRESULT ZentrobaltCoreProxy::Call(int32_t dispid, std::vector<Variant> in, Variant& var)
{
    // The VARIANT goes last, as both the single call and the batch form expect.
    in.push_back(var);
    std::vector<Variant> unused;
    const HRESULT hr = SendWithHeld({dispid, std::move(in)}, var, unused);
    // A failure may have changed the core's values, so the read-ahead copy goes.
    if (FAILED(hr))
        m_block.DropBlock();
    return hr;
}

HRESULT ZentrobaltCoreProxy::SendWithHeld(BatchedCall call, Variant& var, std::vector<Variant>& block)
{
    m_posted = {};  // the channel drops its reply
    // Held calls that would overflow a batch beside this one are sent first.
    if (const HRESULT hr = MakeRoomFor(BatchedCallSize(call)); FAILED(hr))
        return hr;
    // Only a run's batch brings more than the call's own answer.
    if (m_held.Empty() && call.dispid != DISPID_CalculateRaw) {
        std::vector<Variant> out;
        const HRESULT hr = Invoke(call.dispid, call.arguments, out);
        // An answer without exactly one value leaves var as it was.
        if (out.size() == 1)
            var = std::move(out[0]);
        return hr;
    }
    std::vector<BatchedCall> calls = m_held.Take();
    // The answered call goes last, so its HRESULT and VARIANT are the last answers in the reply.
    calls.push_back(std::move(call));
    return SendBatch(std::move(calls), var, block);
}

HRESULT ZentrobaltCoreProxy::MakeRoomFor(size_t bytes)
{
    return m_held.HasRoomFor(bytes) ? S_OK : SendHeld();
}

bool ZentrobaltCoreProxy::CanHold(size_t bytes)
{
    // Once batches are off nothing is held; every call goes out at once.
    if (!m_batches)
        return false;
    // The server is asked once for each batch whether it is there: a call
    // held for a server that has gone would be answered S_OK.
    return m_held.HasRoomFor(bytes) && (!m_held.Empty() || Channel().IsAlive());
}

HRESULT ZentrobaltCoreProxy::SendBatch(std::vector<BatchedCall> calls, Variant& var, std::vector<Variant>& block)
{
    m_posted = {};
    if (m_batches) {
        std::vector<Variant> out;
        const HRESULT hr = Invoke(DISPID_CallBatch, EncodeCallBatch(calls), out);
        // Any answer but a missing member, failures included, is the batch's own.
        if (hr != DISP_E_MEMBERNOTFOUND)
            return TakeBatchReply(calls, hr, out, var, block);
        m_batches = false;  // an older server: it never will
    }
    return SendOneByOne(calls, var);
}

HRESULT ZentrobaltCoreProxy::TakeBatchReply(const std::vector<BatchedCall>& calls, HRESULT hr,
                                            std::vector<Variant>& out, Variant& var, std::vector<Variant>& block)
{
    // A failed batch leaves unknown which held calls the core made, so every remembered language
    // and list bound goes.
    if (FAILED(hr)) {
        m_held.ForgetAll();
        return hr;
    }
    // A reply that is not what the stub writes says nothing of the core's state:
    // each call's HRESULT, then the last one's VARIANT.
    const size_t answers = calls.size() + 1;
    const auto isAnswer = [](const Variant& value) { return value.Type() == VT_I4; };
    if (out.size() < answers ||
        !std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(calls.size()), isAnswer)) {
        m_held.ForgetAll();
        return RPC_E_INVALID_DATAPACKET;
    }
    // Only held calls are noted; the last call's answer is returned instead.
    for (size_t k = 0; k + 1 < calls.size(); ++k)
        NoteHeldAnswer(calls[k], out[k].GetI4());
    var = std::move(out[answers - 1]);
    block.assign(std::make_move_iterator(out.begin() + static_cast<std::ptrdiff_t>(answers)),
                 std::make_move_iterator(out.end()));
    // The last call's HRESULT sits just before its VARIANT.
    return out[answers - 2].GetI4();
}

HRESULT ZentrobaltCoreProxy::SendOneByOne(const std::vector<BatchedCall>& calls, Variant& var)
{
    HRESULT hr = S_OK;
    for (size_t k = 0; k < calls.size(); ++k) {
        std::vector<Variant> out;
        hr = Invoke(calls[k].dispid, calls[k].arguments, out);
        // A call's own failure does not stop the later calls; only a lost connection does, and it
        // forgets the remembered state.
        if (IsTransportFailure(hr)) {
            m_held.ForgetAll();
            return hr;
        }
        if (k + 1 < calls.size())
            NoteHeldAnswer(calls[k], hr);
        else if (out.size() == 1)
            var = std::move(out[0]);
    }
    return hr;
}

void ZentrobaltCoreProxy::NoteHeldAnswer(const BatchedCall& call, HRESULT answer)
{
    // A held set was answered S_OK when it was held; the core answers
    // otherwise only when its languages changed meanwhile.
    if (call.dispid == DISPID_SetInputVariable && FAILED(answer))
        m_held.NoteAnswer(call.arguments[0].GetBstr(), call.arguments[1], answer);
}

HRESULT ZentrobaltCoreProxy::SendHeld()
{
    if (m_held.Empty())
        return S_OK;
    Variant unused;
    std::vector<Variant> block;
    const HRESULT hr = SendBatch(m_held.Take(), unused, block);
    // A held call's own failure was noted already; only a lost connection reaches the caller, so
    // its own call is not failed by an earlier held one.
    return IsTransportFailure(hr) ? hr : S_OK;
}

HRESULT ZentrobaltCoreProxy::ChangingCall(int32_t dispid, std::vector<Variant> in, Variant& var)
{
    // The results may change, so nothing is read ahead until the next run.
    m_block.Forget();
    return Call(dispid, std::move(in), var);
}

HRESULT ZentrobaltCoreProxy::CollectPostedBlock(int32_t first, std::vector<Variant>& out)
{
    // The posted block is taken exactly once, so a mismatch also discards it.
    const PostedBlock posted = std::exchange(m_posted, {});
    if (posted.first != first)
        return E_UNEXPECTED;
    // A post that failed reports its failure here instead of collecting.
    return FAILED(posted.failure) ? posted.failure : Channel().Collect(posted.ticket, out);
}

HRESULT ZentrobaltCoreProxy::FetchBlock(int32_t first)
{
    std::vector<Variant> out;
    HRESULT hr = CollectPostedBlock(first, out);
    if (hr == E_UNEXPECTED)
        hr = Invoke(DISPID_GetResultBlock, BlockRequest(first, m_block.ResultsFrom(first)), out);
    // A server without the block member never serves blocks; other failures or a malformed reply
    // end read-ahead only for this run.
    if (hr == DISP_E_MEMBERNOTFOUND)
        m_block.Disable();
    else if (FAILED(hr) || !m_block.Store(first, std::move(out)))
        m_block.Forget();  // this run's reads go one by one
    else
        PostNextBlock();
    return hr;
}

void ZentrobaltCoreProxy::PostNextBlock()
{
    const int32_t next = m_block.NextAfterBlock();
    // Nothing is posted past the run's last result; e.g. with 10 results and a block of 0 to 3,
    // next is 4 and asks for 6.
    if (m_block.ResultsFrom(next) <= 0)
        return;
    m_posted.first = next;
    m_posted.failure =
        Channel().Post(DISPID_GetResultBlock, BlockRequest(next, m_block.ResultsFrom(next)), m_posted.ticket);
}

HRESULT ZentrobaltCoreProxy::SetInputVariable(const std::string& szVar, Variant& var)
{
    m_block.DropBlock();  // the results are read with the inputs in force
    // The size is the call's frame and name plus the value's own size.
    const size_t bytes = BatchedCallSize({DISPID_SetInputVariable, {Variant::Bstr(szVar)}}) + RpcValueSize(var);
    if (const HRESULT hr = MakeRoomFor(bytes); FAILED(hr))
        return hr;
    // A set HoldSet refuses falls through and is sent now, with the held calls before it.
    if (CanHold(bytes) && m_held.HoldSet(szVar, var))
        return S_OK;
    // The value is copied first because Call overwrites var with the core's answer.
    const Variant value = var;
    const HRESULT hr = Call(DISPID_SetInputVariable, {Variant::Bstr(szVar)}, var);
    // Recording the core's answer keeps languages and list bounds in step for later holds.
    m_held.NoteAnswer(szVar, value, hr);
    return hr;
}

HRESULT ZentrobaltCoreProxy::GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var)
{
    // Held inputs must reach the core before a result is read; only a lost connection fails the
    // read here.
    if (const HRESULT hr = SendHeld(); FAILED(hr))
        return hr;
    if (m_block.Take(iIdx, szVar, var))
        return S_OK;
    if (m_block.WantsBlockAt(iIdx, szVar)) {
        // Any other fetch failure still lets the read go to the core alone.
        if (const HRESULT hr = FetchBlock(iIdx); IsTransportFailure(hr))
            return hr;
        if (m_block.Take(iIdx, szVar, var))
            return S_OK;
    }
    return Call(DISPID_GetResultVariable, {Variant::I4(iIdx), Variant::Bstr(szVar)}, var);
}

HRESULT ZentrobaltCoreProxy::UpdateDatabase(Variant& var)
{
    const HRESULT hr = ChangingCall(DISPID_UpdateDatabase, {}, var);
    m_held.ForgetLanguages();  // the core has loaded its languages again
    return hr;
}

HRESULT ZentrobaltCoreProxy::CalculateRaw(Variant& var)
{
    // Earlier results go before the run, so no read can take a value from the previous run.
    m_block.Forget();
    std::vector<Variant> block;
    // A run is batched even with nothing held, so its reply can carry the first block.
    const HRESULT hr = SendWithHeld({DISPID_CalculateRaw, {var}}, var, block);
    if (SUCCEEDED(hr)) {
        // The run's success value is taken as its result count.
        m_block.StartRun(hr);
        // An empty or malformed first block is not an error: reads then fetch blocks as they go.
        if (!block.empty() && m_block.Store(0, std::move(block)))
            PostNextBlock();
    }
    return hr;
}

HRESULT ZentrobaltCoreProxy::ConvertToCustom(Variant& var)
{
    return ChangingCall(DISPID_ConvertToCustom, {}, var);
}

HRESULT ZentrobaltCoreProxy::RoundResults(Variant& var)
{
    return ChangingCall(DISPID_RoundResults, {}, var);
}

HRESULT ZentrobaltCoreProxy::GetActiveCalculationsCount(Variant& var)
{
    return Call(DISPID_GetActiveCalculationsCount, {}, var);
}

HRESULT ZentrobaltCoreProxy::ClearResults(Variant& var)
{
    m_block.Forget();
    const size_t bytes = BatchedCallSize({DISPID_ClearResults, {var}});
    if (const HRESULT hr = MakeRoomFor(bytes); FAILED(hr))
        return hr;
    // When the clear cannot be held it is sent at once, and the list bounds stay as they were.
    if (!CanHold(bytes))
        return Call(DISPID_ClearResults, {}, var);
    m_held.HoldClear(var);
    return S_OK;
}

HRESULT ZentrobaltCoreProxy::GetDatabaseStatus(Variant& var)
{
    return Call(DISPID_GetDatabaseStatus, {}, var);
}

HRESULT ZentrobaltCoreProxy::QueryInterface(const IID& iid, void** object)
{
    // Only IDispatch is answered here; other interfaces and a null out pointer go to the base.
    if (!object || iid != IID_IDispatch)
        return InterfaceProxy::QueryInterface(iid, object);
    *object = static_cast<IDispatch*>(this);
    // The returned pointer holds its own reference, released by the caller.
    AddRef();
    return S_OK;
}

HRESULT ZentrobaltCoreProxy::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    Variant var;
    // The stub answers the count as a VT_I4; any other form, or a failure, counts as none.
    const HRESULT hr = Call(DISPID_GetTypeInfoCount, {}, var);
    *count = SUCCEEDED(hr) && var.Type() == VT_I4 ? static_cast<uint32_t>(var.GetI4()) : 0;
    return hr;
}

HRESULT ZentrobaltCoreProxy::GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    Variant var;
    // Index and locale travel as VT_I4, so values above INT32_MAX arrive as negative numbers.
    const HRESULT hr = Call(DISPID_GetTypeInfo,
                            {Variant::I4(static_cast<int32_t>(index)), Variant::I4(static_cast<int32_t>(locale))}, var);
    if (FAILED(hr))
        return hr;
    // The only type information the core has is its interface's.
    if (var.Type() != VT_BSTR || var.GetBstr() != GuidToString(IID_IZentrobalt_Core))
        return RPC_E_INVALID_DATAPACKET;
    *info = CoreTypeInfo().Detach();
    return hr;
}

HRESULT ZentrobaltCoreProxy::TransformResults(int32_t idx, Variant& var)
{
    // The index travels as the first argument, before the VARIANT.
    return ChangingCall(DISPID_TransformResults, {Variant::I4(idx)}, var);
}

}  // namespace zb
