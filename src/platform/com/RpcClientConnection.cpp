#include "platform/com/RpcClientConnection.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/registry/Registry.h"

namespace zb {

namespace {

using Status = RpcConnection::Status;

// True when the descriptor reports that its peer hung up or that it is
// readable (for a process descriptor: the process has ended).
bool Signals(int descriptor, short events)
{
    if (descriptor < 0)
        return false;
    pollfd fd = {descriptor, events, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & (events | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

RpcMessage CallMessage(uint32_t objectId, int32_t dispid, const std::vector<Variant>& in)
{
    RpcMessage request;
    request.kind = RpcMessageKind::Call;
    request.objectId = objectId;
    request.dispid = dispid;
    request.values = in;
    return request;
}

// What is left of the deadline's current stretch.
std::chrono::milliseconds TimeLeft(const WorkingDeadline& deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline.Current() - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// Moves a wait on the server on while the server works. An answer that has
// come on the socket is its work, however late the wait looks at it.
RpcConnection::Extension WhileWorking(WorkingDeadline& deadline, int socket)
{
    return [&deadline, socket]() -> std::optional<std::chrono::steady_clock::time_point> {
        if (Signals(socket, POLLIN))
            deadline.NoteWork();
        if (!deadline.MoveOn())
            return std::nullopt;
        return deadline.Current();
    };
}

std::string DurationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return std::to_string(duration.count() / 1000) + " s";
    return std::to_string(duration.count()) + " ms";
}

// Why a start failed: the start limit ran out (the process still there), the
// server ended first, or it sent something other than its class.
std::string StartFailureText(Status status, std::chrono::milliseconds limit)
{
    switch (status) {
    case Status::TimedOut:
        return "the server did not register its class within the start limit of " + DurationText(limit) +
            "; it was still running";
    case Status::Malformed: return "the server sent something other than its class";
    default: return "the server ended before it registered its class";
    }
}

std::string LimitText(const WorkingDeadline& deadline)
{
    switch (deadline.Reached()) {
    case WorkingDeadline::Limit::Idle: return "the server did no work for " + DurationText(deadline.Idle());
    case WorkingDeadline::Limit::Bound: return "the call ran past its bound of " + DurationText(deadline.Bound());
    case WorkingDeadline::Limit::None: break;
    }
    return {};
}

}  // namespace

std::chrono::milliseconds RpcClientConnection::ConfiguredCallTimeout()
{
    const auto text =
        Registry::QueryString(RegistryHive::CurrentUser, "Software\\Zentrobalt\\LocalServer", "CallTimeoutSeconds");
    int seconds = 0;
    if (text) {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seconds);
        if (error == std::errc() && end == text->data() + text->size() && seconds >= 1 && seconds <= 3600)
            return std::chrono::seconds(seconds);
    }
    return kDefaultCallTimeout;
}

HRESULT RpcClientConnection::Start(std::string_view commandLine, std::shared_ptr<RpcClientConnection>& connection)
{
    auto started = std::make_shared<RpcClientConnection>();
    started->m_started = std::chrono::steady_clock::now();
    if (!started->m_process.Start(commandLine))
        return CO_E_SERVER_EXEC_FAILURE;
    started->m_connection = RpcConnection(started->m_process.TakeSocket());
    started->m_callTimeout = ConfiguredCallTimeout();
    connection = std::move(started);
    return S_OK;
}

std::shared_ptr<RpcClientConnection> RpcClientConnection::Attach(UniqueFd socket)
{
    auto attached = std::make_shared<RpcClientConnection>();
    attached->m_started = std::chrono::steady_clock::now();
    attached->m_connection = RpcConnection(std::move(socket));
    return attached;
}

HRESULT RpcClientConnection::Launch(std::string_view commandLine, const CLSID& clsid,
                                    std::shared_ptr<RpcClientConnection>& connection)
{
    std::shared_ptr<RpcClientConnection> started;
    if (FAILED(Start(commandLine, started)) || FAILED(started->WaitForClass(clsid)))
        return CO_E_SERVER_EXEC_FAILURE;  // dropping `started` ends the program
    connection = std::move(started);
    return S_OK;
}

HRESULT RpcClientConnection::WaitForClass(const CLSID& clsid, std::chrono::milliseconds limit)
{
    const std::lock_guard lock(m_mutex);
    const auto deadline = m_started + limit;
    while (std::find(m_classes.begin(), m_classes.end(), clsid) == m_classes.end()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        RpcMessage message;
        // The process may end while a program it started still holds the
        // socket open: its end is watched as well as the socket.
        Status status =
            left.count() > 0 ? m_connection.Receive(message, left, m_process.ProcessDescriptor()) : Status::TimedOut;
        if (status == Status::Ok && message.kind == RpcMessageKind::ClassRegistered) {
            NoteClass(message);
            continue;
        }
        if (status == Status::Ok)
            status = Status::Malformed;
        else if (status == Status::Woken || Signals(m_process.ProcessDescriptor(), POLLIN))
            status = Status::Closed;  // the process has ended
        m_startFailure = StartFailureText(status, limit);
        Fail(status);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    return S_OK;
}

RpcClientConnection::~RpcClientConnection()
{
    m_connection.Close();
    m_process.Stop(kShutdownGrace);
}

void RpcClientConnection::NoteClass(const RpcMessage& message)
{
    if (message.kind == RpcMessageKind::ClassRegistered &&
        std::find(m_classes.begin(), m_classes.end(), message.classId) == m_classes.end())
        m_classes.push_back(message.classId);
}

HRESULT RpcClientConnection::Fail(Status status)
{
    const bool first = !m_failed;
    m_failed = true;
    if (status != Status::Closed) {
        // A server that sends garbage or stops answering cannot be trusted
        // with the next call: it goes. One slow to answer a release may
        // still be finishing work: it ends with its closed socket, and the
        // shutdown kills it only once it stops working.
        m_connection.Close();
        if (!(m_releasing && status == Status::TimedOut))
            m_process.Kill();
    }
    if (!first)
        return RPC_E_DISCONNECTED;
    switch (status) {
    case Status::Malformed: return RPC_E_INVALID_DATAPACKET;
    case Status::TimedOut: return RPC_E_TIMEOUT;
    default: return RPC_E_SERVER_DIED;
    }
}

HRESULT RpcClientConnection::Fail(Status status, const WorkingDeadline& deadline)
{
    if (status == Status::TimedOut && !m_failed)
        m_limitReached = LimitText(deadline);
    return Fail(status);
}

WorkingDeadline RpcClientConnection::CallDeadline() const
{
    return WorkingDeadline(m_process.ProcessId(), m_callTimeout, m_callBound);
}

HRESULT RpcClientConnection::SendRequest(const RpcMessage& request, WorkingDeadline& deadline)
{
    if (m_failed || !m_connection.IsOpen())
        return RPC_E_DISCONNECTED;
    if (const Status status =
            m_connection.Send(request, TimeLeft(deadline), WhileWorking(deadline, m_connection.Descriptor()));
        status != Status::Ok)
        return status == Status::Malformed ? E_INVALIDARG : Fail(status, deadline);  // too large to send: nothing sent
    ++m_requestsSent;
    return S_OK;
}

HRESULT RpcClientConnection::ReceiveReply(RpcMessage& reply, WorkingDeadline& deadline,
                                          std::optional<uint32_t> objectId)
{
    for (;;) {
        const Status status =
            m_connection.Receive(reply, TimeLeft(deadline), -1, WhileWorking(deadline, m_connection.Descriptor()));
        if (status != Status::Ok)
            return Fail(status, deadline);
        if (reply.kind == RpcMessageKind::Reply)
            return objectId && reply.objectId != *objectId ? Fail(Status::Malformed) : S_OK;
        if (reply.kind != RpcMessageKind::ClassRegistered)
            return Fail(Status::Malformed);
        NoteClass(reply);
    }
}

HRESULT RpcClientConnection::ReceivePosted(RpcMessage& reply)
{
    const Posted posted = m_posted.front();
    m_posted.pop_front();
    WorkingDeadline deadline = CallDeadline();
    const HRESULT hr = ReceiveReply(reply, deadline, posted.objectId);
    if (FAILED(hr))
        m_posted.clear();
    return hr;
}

HRESULT RpcClientConnection::DropPosted(size_t count)
{
    RpcMessage reply;
    for (; count > 0; --count) {
        if (const HRESULT hr = ReceivePosted(reply); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT RpcClientConnection::Exchange(const RpcMessage& request, RpcMessage& reply, WorkingDeadline deadline)
{
    if (const HRESULT hr = DropPosted(m_posted.size()); FAILED(hr))
        return hr;
    // The time limits cover the whole call: a server that stops reading is hung too.
    if (const HRESULT hr = SendRequest(request, deadline); FAILED(hr))
        return hr;
    // The reply of a new object names the object made.
    const bool forObject = request.kind != RpcMessageKind::CreateInstance;
    return ReceiveReply(reply, deadline, forObject ? std::optional(request.objectId) : std::nullopt);
}

HRESULT RpcClientConnection::CreateInstance(const CLSID& clsid, const IID& iid, uint32_t& objectId)
{
    const std::lock_guard lock(m_mutex);
    RpcMessage request;
    request.kind = RpcMessageKind::CreateInstance;
    request.classId = clsid;
    request.interfaceId = iid;
    RpcMessage reply;
    if (const HRESULT hr = Exchange(request, reply, CallDeadline()); FAILED(hr))
        return hr;
    objectId = reply.objectId;
    return reply.result;
}

HRESULT RpcClientConnection::Call(uint32_t objectId, int32_t dispid, const std::vector<Variant>& in,
                                  std::vector<Variant>& out)
{
    const std::lock_guard lock(m_mutex);
    RpcMessage reply;
    if (const HRESULT hr = Exchange(CallMessage(objectId, dispid, in), reply, CallDeadline()); FAILED(hr))
        return hr;
    out = std::move(reply.values);
    return reply.result;
}

HRESULT RpcClientConnection::Post(uint32_t objectId, int32_t dispid, const std::vector<Variant>& in, uint64_t& ticket)
{
    const std::lock_guard lock(m_mutex);
    WorkingDeadline deadline = CallDeadline();
    if (const HRESULT hr = SendRequest(CallMessage(objectId, dispid, in), deadline); FAILED(hr))
        return hr;
    ticket = ++m_lastTicket;
    m_posted.push_back({ticket, objectId});
    return S_OK;
}

HRESULT RpcClientConnection::Collect(uint64_t ticket, std::vector<Variant>& out)
{
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_posted.begin(), m_posted.end(),
                                    [ticket](const Posted& posted) { return posted.ticket == ticket; });
    if (found == m_posted.end())
        return E_UNEXPECTED;
    RpcMessage reply;
    if (const HRESULT hr = DropPosted(static_cast<size_t>(found - m_posted.begin())); FAILED(hr))
        return hr;
    if (const HRESULT hr = ReceivePosted(reply); FAILED(hr))
        return hr;
    out = std::move(reply.values);
    return reply.result;
}

void RpcClientConnection::ReleaseObject(uint32_t objectId)
{
    const std::lock_guard lock(m_mutex);
    RpcMessage request;
    request.kind = RpcMessageKind::Release;
    request.objectId = objectId;
    RpcMessage reply;
    // A server already gone has nothing left to release; one that does not
    // answer soon is let go, working or not, so a user never waits on a release.
    const auto limit = std::min(m_callTimeout, kReleaseTimeout);
    m_releasing = true;
    Exchange(request, reply, WorkingDeadline(m_process.ProcessId(), limit, limit));
    m_releasing = false;
}

bool RpcClientConnection::IsAlive() const
{
    const std::lock_guard lock(m_mutex);
    if (m_failed || !m_connection.IsOpen())
        return false;
    // A server that ended by itself (after a release, or killed) while
    // idle has hung up its end; its process descriptor is readable.
    return !Signals(m_connection.Descriptor(), POLLRDHUP) && !Signals(m_process.ProcessDescriptor(), POLLIN);
}

uint64_t RpcClientConnection::RequestsSent() const
{
    const std::lock_guard lock(m_mutex);
    return m_requestsSent;
}

bool RpcClientConnection::ServesClass(const CLSID& clsid) const
{
    const std::lock_guard lock(m_mutex);
    return std::find(m_classes.begin(), m_classes.end(), clsid) != m_classes.end();
}

void RpcClientConnection::SetCallTimeout(std::chrono::milliseconds timeout, std::chrono::milliseconds bound)
{
    const std::lock_guard lock(m_mutex);
    m_callTimeout = timeout;
    m_callBound = bound;
}

std::string RpcClientConnection::StartFailure() const
{
    const std::lock_guard lock(m_mutex);
    return m_startFailure;
}

std::string RpcClientConnection::CallLimitReached() const
{
    const std::lock_guard lock(m_mutex);
    return m_limitReached;
}

pid_t RpcClientConnection::ServerProcessId() const
{
    return m_process.ProcessId();
}

}  // namespace zb
