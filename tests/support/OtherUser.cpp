/*
 * Runs test programs under a uid that has no account, through setpriv, and talks to them over two
 * pipes. Wait closes the program's input, reaps it and keeps its exit code. The destructor calls
 * Wait before closing the output.
 */
#include "support/OtherUser.h"

#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zb::test {
namespace {

void Close(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

std::string OtherUserProblem()
{
    return ::geteuid() == 0 ? std::string() : "acting as another user needs root";
}

uid_t OtherUid()
{
    // Worked out on the first call and kept: with accounts at 61000 and 61001, every later call
    // answers 61002.
    static const uid_t uid = [] {
        uid_t candidate = 61000;
        while (::getpwuid(candidate))
            ++candidate;
        return candidate;
    }();
    return uid;
}

std::filesystem::path MakeSharedTempDir(std::filesystem::perms mode)
{
    // Not in the scratch tree: a private TMPDIR (0700) would bar the way.
    const std::filesystem::path folder = MakeTempDirInTmp();
    std::filesystem::permissions(folder, mode);
    return folder;
}

OtherUserProcess::OtherUserProcess(const std::vector<std::string>& argv)
{
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the test's pipe ends out of the child. The dup2 copies onto 0 and 1 do not
    // carry the flag.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    const std::string id = std::to_string(OtherUid());
    // setpriv sets the real and effective uid and gid to the free id and drops every supplementary
    // group; "--" ends its own options before the program's argv.
    std::vector<std::string> command = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& argument : command)
        args.push_back(argument.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        m_pid = -1;
    // The child's pipe ends are closed in the test, so only the child holds them: reads see the
    // end once it exits, and it sees the end of its input once Wait closes m_input.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    m_output = output[0];
}

OtherUserProcess::~OtherUserProcess()
{
    Wait();
    Close(m_output);
}

std::string OtherUserProcess::ReadLine()
{
    std::string line;
    char c = 0;
    // Reads one byte at a time so that nothing past the newline is taken from the pipe. A last
    // line without a newline comes back as it is.
    for (ssize_t got; (got = ::read(m_output, &c, 1)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

int OtherUserProcess::Wait()
{
    // The input is closed first: a child reading its input to the end would otherwise never exit,
    // and waitpid would block. A second call finds m_pid at -1 and answers the stored code.
    Close(m_input);
    if (m_pid > 0) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
    }
    return m_exitCode;
}

}  // namespace zb::test
