/*
 * Binds one remote object id to a shared client connection: every method forwards to the
 * connection with m_objectId, and the shared_ptr keeps the connection alive as long as any channel
 * holds it.
 */
#include "platform/com/RpcChannel.h"

#include "platform/com/RpcClientConnection.h"

namespace zb {

RpcChannel::RpcChannel(std::shared_ptr<RpcClientConnection> connection, uint32_t objectId)
    : m_connection(std::move(connection)), m_objectId(objectId)
{ }

RpcChannel::~RpcChannel()
{
    // The release is sent when the channel goes, over the connection it still holds.
    m_connection->ReleaseObject(m_objectId);
}

HRESULT RpcChannel::Invoke(int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out)
{
    // Cleared first, so nothing left in the caller's vector from earlier use can pass for this
    // call's results.
    out.clear();
    return m_connection->Call(m_objectId, dispid, in, out);
}

HRESULT RpcChannel::Post(int32_t dispid, const std::vector<Variant>& in, uint64_t& ticket)
{
    return m_connection->Post(m_objectId, dispid, in, ticket);
}

HRESULT RpcChannel::Collect(uint64_t ticket, std::vector<Variant>& out)
{
    out.clear();
    return m_connection->Collect(ticket, out);
}

void RpcChannel::SetCallTimeout(std::chrono::milliseconds timeout)
{
    m_connection->SetCallTimeout(timeout);
}

void RpcChannel::SetCallTimeout(std::chrono::milliseconds timeout, std::chrono::milliseconds bound)
{
    m_connection->SetCallTimeout(timeout, bound);
}

std::string RpcChannel::CallLimitReached() const
{
    return m_connection->CallLimitReached();
}

bool RpcChannel::IsAlive() const
{
    return m_connection->IsAlive();
}

uint64_t RpcChannel::RequestsSent() const
{
    return m_connection->RequestsSent();
}

pid_t RpcChannel::ServerProcessId() const
{
    return m_connection->ServerProcessId();
}

}  // namespace zb
