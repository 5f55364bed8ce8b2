#pragma once
// The system event log: entries go to syslog with the event source as the
// ident, sent as one datagram to the local syslog socket (/dev/log), so that
// no process-wide openlog() state is touched.
#include <ctime>
#include <string>
#include <string_view>

namespace zb {

enum class EventType { Error, Warning, Information };

class EventLog {
public:
    static constexpr std::string_view kDefaultSocketPath = "/dev/log";

    explicit EventLog(std::string sourceName, std::string socketPath = std::string(kDefaultSocketPath));

    const std::string& SourceName() const { return m_sourceName; }

    // Sends one entry; false when the syslog socket does not take it.
    bool Report(EventType type, std::string_view message) const;

    // LOG_ERR, LOG_WARNING or LOG_INFO.
    static int SyslogSeverity(EventType type);

    // The datagram of one entry: "<PRI>Mmm dd hh:mm:ss ident[pid]: message",
    // with the user facility and the given local time.
    static std::string FormatRecord(std::string_view ident, EventType type, std::string_view message, long processId,
                                    std::time_t time);

private:
    std::string m_sourceName;
    std::string m_socketPath;
};

}  // namespace zb
