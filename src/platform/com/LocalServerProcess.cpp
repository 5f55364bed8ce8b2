/*
 * Starts a local server program as a child process and later ends it. The LocalServer32 text is
 * split into program and arguments, and a socket pair is made. The child gets its end as
 * descriptor 3 through fork and execv, while the parent keeps the other end and a pidfd of the
 * child. Stop closes the parent's end so the child can end by itself, waits on the pidfd in
 * periods a WorkingDeadline hands out, kills the child when they run out, and reaps it; the
 * destructor does the same with a 5000 ms grace.
 */
#include "platform/com/LocalServerProcess.h"

#include "platform/com/WorkingDeadline.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zb {

namespace {

// The first descriptor after standard input, output and error; the same number is passed to the
// child after -Embedding.
constexpr int kChildSocket = 3;
// Room in the socket for a whole reply of a run's results, so that the server
// writes it in one go and the client takes it without waking up per piece;
// the system may grant less (net.core.wmem_max).
constexpr int kSocketBuffer = 2 * 1024 * 1024;

void WidenBuffers(int socket)
{
    // Failures are ignored: the pair still works with the default buffers.
    for (const int option : {SO_SNDBUF, SO_RCVBUF})
        ::setsockopt(socket, SOL_SOCKET, option, &kSocketBuffer, sizeof kSocketBuffer);
}

// Called through syscall(): the C library's declarations lack C linkage in C++.
int OpenProcessHandle(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int SignalProcessHandle(int handle, int signal)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0));
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status { };
    // access checks execute permission for this process's real user, and S_ISREG turns away
    // directories, which access alone would let through.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> SplitWords(std::string_view text)
{
    // Splits on spaces and tabs only, and runs of them collapse: "  a\t b " gives a and b, blank
    // text gives nothing, and quotes stay plain characters.
    std::vector<std::string> words;
    size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
            ++position;
        size_t end = position;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t')
            ++end;
        if (end > position)
            words.emplace_back(text.substr(position, end - position));
        position = end;
    }
    return words;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void RunChild(int socket, char* const* argv)
{
    // exec keeps the forking thread's blocked-signal mask, so it is cleared for the server.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // dup2 onto the same number would leave SOCK_CLOEXEC set and close the socket at exec, so that
    // case clears the flag by hand; a dup2 copy starts without it, and close_range then leaves the
    // child only 0 to 2 and descriptor 3.
    if (socket == kChildSocket) {
        ::fcntl(socket, F_SETFD, 0);
    } else if (::dup2(socket, kChildSocket) < 0) {
        ::_exit(127);
    }
    ::close_range(kChildSocket + 1, ~0U, 0);
    ::execv(argv[0], argv);
    ::_exit(127);
}

// True once the process of the pidfd ends before the deadline.
bool Ends(int process, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Rounded up so that a remainder below a millisecond still waits 1 ms instead of polling
        // with 0; a passed deadline clamps to 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait = {process, POLLIN, 0};
        const int count = ::poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        // A pidfd becomes readable once its process has ended.
        if (count > 0)
            return true;
        // Only an interruption by a signal retries, with the time left worked out again; a timeout
        // or any other poll error counts as not ended.
        if (count == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

std::vector<std::string> LocalServerProcess::SplitCommandLine(std::string_view commandLine)
{
    const std::string whole(commandLine);
    // A whole line naming an executable file, such as a path with unquoted spaces, is taken as it
    // is, with no arguments.
    if (IsExecutableFile(whole))
        return {whole};
    size_t start = 0;
    while (start < commandLine.size() && (commandLine[start] == ' ' || commandLine[start] == '\t'))
        ++start;
    // A quoted path: "\"/a b/srv\" -x" gives /a b/srv and -x, while "\"/a\"b", with text right
    // after the closing quote, is refused.
    if (start < commandLine.size() && commandLine[start] == '"') {
        const size_t close = commandLine.find('"', start + 1);
        // A path holding a quote cannot be quoted: refused, so that a prefix of it never runs.
        if (close == std::string_view::npos || commandLine.find('"', close + 1) != std::string_view::npos)
            return {};
        if (close + 1 < commandLine.size() && commandLine[close + 1] != ' ' && commandLine[close + 1] != '\t')
            return {};
        std::vector<std::string> parts{std::string(commandLine.substr(start + 1, close - start - 1))};
        for (auto& word : SplitWords(commandLine.substr(close + 1)))
            parts.push_back(std::move(word));
        return parts;
    }
    return SplitWords(commandLine);
}

bool LocalServerProcess::Start(std::string_view commandLine)
{
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    // Checked here because no PATH search is done: a bare name is looked for only in the current
    // directory.
    if (arguments.empty() || arguments[0].empty() || !IsExecutableFile(arguments[0]))
        return false;
    arguments.push_back("-Embedding");
    arguments.push_back(std::to_string(kChildSocket));
    // argv points into `arguments` and is built after the last push_back, so no reallocation moves
    // a pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ends[2];
    // Both ends close on exec, so other programs this process starts do not inherit them; RunChild
    // lifts the flag on the child's copy only.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    WidenBuffers(ours.Get());
    WidenBuffers(theirs.Get());
    const pid_t pid = ::fork();
    // On failure the UniqueFds close both ends.
    if (pid < 0)
        return false;
    if (pid == 0)
        RunChild(theirs.Get(), argv.data());
    // The parent's copy of the child's end closes when `theirs` leaves scope, so only the child
    // holds it and the child's exit shows here as end of file.
    m_pid = pid;
    // The child is not reaped until Stop, so its pid cannot be reused before the pidfd is opened;
    // if opening fails, Kill falls back to kill().
    m_process.Reset(OpenProcessHandle(pid));
    m_socket = std::move(ours);
    return true;
}

LocalServerProcess::~LocalServerProcess()
{
    Stop(std::chrono::milliseconds(5000));
}

void LocalServerProcess::Kill()
{
    if (m_process.IsValid())
        SignalProcessHandle(m_process.Get(), SIGKILL);
    else if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

bool LocalServerProcess::EndsWhileWorking(std::chrono::milliseconds grace) const
{
    // Without a pidfd there is nothing to wait on, so Stop kills at once.
    if (!m_process.IsValid())
        return false;
    WorkingDeadline deadline(m_pid, grace, kWorkingEndLimit);
    // Each round waits until the deadline's current end and goes on only while MoveOn grants
    // another.
    do {
        if (Ends(m_process.Get(), deadline.Current()))
            return true;
    } while (deadline.MoveOn());
    return false;
}

void LocalServerProcess::Stop(std::chrono::milliseconds grace)
{
    // Closing our end first lets the child see end of file and end by itself.
    m_socket.Reset();
    // Already stopped or never started: there is nothing to wait for, so a second Stop, such as
    // the destructor's, does nothing.
    if (m_pid <= 0)
        return;
    if (!EndsWhileWorking(grace))
        Kill();
    // Reaps the child, retrying only when a signal interrupts the wait.
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_process.Reset();
    m_pid = -1;
}

}  // namespace zb
