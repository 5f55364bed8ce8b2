/*
 * Runs the server side of a local server program. The client's socket is found once, from this
 * process's own command line. Class objects registered from any thread go into a table under
 * m_mutex, and each registration is announced to the client. RunLoop receives requests on one
 * thread, hands them to class factories and stubs, and sends each reply. Objects made for the
 * client live in m_objects under ids counted up from 1, until the client releases them or Rundown
 * drops them all. PostQuit may come from any thread: it stores the exit code and wakes the
 * blocking receive through an eventfd.
 */
#include "platform/com/LocalServerHost.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/com/LocalServer.h"

namespace zb {

namespace {

std::vector<std::string> OwnCommandLine()
{
    // The kernel ends each argument with a NUL: "srv\0-Embedding\03\0" gives srv, -Embedding and
    // 3, and the final NUL leaves start at the end, so no empty argument is added after them.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool IsSocket(int fd)
{
    // Only a descriptor that really is a socket is taken, so a number naming an ordinary file, or
    // nothing open, is refused.
    struct stat status { };
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

RpcMessage Reply(HRESULT result, uint32_t objectId = 0, std::vector<Variant> values = {})
{
    // Failure replies carry objectId 0 unless the caller passes the request's id to echo it.
    RpcMessage reply;
    reply.kind = RpcMessageKind::Reply;
    reply.result = result;
    reply.objectId = objectId;
    reply.values = std::move(values);
    return reply;
}

}  // namespace

LocalServerHost& LocalServerHost::Instance()
{
    static LocalServerHost host;
    return host;
}

// Non-blocking, so DrainWake's read returns at once even when nothing was written; the counter
// sums every PostQuit write, and one read clears it.
LocalServerHost::LocalServerHost() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

RpcConnection* LocalServerHost::Connection()
{
    // Looked at once only: later calls, even after a failed look, return the cached result without
    // reading the command line again.
    if (!m_connectionLooked) {
        m_connectionLooked = true;
        const auto arguments = OwnCommandLine();
        const auto fd = FindEmbeddingDescriptor(arguments);
        if (fd && IsSocket(*fd)) {
            ::fcntl(*fd, F_SETFD, FD_CLOEXEC);  // not for programs this server may start
            m_connection = RpcConnection(UniqueFd(*fd));
        }
    }
    // Null when no embedding socket was found or once the connection is no longer open.
    return m_connection.IsOpen() ? &m_connection : nullptr;
}

// Callers hold m_mutex, which keeps announcements from other threads and the loop's replies from
// interleaving on the socket.
bool LocalServerHost::Send(const RpcMessage& message)
{
    RpcConnection* connection = Connection();
    if (!connection)
        return false;
    RpcConnection::Status status = connection->Send(message);
    // The substitute reply keeps the request's object id, so the client still gets one answer for
    // it.
    if (status == RpcConnection::Status::Malformed)  // too large for a frame
        status = connection->Send(Reply(E_OUTOFMEMORY, message.objectId));
    return status == RpcConnection::Status::Ok;
}

HRESULT LocalServerHost::RegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t& cookie)
{
    const std::lock_guard lock(m_mutex);
    // Cookies count up from 1; registering the same CLSID twice keeps both entries, and
    // FindClassObject then returns the earlier one.
    cookie = m_nextCookie++;
    m_classes.push_back({cookie, clsid, ComPtr<IUnknown>(classObject)});
    RpcMessage announcement;
    announcement.kind = RpcMessageKind::ClassRegistered;
    announcement.classId = clsid;
    Send(announcement);  // without a client there is nobody to tell
    return S_OK;
}

HRESULT LocalServerHost::RevokeClassObject(uint32_t cookie)
{
    ComPtr<IUnknown> revoked;
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = std::find_if(m_classes.begin(), m_classes.end(),
                                        [cookie](const ClassEntry& e) { return e.cookie == cookie; });
        if (entry == m_classes.end())
            return CO_E_OBJNOTREG;
        // Moved out so that the class object's Release runs after the lock is gone; std::mutex is
        // not recursive, so a Release that registered or revoked inside it would block forever.
        revoked = std::move(entry->classObject);
        m_classes.erase(entry);
    }
    return S_OK;  // the reference goes outside the lock
}

ComPtr<IUnknown> LocalServerHost::FindClassObject(const CLSID& clsid)
{
    const std::lock_guard lock(m_mutex);
    // Returns a new reference, so the loop can keep using the class object even if another thread
    // revokes it meanwhile.
    for (const auto& entry : m_classes) {
        if (entry.clsid == clsid)
            return entry.classObject;
    }
    return nullptr;
}

void LocalServerHost::PostQuit(int exitCode)
{
    // The code is stored before the flag, so TakeQuit, which reads the flag first, sees the code
    // that goes with it.
    m_quitCode = exitCode;
    m_quit = true;
    const uint64_t one = 1;
    // Wakes a Receive that is waiting; if the write fails, the quit still takes effect once the
    // next message ends the wait.
    [[maybe_unused]] const auto written = ::write(m_wake.Get(), &one, sizeof one);
}

bool LocalServerHost::TakeQuit(int& exitCode)
{
    // exchange consumes the request, so one PostQuit ends one loop.
    if (!m_quit.exchange(false))
        return false;
    exitCode = m_quitCode;
    return true;
}

void LocalServerHost::DrainWake()
{
    uint64_t count = 0;
    // Resets the eventfd counter to zero; with nothing pending, the non-blocking read fails and
    // that is ignored.
    [[maybe_unused]] const auto read = ::read(m_wake.Get(), &count, sizeof count);
}

RpcMessage LocalServerHost::CreateObject(const RpcMessage& request)
{
    const ComPtr<IUnknown> classObject = FindClassObject(request.classId);
    if (!classObject)
        return Reply(CLASS_E_CLASSNOTAVAILABLE);
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = classObject->QueryInterface(IID_IClassFactory, factory.PutVoid()); FAILED(hr))
        return Reply(hr);
    void* created = nullptr;
    // No outer object: the factory is asked for a plain, non-aggregated instance of the requested
    // interface.
    if (const HRESULT hr = factory->CreateInstance(nullptr, request.interfaceId, &created); FAILED(hr))
        return Reply(hr);
    // A success with no pointer becomes E_UNEXPECTED, so no entry ever holds null.
    if (!created)
        return Reply(E_UNEXPECTED);
    // Every interface pointer starts with the IUnknown methods.
    ExportedObject exported;
    // Attach takes over the reference CreateInstance returned, without adding one.
    exported.object.Attach(static_cast<IUnknown*>(created));
    const StubFactory makeStub = FindStubFactory(request.interfaceId);
    if (makeStub)
        exported.stub = makeStub(exported.object.Get());
    // Without a stub the client could not call the object, so it is refused rather than kept
    // unreachable.
    if (!exported.stub)
        return Reply(E_NOINTERFACE);  // the object goes with `exported`
    // Ids count up from 1, apart from the 0 that failure replies carry, until the counter wraps.
    const uint32_t objectId = m_nextObjectId++;
    m_objects.emplace(objectId, std::move(exported));
    return Reply(S_OK, objectId);
}

