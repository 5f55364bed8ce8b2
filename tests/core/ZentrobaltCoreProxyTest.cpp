// The core's proxy against a scripted server that answers each request as
// the test says, for the replies a real stub never writes.
#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/contract/CallBatch.h"
#include "core/contract/IZentrobalt_Core.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RpcClientConnection.h"
#include "platform/com/RpcConnection.h"
#include "platform/com/RpcProxy.h"
#include "platform/files/UniqueFd.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Answer = std::function<zb::RpcMessage(const zb::RpcMessage&)>;

zb::RpcMessage ReplyOf(const zb::RpcMessage& call, HRESULT result, std::vector<Variant> values)
{
    zb::RpcMessage reply;
    reply.kind = zb::RpcMessageKind::Reply;
    reply.objectId = call.objectId;
    reply.result = result;
    reply.values = std::move(values);
    return reply;
}

// Answers calls until the proxy lets go, recording their dispatch ids; a
// release is answered as the server does.
class ScriptedServer {
public:
    explicit ScriptedServer(Answer answer)
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("socketpair");
        m_client = zb::UniqueFd(ends[0]);
        m_thread = std::thread([this, answer, server = zb::RpcConnection(zb::UniqueFd(ends[1]))]() mutable {
            zb::RpcMessage call;
            while (server.Receive(call, zb::test::kStateDeadline) == zb::RpcConnection::Status::Ok) {
                const bool isCall = call.kind == zb::RpcMessageKind::Call;
                if (isCall)
                    m_dispids.push_back(call.dispid);
                if (server.Send(isCall ? answer(call) : ReplyOf(call, S_OK, {})) != zb::RpcConnection::Status::Ok)
                    break;
            }
        });
    }
    ~ScriptedServer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    zb::ComPtr<IZentrobalt_Core> Proxy()
    {
        zb::RegisterCoreProxy();
        auto channel = std::make_unique<zb::RpcChannel>(zb::RpcClientConnection::Attach(std::move(m_client)), 1);
        zb::ComPtr<IZentrobalt_Core> core;
        core.Attach(static_cast<IZentrobalt_Core*>(zb::FindProxyFactory(IID_IZentrobalt_Core)(std::move(channel))));
        return core;
    }

    // The calls served, once the proxy has let go.
    const std::vector<int32_t>& Dispids()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_dispids;
    }

private:
    zb::UniqueFd m_client;
    std::vector<int32_t> m_dispids;
    std::thread m_thread;
};

// A batch reply that is not what the stub writes leaves the proxy knowing
// nothing of the core's state: a language it had seen accepted goes to the
// core at once again instead of being answered for it.
TEST(ZentrobaltCoreProxyTest, AMalformedBatchReplyForgetsWhatTheCoreAccepted)
{
    for (const auto& malformed : {std::vector<Variant>{}, std::vector<Variant>{Variant::Bstr("S_OK"), Variant()}}) {
        ScriptedServer server([&](const zb::RpcMessage& call) {
            if (call.dispid == zb::DISPID_CallBatch)
                return ReplyOf(call, S_OK, malformed);
            return ReplyOf(call, S_OK, {call.values.back()});
        });
        {
            zb::ComPtr<IZentrobalt_Core> core = server.Proxy();
            Variant language = Variant::Bstr("de");
            ASSERT_EQ(core->SetInputVariable("Language", language), S_OK);  // goes: not seen accepted yet
            Variant unused;
            ASSERT_EQ(core->ClearResults(unused), S_OK);  // held
            EXPECT_EQ(core->CalculateRaw(unused), RPC_E_INVALID_DATAPACKET);
            language = Variant::Bstr("de");
            EXPECT_EQ(core->SetInputVariable("Language", language), S_OK);
        }
        const std::vector<int32_t> expected = {DISPID_SetInputVariable, zb::DISPID_CallBatch, DISPID_SetInputVariable};
        EXPECT_EQ(server.Dispids(), expected);
    }
}

// A server older than the batch call refuses it: the held calls go one by
// one, in order, and from then on every call goes at once.
TEST(ZentrobaltCoreProxyTest, AServerWithoutBatchesTakesTheHeldCallsOneByOne)
{
    ScriptedServer server([](const zb::RpcMessage& call) {
        if (call.dispid == zb::DISPID_CallBatch)
            return ReplyOf(call, DISP_E_MEMBERNOTFOUND, {});
        return ReplyOf(call, call.dispid == DISPID_CalculateRaw ? 3 : S_OK, {call.values.back()});
    });
    {
        zb::ComPtr<IZentrobalt_Core> core = server.Proxy();
        for (int run = 0; run < 2; ++run) {
            Variant value;
            ASSERT_EQ(core->ClearResults(value), S_OK);
            value = Variant::R8(1000.0);
            ASSERT_EQ(core->SetInputVariable("Qmax", value), S_OK);
            EXPECT_EQ(value, Variant::R8(1000.0));
            EXPECT_EQ(core->CalculateRaw(value), 3) << "run " << run;
        }
    }
    const std::vector<int32_t> expected = {zb::DISPID_CallBatch, DISPID_ClearResults, DISPID_SetInputVariable,
                                           DISPID_CalculateRaw,  DISPID_ClearResults, DISPID_SetInputVariable,
                                           DISPID_CalculateRaw};
    EXPECT_EQ(server.Dispids(), expected);
}

}  // namespace
