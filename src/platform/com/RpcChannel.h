#pragma once
// Client side of the local-server transport for one remote object: each call
// sends the method's DISPID with the in Variants and answers the server's
// HRESULT with the out Variants. Calls are served one at a time. Once the
// server has gone (end of file, a malformed reply, or a call that reached a
// time limit, after which the server is killed) every call answers a failure
// at once: RPC_E_SERVER_DIED, RPC_E_INVALID_DATAPACKET or RPC_E_TIMEOUT for
// the call that found out, RPC_E_DISCONNECTED afterwards. A call reaches its
// time limit once the server does no work for that long, or at a bound of
// minutes however it works. Dropping the channel releases the remote object.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

namespace zb {

class RpcClientConnection;

class RpcChannel {
public:
    RpcChannel(std::shared_ptr<RpcClientConnection> connection, uint32_t objectId);
    RpcChannel(const RpcChannel&) = delete;
    RpcChannel& operator=(const RpcChannel&) = delete;
    ~RpcChannel();

    HRESULT Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out);
    // A call whose reply Collect takes later, named by `ticket`; any other
    // call on the server, by any object, first drops the replies not taken.
    HRESULT Post(int32_t dispid, const std::vector<Variant>& in, uint64_t& ticket);
    // The reply of the posted call; E_UNEXPECTED when it was dropped.
    HRESULT Collect(uint64_t ticket, std::vector<Variant>& out);

    // The time limits of each call on this server connection: how long the
    // server may do no work, and the bound however it works (by default the
    // connection's).
    void SetCallTimeout(std::chrono::milliseconds timeout);
    void SetCallTimeout(std::chrono::milliseconds timeout, std::chrono::milliseconds bound);
    // Which time limit ended the connection, in words; empty when none did.
    std::string CallLimitReached() const;
    // False once a call failed or the server has gone; asks nothing of the server.
    bool IsAlive() const;
    // Calls and posts sent to the server so far (by every channel of it).
    uint64_t RequestsSent() const;
    // The server program's process id.
    pid_t ServerProcessId() const;

private:
    std::shared_ptr<RpcClientConnection> m_connection;
    uint32_t m_objectId;
};

}  // namespace zb