RpcMessage LocalServerHost::CallObject(const RpcMessage& request)
{
    // Only the loop thread touches m_objects, so no lock is taken here.
    const auto found = m_objects.find(request.objectId);
    if (found == m_objects.end())
        return Reply(RPC_E_DISCONNECTED, request.objectId);
    std::vector<Variant> out;
    const HRESULT hr = found->second.stub->Invoke(request.dispid, request.values, out);
    return Reply(hr, request.objectId, std::move(out));
}

RpcMessage LocalServerHost::ReleaseObject(const RpcMessage& request)
{
    const auto found = m_objects.find(request.objectId);
    if (found == m_objects.end())
        return Reply(RPC_E_DISCONNECTED, request.objectId);
    // Erased first, so the map no longer lists the object while its stub and reference are
    // dropped.
    ExportedObject released = std::move(found->second);
    m_objects.erase(found);
    // The stub is dropped before the object because it uses the object pointer.
    released.stub.reset();
    released.object.Reset();  // its Release may end the server (PostQuitMessage)
    return Reply(S_OK, request.objectId);
}

std::optional<RpcMessage> LocalServerHost::Dispatch(const RpcMessage& request)
{
    // Any exception from a factory or stub becomes RPC_E_SERVERFAULT rather than unwinding out of
    // the loop.
    try {
        switch (request.kind) {
        case RpcMessageKind::CreateInstance: return CreateObject(request);
        case RpcMessageKind::Call: return CallObject(request);
        case RpcMessageKind::Release: return ReleaseObject(request);
        default: return std::nullopt;  // only a server sends these: the client is broken
        }
    } catch (...) {
        return Reply(RPC_E_SERVERFAULT, request.objectId);
    }
}

void LocalServerHost::Rundown()
{
    // Moved out first, so m_objects is already empty while each object's Release runs; the objects
    // go before the connection closes.
    std::map<uint32_t, ExportedObject> objects = std::move(m_objects);
    m_objects.clear();
    objects.clear();
    // The lock keeps a concurrent RegisterClassObject from sending on the connection while it
    // closes.
    const std::lock_guard lock(m_mutex);
    m_connection.Close();
}

int LocalServerHost::RunLoop()
{
    int exitCode = 0;
    RpcConnection* connection = nullptr;
    {
        // Taken under the lock because RegisterClassObject on another thread may be first to call
        // Connection.
        const std::lock_guard lock(m_mutex);
        connection = Connection();
    }
    for (;;) {
        // Checked before every wait, so a PostQuit that came during a call ends the loop after
        // that call's reply is sent.
        if (TakeQuit(exitCode) || !connection || !connection->IsOpen())
            break;
        RpcMessage request;
        const auto status = connection->Receive(request, std::chrono::milliseconds(-1), m_wake.Get());
        // Woken means only that m_wake was written; the eventfd is drained and the quit flag is
        // checked again.
        if (status == RpcConnection::Status::Woken) {
            DrainWake();
            continue;
        }
        // End of file, a malformed message or any other error ends the loop and leads to Rundown.
        if (status != RpcConnection::Status::Ok)
            break;
        // Dispatched without m_mutex, so other threads can register or revoke classes during a
        // long call; only the send is locked.
        const std::optional<RpcMessage> reply = Dispatch(request);
        const std::lock_guard lock(m_mutex);
        if (!reply || !Send(*reply))
            break;
    }
    Rundown();
    // 0 unless a quit was taken, in which case it is the code PostQuit gave.
    return exitCode;
}

}  // namespace zb
