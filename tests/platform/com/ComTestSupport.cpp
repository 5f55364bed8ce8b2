/*
 * Finds the helper binaries in the test binary folder and runs a program directly, without a
 * shell. The child's standard output and error both go into one pipe and are collected together,
 * and the child's exit code is recorded. The parent reads the pipe until every writer has closed
 * it, then waits for the child.
 */
#include "platform/com/ComTestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestEnvironment.h"

namespace zb::test {

std::filesystem::path RegSvrProgram()
{
    return BinDir() / "zentrobalt-regsvr";
}

std::filesystem::path TestModuleLibrary()
{
    return BinDir() / "libzb_com_testmodule.so";
}

std::filesystem::path NoExportLibrary()
{
    return BinDir() / "libzb_com_testnoexport.so";
}

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> strings{program.string()};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // If the pipe cannot be made, the default result is returned: exit code -1 and no output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ProgramResult result;
    char buffer[4096];
    ssize_t count = 0;
    // The loop ends at end of file, once the child and every process that inherited the write end
    // have closed it. A read cut short by a signal is retried.
    while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0)
            result.output.append(buffer, static_cast<size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // A child ended by a signal keeps exit code -1, and so does a failed fork.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace zb::test
