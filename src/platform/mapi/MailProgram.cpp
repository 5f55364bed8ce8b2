/*
 * Finds programs on $PATH and decides whether the desktop has a default mail handler.
 * HasMailProgram accepts a non-empty $MAILER outright. Otherwise it asks xdg-mime for the mailto
 * handler through CommandOutput, which spawns the program with its standard output on a pipe,
 * reads under a five-second deadline, kills it on time-out and always reaps it. The trimmed answer
 * must then name a desktop file in one of the XDG data folders. Environment variables go through
 * Variable, where an empty value counts as unset.
 */
#include "platform/mapi/MailProgram.h"

#include "platform/files/UniqueFd.h"
#include "platform/text/Trim.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

extern char** environ;

namespace zb {

namespace {

// A query that takes longer than this is taken as unanswered.
constexpr std::chrono::seconds kQueryTime{5};
// More than a desktop file's name is no answer.
constexpr std::size_t kLongestAnswer = 4096;

// A regular file the caller may execute; a failed status check counts as not executable.
bool IsExecutableFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Splits a colon list and drops empty entries: "a::b:" gives {"a", "b"}.
std::vector<std::string> SplitFolders(std::string_view folders)
{
    std::vector<std::string> result;
    while (!folders.empty()) {
        const auto end = std::min(folders.find(':'), folders.size());
        if (end > 0)
            result.emplace_back(folders.substr(0, end));
        // Dropping end + 1 also skips the colon; the clamp lets a last entry without a colon empty
        // the view.
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return result;
}

// An unset or empty variable yields the fallback.
std::string Variable(const char* name, std::string_view fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}

// Reads the descriptor to its end, or until the deadline; false on a time-out.
bool ReadUntilEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string& output)
{
    for (;;) {
        // The time left is worked out again on every pass, so retries after EINTR never stretch
        // the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll time-out (0) or any other poll error ends the read as a failure.
        if (ready <= 0)
            return false;
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file because the writer has closed its end; a read error also ends
        // the loop as finished.
        if (got <= 0)
            return true;
        // Past kLongestAnswer bytes nothing more is kept, but reading goes on so the child never
        // blocks on a full pipe. The last kept chunk can add up to 511 bytes beyond the limit.
        if (output.size() < kLongestAnswer)
            output.append(buffer, static_cast<std::size_t>(got));
    }
}

// What the program writes to its standard output, when it ends well in time.
std::optional<std::string> CommandOutput(const std::string& program, const std::vector<std::string>& arguments)
{
    int ends[2];
    // Close-on-exec keeps both pipe ends out of the child; only the dup2 copy on standard output
    // survives the exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end before reading. Otherwise the pipe never reports end of
    // file, and every query would wait out the deadline.
    writeEnd.Reset();
    if (spawned != 0)
        return std::nullopt;
    std::string output;
    const bool ended = ReadUntilEnd(readEnd.Get(), std::chrono::steady_clock::now() + kQueryTime, output);
    // Killing the child first keeps the blocking waitpid below from hanging on a child that is
    // still running.
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    // Retries on EINTR, so the child is reaped on every path after a successful spawn.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A time-out, a death by signal and a non-zero exit code all count as no answer.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// A desktop file ID names "applications/ID" in a data folder, or, with a
// vendor prefix, "applications/VENDOR/REST".
bool DesktopFileExists(const std::string& id)
{
    // IDs with a slash, ".", or ".." are refused, so a lookup never leaves the applications
    // folder.
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..")
        return false;
    // $XDG_DATA_HOME comes first. If it is unset it becomes $HOME/.local/share, and with HOME also
    // unset that is "/.local/share".
    std::vector<std::string> folders{Variable("XDG_DATA_HOME", Variable("HOME", "") + "/.local/share")};
    for (std::string& folder : SplitFolders(Variable("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
        folders.push_back(std::move(folder));
    // Only the first dash splits the ID. "kde-kmail.desktop" is also tried as
    // applications/kde/kmail.desktop.
    const auto dash = id.find('-');
    for (const std::filesystem::path folder : folders) {
        std::error_code error;
        const std::filesystem::path applications = folder / "applications";
        // Status errors are ignored, so a folder that cannot be read simply does not match.
        if (std::filesystem::is_regular_file(applications / id, error))
            return true;
        if (dash != std::string::npos &&
            std::filesystem::is_regular_file(applications / id.substr(0, dash) / id.substr(dash + 1), error))
            return true;
    }
    return false;
}

}  // namespace

std::string FindOnPath(std::string_view program)
{
    for (const std::string& folder : SplitFolders(Variable("PATH", "/usr/local/bin:/usr/bin:/bin"))) {
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // Relative entries such as "." or "bin" fail is_absolute and are skipped.
        if (candidate.is_absolute() && IsExecutableFile(candidate))
            return candidate.string();
    }
    return {};
}

bool HasMailProgram()
{
    // Any non-empty $MAILER counts, without checking that it names an existing program.
    if (!Variable("MAILER", "").empty())
        return true;
    const std::string xdgMime = FindOnPath("xdg-mime");
    if (xdgMime.empty())
        return false;
    const auto answer = CommandOutput(xdgMime, {"query", "default", "x-scheme-handler/mailto"});
    // Trimming removes the line break after the ID; an empty or missing answer fails.
    return answer && DesktopFileExists(std::string(Trim(*answer, " \t\r\n")));
}

}  // namespace zb
