/*
 * Turns termination signals into a byte on a socket pair. The handler writes the signal number to
 * one end. The watcher thread reads the other end and queues an exit on the main thread. If no
 * acknowledgement byte follows within kAnswerTime, the thread ends the process itself. The
 * acknowledgement and the destructor's stop byte travel on the same socket, so one poll loop sees
 * every event.
 */
#include "app/ui/TerminationSignals.h"

#include "platform/com/LocalServerActivation.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// Bytes on the socket besides the signal numbers.
constexpr char kAcknowledged = 0x7E;
constexpr char kStop = 0x7F;

// The one descriptor the handler may write to (async-signal-safe).
volatile std::sig_atomic_t g_signalSocket = -1;

void Handle(int signal)
{
    // write may change errno, which the interrupted code could be reading.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalSocket, &byte, 1);
    errno = saved;
}

void Send(int socket, char byte)
{
    while (::write(socket, &byte, 1) < 0 && errno == EINTR) {
    }
}

// Ends the process by the signal, with no clean-up but the servers'.
[[noreturn]] void EndAtOnce(int signal)
{
    zb::KillLocalServers();
    std::signal(signal, SIG_DFL);
    ::kill(::getpid(), signal);
    ::_exit(128 + signal);
}

}  // namespace

TerminationSignals::TerminationSignals()
{
    // If the pair cannot be made, no handler is installed and the sockets stay -1, which the
    // destructor checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return;
    // The socket and the thread exist before the handlers are installed, so a signal that arrives
    // right away has somewhere to go.
    g_signalSocket = m_sockets[0];
    m_watcher = std::thread([this] { Watch(); });
    struct sigaction action { };
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (m_sockets[0] < 0)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    g_signalSocket = -1;
    Send(m_sockets[0], kStop);
    m_watcher.join();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

bool TerminationSignals::Requested()
{
    if (!m_requested)
        return false;
    Acknowledge();
    return true;
}

void TerminationSignals::Acknowledge()
{
    Send(m_sockets[0], kAcknowledged);
}

void TerminationSignals::Watch()
{
    int pending = 0;  // the signal asked for, not yet taken up by the main thread
    auto deadline = std::chrono::steady_clock::now();
    for (;;) {
        int timeout = -1;
        if (pending != 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // A negative remaining time gives 0, so poll returns at once and the overdue signal
            // ends the process.
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd wait = {m_sockets[1], POLLIN, 0};
        const int ready = ::poll(&wait, 1, timeout);
        // The wait timed out: the main thread did not acknowledge within kAnswerTime.
        if (ready == 0)
            EndAtOnce(pending);
        char byte = 0;
        if (ready < 0 || ::read(m_sockets[1], &byte, 1) != 1)
            continue;
        if (byte == kStop)
            return;
        // Stop and acknowledgement bytes never set the flag. For a signal byte, exchange sets the
        // flag and reports whether an earlier signal had already set it.
        if (byte == kAcknowledged) {
            pending = 0;
        } else if (m_requested.exchange(true)) {
            EndAtOnce(byte);  // a second signal: the user insists
        } else {
            pending = byte;
            deadline = std::chrono::steady_clock::now() + kAnswerTime;
            QMetaObject::invokeMethod(
                this, [this] { OnSignal(); }, Qt::QueuedConnection);
        }
    }
}

void TerminationSignals::OnSignal()
{
    Acknowledge();
    QCoreApplication::exit(0);
}
