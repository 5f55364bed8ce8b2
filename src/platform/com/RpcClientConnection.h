#pragma once
// The client's connection to one local server program it started: the
// process, the socket, the classes the server has registered, and the
// exchange of one request for one reply at a time.
#include <sys/types.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/LocalServerProcess.h"
#include "platform/com/RpcConnection.h"
#include "platform/com/WorkingDeadline.h"

namespace zb {

class RpcClientConnection {
public:
    // How long a live server may take to register its class: the platform's
    // own limit for starting a local server, so that a loaded machine or a
    // sanitizer build is not taken for a missing server. One that ends first
    // fails the start at once.
    static constexpr std::chrono::milliseconds kStartTimeout{120'000};
    // The longest an interactive user waits on a call while the server does
    // no work, unless the setting CallTimeoutSeconds
    // (HKEY_CURRENT_USER\Software\Zentrobalt\LocalServer, 1 to 3600) says
    // otherwise. A server that works is waited for.
    static constexpr std::chrono::milliseconds kDefaultCallTimeout{30'000};
    // The longest a call is waited for however the server works, so that one
    // that loops is ended; a longer call time limit stands in for it.
    static constexpr std::chrono::milliseconds kCallBound{600'000};
    // How long a release may wait for its answer before the server is let
    // go: its socket is closed and the shutdown ends it.
    static constexpr std::chrono::milliseconds kReleaseTimeout{2'000};
    // How long a released server may go without working before it is killed.
    static constexpr std::chrono::milliseconds kShutdownGrace{5'000};

    // The call time limit from the setting, or the default.
    static std::chrono::milliseconds ConfiguredCallTimeout();

    // Starts the server and waits until it has registered the class.
    // CO_E_SERVER_EXEC_FAILURE when it does not start, ends first or takes
    // longer than the start time limit.
    static HRESULT Launch(std::string_view commandLine, const CLSID& clsid,
                          std::shared_ptr<RpcClientConnection>& connection);
    // Starts the server without waiting; WaitForClass waits for its class later.
    // CO_E_SERVER_EXEC_FAILURE when it does not start.
    static HRESULT Start(std::string_view commandLine, std::shared_ptr<RpcClientConnection>& connection);

    // A connection over a socket whose server this client did not start: a
    // peer that plays the server, as tests and fuzzing do.
    static std::shared_ptr<RpcClientConnection> Attach(UniqueFd socket);

    RpcClientConnection() = default;
    RpcClientConnection(const RpcClientConnection&) = delete;
    RpcClientConnection& operator=(const RpcClientConnection&) = delete;
    ~RpcClientConnection();

    HRESULT CreateInstance(const CLSID& clsid, const IID& iid, uint32_t& objectId);
    HRESULT Call(uint32_t objectId, int32_t dispid, const std::vector<Variant>& in, std::vector<Variant>& out);
    // A call whose reply Collect takes later, so that the server works while
    // this side does; `ticket` names it. Any other call first drops the
    // replies not collected, whichever object posted them.
    HRESULT Post(uint32_t objectId, int32_t dispid, const std::vector<Variant>& in, uint64_t& ticket);
    // The reply of the posted call named by `ticket`, dropping the replies of
    // calls posted before it; E_UNEXPECTED, with nothing received, when its
    // reply was dropped or it was never posted.
    HRESULT Collect(uint64_t ticket, std::vector<Variant>& out);
    void ReleaseObject(uint32_t objectId);
    // S_OK once the server has registered the class; CO_E_SERVER_EXEC_FAILURE
    // when it ends first or takes longer than `limit` (counted from its
    // start), and StartFailure() tells which.
    HRESULT WaitForClass(const CLSID& clsid, std::chrono::milliseconds limit = kStartTimeout);
    // Why the wait for the class failed, in words for a log ("the server did
    // not register its class within the start limit of 120 s; it was still
    // running"); empty when it did not.
    std::string StartFailure() const;

    // False once a call failed, the server hung up or its process ended.
    bool IsAlive() const;
    // Calls and posts sent so far, each a round trip to the server.
    uint64_t RequestsSent() const;
    bool ServesClass(const CLSID& clsid) const;
    // The time a call may go without the server working, and its bound.
    void SetCallTimeout(std::chrono::milliseconds timeout, std::chrono::milliseconds bound = kCallBound);
    // Which time limit ended the connection, in words for a log ("the server
    // did no work for 30 s"); empty when none did.
    std::string CallLimitReached() const;
    pid_t ServerProcessId() const;

private:
    // The limits of a call starting now.
    WorkingDeadline CallDeadline() const;
    HRESULT Exchange(const RpcMessage& request, RpcMessage& reply, WorkingDeadline deadline);
    HRESULT SendRequest(const RpcMessage& request, WorkingDeadline& deadline);
    // The next reply; when `objectId` is given, a reply for another object is malformed.
    HRESULT ReceiveReply(RpcMessage& reply, WorkingDeadline& deadline, std::optional<uint32_t> objectId);
    // The reply of the oldest posted call.
    HRESULT ReceivePosted(RpcMessage& reply);
    // Receives and drops the replies of the oldest posted calls, `count` of them.
    HRESULT DropPosted(size_t count);
    HRESULT Fail(RpcConnection::Status status);
    // Fail, noting the limit that a time-out reached.
    HRESULT Fail(RpcConnection::Status status, const WorkingDeadline& deadline);
    void NoteClass(const RpcMessage& message);

    mutable std::mutex m_mutex;
    LocalServerProcess m_process;
    RpcConnection m_connection;
    std::vector<CLSID> m_classes;
    std::chrono::milliseconds m_callTimeout = kDefaultCallTimeout;
    std::chrono::milliseconds m_callBound = kCallBound;
    std::string m_limitReached;
    std::string m_startFailure;
    std::chrono::steady_clock::time_point m_started;
    bool m_failed = false;
    bool m_releasing = false;  // a release is waiting for its answer
    struct Posted {
        uint64_t ticket;
        uint32_t objectId;
    };
    std::deque<Posted> m_posted;  // calls sent whose replies are not taken yet, oldest first
    uint64_t m_lastTicket = 0;
    uint64_t m_requestsSent = 0;
};

}  // namespace zb
