/*
 * Each Report opens a fresh Unix datagram socket, formats one record with FormatRecord and sends
 * it to the configured socket path, so nothing stays open between entries. SyslogSeverity picks
 * the severity that FormatRecord joins with the user facility. SocketHandle closes the socket
 * whichever way Report returns.
 */
#include "platform/eventlog/EventLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace zb {
namespace {

// Closes the socket on every way out of Report.
class SocketHandle {
public:
    explicit SocketHandle(int fd) : m_fd(fd) { }
    ~SocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

EventLog::EventLog(std::string sourceName, std::string socketPath)
    : m_sourceName(std::move(sourceName)), m_socketPath(std::move(socketPath))
{ }

// Information, and any value outside the enum, falls through to LOG_INFO.
int EventLog::SyslogSeverity(EventType type)
{
    switch (type) {
    case EventType::Error: return LOG_ERR;
    case EventType::Warning: return LOG_WARNING;
    case EventType::Information: break;
    }
    return LOG_INFO;
}

std::string EventLog::FormatRecord(std::string_view ident, EventType type, std::string_view message, long processId,
                                   std::time_t time)
{
    std::tm local{};
    ::localtime_r(&time, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%b %e %H:%M:%S", &local);

    std::string record = "<";
    // The priority is facility plus severity: LOG_USER is 8 and LOG_ERR is 3, so an error entry
    // starts "<11>".
    record.append(std::to_string(LOG_USER | SyslogSeverity(type))).append(">");
    record.append(stamp).append(" ");
    record.append(ident).append("[").append(std::to_string(processId)).append("]: ");
    record.append(message);
    return record;
}

bool EventLog::Report(EventType type, std::string_view message) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating null, hence >=; a longer path fails rather than
    // being cut short.
    if (m_socketPath.size() >= sizeof address.sun_path)
        return false;
    // Copies the terminating null as well, hence size + 1.
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);

    const SocketHandle socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        return false;
    const std::string record = FormatRecord(m_sourceName, type, message, ::getpid(), std::time(nullptr));
    ssize_t sent;
    // Only EINTR is retried; any other send error ends the attempt.
    do {
        sent = ::sendto(socket.Get(), record.data(), record.size(), MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (sent < 0 && errno == EINTR);
    // A short send counts as not taken, the same as a failed one.
    return sent == static_cast<ssize_t>(record.size());
}

}  // namespace zb
