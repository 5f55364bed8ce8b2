#include "platform/com/LocalServerActivation.h"

#include <signal.h>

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

    // A server from its start on, so that KillAll reaches it while it starts.
    void AddStarted(const std::shared_ptr<RpcClientConnection>& connection)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_started, [](const auto& server) { return server.expired(); });
        m_started.push_back(connection);
    }

    // Takes no lock of a connection: a call may hold it while it waits.
    void KillAll()
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& server : m_started) {
            const auto connection = server.lock();
            const pid_t pid = connection ? connection->ServerProcessId() : -1;
            if (pid > 0)
                ::kill(pid, SIGKILL);
        }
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
    std::vector<std::weak_ptr<RpcClientConnection>> m_started;
    std::vector<Starting> m_starting;
};

RunningServers& Servers()
{
    static RunningServers servers;
    return servers;
}

// Why this thread's last creation failed, as COM keeps a thread's error
// information: the caller's log names it beside the HRESULT.
std::string& FailureReason()
{
    thread_local std::string reason;
    return reason;
}

std::optional<std::string> ServerCommandLine(const CLSID& clsid)
{
    const std::string key = "CLSID\\" + GuidToString(clsid) + "\\LocalServer32";
    return Registry::QueryString(RegistryHive::ClassesRoot, key, "");
}

HRESULT StartServer(const CLSID& clsid, std::shared_ptr<RpcClientConnection>& connection)
{
    const auto commandLine = ServerCommandLine(clsid);
    if (!commandLine)
        return REGDB_E_CLASSNOTREG;
    if (const HRESULT hr = RpcClientConnection::Start(*commandLine, connection); FAILED(hr))
        return hr;
    Servers().AddStarted(connection);
    return S_OK;
}

HRESULT LaunchServer(const CLSID& clsid, std::shared_ptr<RpcClientConnection>& connection)
{
    std::shared_ptr<RpcClientConnection> started = Servers().TakeStarting(clsid);
    if (!started) {
        if (const HRESULT hr = StartServer(clsid, started); FAILED(hr))
            return hr;
    }
    if (FAILED(started->WaitForClass(clsid))) {
        FailureReason() = started->StartFailure();
        return CO_E_SERVER_EXEC_FAILURE;  // dropping `started` ends the program
    }
    connection = std::move(started);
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
    std::shared_ptr<RpcClientConnection> connection;
    if (SUCCEEDED(StartServer(clsid, connection)))
        Servers().AddStarting(clsid, std::move(connection));
}

void KillLocalServers()
{
    Servers().KillAll();
}

std::string LocalServerFailureReason()
{
    return FailureReason();
}

HRESULT CreateLocalServerInstance(const CLSID& clsid, const IID& iid, void** object)
{
    FailureReason().clear();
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
    if (FAILED(hr)) {
        FailureReason() = connection->CallLimitReached();
        return hr;
    }
    auto channel = std::make_unique<RpcChannel>(connection, objectId);
    const ProxyFactory factory = FindProxyFactory(iid);
    // Without a proxy the remote object cannot be used: dropping the channel releases it.
    if (!factory)
        return E_NOINTERFACE;
    *object = factory(std::move(channel));
    return *object ? S_OK : E_NOINTERFACE;
}

}  // namespace zb
