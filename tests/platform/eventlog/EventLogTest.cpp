/*
 * Tests EventLog's mapping from event types to syslog severities, the text of its records and how
 * it sends them to a syslog datagram socket. FakeSyslog binds a Unix datagram socket of its own at
 * a chosen path and reads whatever arrives there without blocking. An EventLog pointed at that
 * path sends its record there. A record holds the priority in angle brackets, then the local time
 * as month, space-padded day and clock time, then the ident, the process id in brackets and the
 * message.
 */
#include "platform/eventlog/EventLog.h"
#include "platform/paths/ProgramPaths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace {

using zb::EventLog;
using zb::EventType;

// A syslog socket of our own that the test reads.
class FakeSyslog {
public:
    explicit FakeSyslog(std::string path) : m_path(std::move(path))
    {
        // Binding can fail; the result is kept for Bound so the test can stop with an assertion.
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~FakeSyslog()
    {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    FakeSyslog(const FakeSyslog&) = delete;
    FakeSyslog& operator=(const FakeSyslog&) = delete;

    bool Bound() const { return m_bound; }
    const std::string& Path() const { return m_path; }

    std::string Receive() const
    {
        std::string buffer(65536, '\0');
        // With MSG_DONTWAIT and nothing queued, recv fails and the result is empty text, so a
        // missing or extra record shows up as an empty string.
        const ssize_t size = ::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        buffer.resize(size < 0 ? 0 : static_cast<size_t>(size));
        return buffer;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_bound = false;
};

std::time_t LocalTime(int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = month;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Setting tm_isdst to -1 lets mktime decide on daylight saving, so the time keeps the given
    // local hour. tm_mon counts from 0: 0 is January, 10 is November and 11 is December.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(EventLogTest, TypesMapToSyslogSeverities)
{
    EXPECT_EQ(EventLog::SyslogSeverity(EventType::Error), LOG_ERR);
    EXPECT_EQ(EventLog::SyslogSeverity(EventType::Warning), LOG_WARNING);
    EXPECT_EQ(EventLog::SyslogSeverity(EventType::Information), LOG_INFO);
}

TEST(EventLogTest, RecordsHavePriorityTimeIdentAndMessage)
{
    struct Case {
        EventType type;
        std::time_t time;
        const char* expected;
    };
    // The priority is the user facility, 1, times 8 plus the severity: 8 + 3 = 11 for LOG_ERR, 8 +
    // 4 = 12 for LOG_WARNING and 8 + 6 = 14 for LOG_INFO. A one-digit day is padded with a space,
    // as in "Jan  2".
    const Case cases[] = {
        {EventType::Error, LocalTime(0, 2, 3, 4, 5), "<11>Jan  2 03:04:05 Zentrobalt-Core[42]: text"},
        {EventType::Warning, LocalTime(10, 23, 13, 59, 0), "<12>Nov 23 13:59:00 Zentrobalt-Core[42]: text"},
        {EventType::Information, LocalTime(11, 31, 23, 0, 9), "<14>Dec 31 23:00:09 Zentrobalt-Core[42]: text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventLog::FormatRecord("Zentrobalt-Core", c.type, "text", 42, c.time), c.expected);
}

TEST(EventLogTest, ReportSendsOneDatagramToTheSyslogSocket)
{
    // A folder whose path fits a socket address under a long TMPDIR too.
    const std::string name = "syslog-" + std::to_string(::getpid());
    FakeSyslog syslog((zb::SocketDirectory(name.size()) / name).string());
    ASSERT_TRUE(syslog.Bound());
    const EventLog log("Zentrobalt-Core", syslog.Path());

    const std::string message = "Unable to open the coredatabase.\nZentrobalt will quit.";
    ASSERT_TRUE(log.Report(EventType::Error, message));

    const std::string record = syslog.Receive();
    EXPECT_TRUE(record.starts_with("<11>")) << record;
    // The process id is this test's own, and the newline inside the message arrives unchanged.
    EXPECT_TRUE(record.ends_with(" Zentrobalt-Core[" + std::to_string(::getpid()) + "]: " + message)) << record;
    // A second read finds nothing, so Report sent exactly one datagram.
    EXPECT_EQ(syslog.Receive(), "");
}

TEST(EventLogTest, ReportFailsWithoutASyslogSocket)
{
    const auto folder = zb::test::MakeTempDir("log");
    EXPECT_FALSE(EventLog("Zentrobalt-Core", (folder / "missing").string()).Report(EventType::Error, "x"));
    // A path longer than the sun_path field can hold must also make Report fail.
    EXPECT_FALSE(EventLog("Zentrobalt-Core", std::string(200, 'p')).Report(EventType::Error, "x"));
}

}  // namespace
