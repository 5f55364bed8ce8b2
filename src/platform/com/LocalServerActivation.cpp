#include "platform/com/LocalServerActivation.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/RpcClientConnection.h"
#include "platform/com/RpcProxy.h"
#include "platform/registry/Registry.h"

namespace zb {

namespace {

// Servers this process has started and still talks to: a class served by a
// running server is created there instead of in a new program.
class RunningServers {
public:
    std::shared_ptr<RpcClientConnection> Find(const CLSID& clsid)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_servers, [](const auto& server) { return server.expired(); });
        for (const auto& server : m_servers) {
            auto connection = server.lock();
            if (connection && connection->IsAlive() && connection->ServesClass(clsid))
                return connection;
        }
        return nullptr;
    }

    void Add(const std::shared_ptr<RpcClientConnection>& connection)
    {
        const std::lock_guard lock(m_mutex);
        m_servers.push_back(connection);
    }

private:
    std::mutex m_mutex;
    std::vector<std::weak_ptr<RpcClientConnection>> m_servers;
};

RunningServers& Servers()
{
    static RunningServers servers;
    return servers;
}

HRESULT LaunchServer(const CLSID& clsid, std::shared_ptr<RpcClientConnection>& connection)
{
    const std::string key = "CLSID\\" + GuidToString(clsid) + "\\LocalServer32";
    const auto commandLine = Registry::QueryString(RegistryHive::ClassesRoot, key, "");
    if (!commandLine)
        return REGDB_E_CLASSNOTREG;
    if (const HRESULT hr = RpcClientConnection::Launch(*commandLine, clsid, connection); FAILED(hr))
        return hr;
    Servers().Add(connection);
    return S_OK;
}

bool IsConnectionFailure(HRESULT hr)
{
    return hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED;
}

}  // namespace

HRESULT CreateLocalServerInstance(const CLSID& clsid, const IID& iid, void** object)
{
    uint32_t objectId = 0;
    auto connection = Servers().Find(clsid);
    HRESULT hr = E_FAIL;
    if (connection) {
        hr = connection->CreateInstance(clsid, iid, objectId);
        // A server that was ending as the request went out (its last object
        // just released) is replaced at once, not reported to the caller.
        if (IsConnectionFailure(hr))
            connection.reset();
    }
    if (!connection) {
        if (const HRESULT launched = LaunchServer(clsid, connection); FAILED(launched))
            return launched;
        hr = connection->CreateInstance(clsid, iid, objectId);
    }
    if (FAILED(hr))
        return hr;
    auto channel = std::make_unique<RpcChannel>(connection, objectId);
    const ProxyFactory factory = FindProxyFactory(iid);
    // Without a proxy the remote object cannot be used: dropping the channel releases it.
    if (!factory)
        return E_NOINTERFACE;
    *object = factory(std::move(channel));
    return *object ? S_OK : E_NOINTERFACE;
}

}  // namespace zb
