#include "platform/com/LocalServerActivation.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

    void AddStarting(const CLSID& clsid, std::shared_ptr<RpcClientConnection> connection)
    {
        const std::lock_guard lock(m_mutex);
        m_starting.push_back({clsid, std::move(connection)});
    }

    // A server started for the class and not used yet, or null.
    std::shared_ptr<RpcClientConnection> TakeStarting(const CLSID& clsid)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_starting.begin(), m_starting.end(),
                                        [&clsid](const Starting& entry) { return entry.clsid == clsid; });
        if (found == m_starting.end())
            return nullptr;
        auto connection = std::move(found->connection);
        m_starting.erase(found);
        return connection;
    }

private:
    struct Starting {
        CLSID clsid;
        std::shared_ptr<RpcClientConnection> connection;
    };

    std::mutex m_mutex;
    std::vector<std::weak_ptr<RpcClientConnection>> m_servers;
    std::vector<Starting> m_starting;
};

RunningServers& Servers()
{
    static RunningServers servers;
    return servers;
}

std::optional<std::string> ServerCommandLine(const CLSID& clsid)
{
    const std::string key = "CLSID\\" + GuidToString(clsid) + "\\LocalServer32";
    return Registry::QueryString(RegistryHive::ClassesRoot, key, "");
}

HRESULT LaunchServer(const CLSID& clsid, std::shared_ptr<RpcClientConnection>& connection)
{
    if (auto started = Servers().TakeStarting(clsid)) {
        if (FAILED(started->WaitForClass(clsid)))
            return CO_E_SERVER_EXEC_FAILURE;
        connection = std::move(started);
    } else {
        const auto commandLine = ServerCommandLine(clsid);
        if (!commandLine)
            return REGDB_E_CLASSNOTREG;
        if (const HRESULT hr = RpcClientConnection::Launch(*commandLine, clsid, connection); FAILED(hr))
            return hr;
    }
    Servers().Add(connection);
    return S_OK;
}

bool IsConnectionFailure(HRESULT hr)
{
    return hr == RPC_E_SERVER_DIED || hr == RPC_E_DISCONNECTED;
}

}  // namespace

void PrestartLocalServer(const CLSID& clsid)
{
    const auto commandLine = ServerCommandLine(clsid);
    std::shared_ptr<RpcClientConnection> connection;
    if (commandLine && SUCCEEDED(RpcClientConnection::Start(*commandLine, connection)))
        Servers().AddStarting(clsid, std::move(connection));
}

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
