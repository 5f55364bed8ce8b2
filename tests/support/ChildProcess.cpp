/*
 * Runs programs from tests as child processes and watches processes end. RunProgram forks, sends
 * the child's standard error to a scratch file, executes the program by path, waits for it, then
 * reads the file back. RunCommand spawns through PATH with standard output on a pipe, which it
 * drains before waiting. WaitUntilProcessEnds polls the process's /proc stat file. RegisterModules
 * loads each module library of the build directory once per test process and calls its
 * registration entry.
 */
#include "support/ChildProcess.h"

#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include "platform/com/HResult.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's environment, passed to posix_spawnp so the command inherits the test's
// environment.
extern char** environ;

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zb::test {
namespace {

// A missing or unreadable file gives an empty text.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv)
{
    // The path is fixed before the fork so that parent and child agree on it.
    const std::filesystem::path errors = MakeTempDir("stderr") / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Runs in the child. If the file cannot be opened, standard error stays the inherited one.
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        // execv needs a null-terminated list, and argv[0] serves as both the path and the
        // program's own name. If execv returns, the child exits with 127 without running the
        // parent's exit handlers.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProgramRun run;
    // A program ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errorOutput = ReadFile(errors);
    return run;
}

bool WaitUntilProcessEnds(pid_t pid, std::chrono::milliseconds limit)
{
    const std::string statFile = "/proc/" + std::to_string(pid) + "/stat";
    return WaitUntil(
        [&statFile] {
            const std::string stat = ReadFile(statFile);
            const size_t end = stat.rfind(')');  // the state follows the command name
            // A process that is gone leaves no stat file, so an empty read counts as ended.
            // Otherwise the state is the character after the blank that follows the last ')', and
            // 'Z' marks a zombie. The last ')' is used because the command name may itself contain
            // one.
            return stat.empty() || (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'Z');
        },
        limit);
}

// The function-local static is initialised only on the first call. If registration throws, it
// stays uninitialised, and a later call tries again.
const std::vector<std::string>& RegisterModules()
{
    // The library call of zentrobalt-regsvr: each module registers itself.
    static const std::vector<std::string> modules = [] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("libZentrobalt_") && name.ends_with(".so"))
                files.push_back(entry.path().string());
        }
        // Sorting keeps the registration order independent of the directory listing order.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            // RTLD_NOW resolves every symbol at load, so a library with an unresolved symbol fails
            // here rather than later.
            void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            void* entry = library ? ::dlsym(library, "DllRegisterServer") : nullptr;
            // A library that does not load, lacks DllRegisterServer or returns a failing HRESULT
            // stops the whole registration.
            if (!entry || FAILED(reinterpret_cast<HRESULT (*)()>(entry)()))
                throw std::runtime_error("cannot register " + file);
        }
        return files;
    }();
    return modules;
}

CommandResult RunCommand(const std::vector<std::string>& arguments)
{
    CommandResult result;
    int pipeFds[2];
    // Without a pipe, the result keeps exit code -1 and empty output.
    if (::pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe's write end as standard output and closes its copy of the read end.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the first argument.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent has closed its own write end, so read sees end of file once the child exits.
    // Reading all output before waiting keeps a child with much output from blocking on a full
    // pipe.
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    // The exit code is set only when the spawn succeeded and the child exited normally; otherwise
    // it stays -1.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace zb::test
