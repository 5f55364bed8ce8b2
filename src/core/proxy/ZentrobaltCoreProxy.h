#pragma once
// Client side of IZentrobalt_Core across processes: each method is one call
// with its dispatch id. Arguments travel in the order of the method's
// parameters (names as strings, indexes as 32-bit integers, the VARIANT last);
// the server answers the VARIANT as it is after the call.
//
// ClearResults and the inputs that the core is sure to accept are held back
// (HeldInputs) and travel, in their order, with the next call that needs the
// core's answer (CallBatch.h); any other call sends them first, so everything
// reads as if each call had gone at once. A batch is bounded: held calls that
// would outgrow it go first, in a batch of their own, and the call that sends
// them answers their failure to reach the server. A server that does not
// know batches takes the held calls one by one, and is sent no batch again.
// A sizing run's reply brings the first block of its results, and reads of
// the variables the main program takes from every result are answered from
// it (ResultBlockCache); while the block is read, the next one is asked for,
// so the server makes it meanwhile. Any call that may change inputs or
// results, and any failed call, drops the copy (and a block asked for is not
// used); a block asked for is collected only by this object, and its reply is
// dropped when any other call reaches the server first.
//
// The proxy answers IDispatch as the object does; a type information comes
// back as the identifier of the interface it describes, and the proxy hands
// out its own copy of that description (CoreTypeInfo.h).
#include "core/contract/IZentrobalt_Core.h"
#include "core/proxy/HeldInputs.h"
#include "core/proxy/ResultBlockCache.h"
#include "platform/com/Dispatch.h"
#include "platform/com/RpcProxy.h"

#include <memory>

namespace zb {

class ZentrobaltCoreProxy final : public InterfaceProxy<IZentrobalt_Core>, public IDispatch {
public:
    explicit ZentrobaltCoreProxy(std::unique_ptr<RpcChannel> channel);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return InterfaceProxy::AddRef(); }
    uint32_t Release() override { return InterfaceProxy::Release(); }

    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** info) override;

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
    // Call for a method that may change inputs or results.
    HRESULT ChangingCall(int32_t dispid, std::vector<Variant> in, Variant& var);
    // Sends the held calls and then this one, in one batch when they fit;
    // `block` takes what a batch reply holds after the calls' answers.
    HRESULT SendWithHeld(BatchedCall call, Variant& var, std::vector<Variant>& block);
    // Sends the held calls when a call of `bytes` does not fit beside them in
    // a batch. Their failure to reach the server is the failure of the call
    // that sent them, as it would have been had that call gone alone.
    HRESULT MakeRoomFor(size_t bytes);
    // True, once MakeRoomFor has made room, when a call of `bytes` may be
    // held: the server takes batches, the call fits a batch, and the server
    // was there when the batch began.
    bool CanHold(size_t bytes);
    // Sends the calls in one message and answers the last one's HRESULT and
    // VARIANT; `block` takes what the reply holds after the calls' answers.
    // A server without batches takes them one by one.
    HRESULT SendBatch(std::vector<BatchedCall> calls, Variant& var, std::vector<Variant>& block);
    // The answer of a batch call, its reply checked.
    HRESULT TakeBatchReply(const std::vector<BatchedCall>& calls, HRESULT hr, std::vector<Variant>& out, Variant& var,
                           std::vector<Variant>& block);
    // Sends the calls one after the other, in order; answers the last one's
    // HRESULT and VARIANT, or the failure of the connection.
    HRESULT SendOneByOne(const std::vector<BatchedCall>& calls, Variant& var);
    // What the core answered to a held call.
    void NoteHeldAnswer(const BatchedCall& call, HRESULT answer);
    // Sends the held calls, if any; their answers were given when they were held.
    HRESULT SendHeld();
    // Fetches the block of results from `first` on; a transport failure is answered.
    HRESULT FetchBlock(int32_t first);
    // The reply of the block from `first` on, when it was asked for ahead;
    // E_UNEXPECTED when it was not, or its reply went to another call.
    HRESULT CollectPostedBlock(int32_t first, std::vector<Variant>& out);
    // Asks for the block after the one held, when the run has more results.
    void PostNextBlock();

    // The block asked for ahead, of this object's last run.
    struct PostedBlock {
        int32_t first = -1;  // its first result, or -1 for none
        uint64_t ticket = 0;
        HRESULT failure = S_OK;  // the failure of asking for it
    };

    HeldInputs m_held;
    ResultBlockCache m_block;
    PostedBlock m_posted;
    bool m_batches = true;  // false once the server answered that it does not know batches
};

}  // namespace zb
