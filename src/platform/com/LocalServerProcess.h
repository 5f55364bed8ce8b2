#pragma once
// A local server program started for this client: the child process and our
// end of the socket pair it was given as "-Embedding <descriptor>".
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace zb {

class LocalServerProcess {
public:
    // Splits a LocalServer32 command line into program and arguments: the
    // whole text when it names an existing file, else a leading "quoted path"
    // or the first word, then the remaining words. Nothing when the quotes
    // cannot have come from quoting a path: a quoted path followed by more
    // than blanks and words, or by a further quote.
    static std::vector<std::string> SplitCommandLine(std::string_view commandLine);

    // Starts the program (no shell, no PATH search) with "-Embedding <n>"
    // appended, where n is the child's end of a new socket pair; every other
    // descriptor above 2 is closed in the child. False when it cannot start.
    bool Start(std::string_view commandLine);

    LocalServerProcess() = default;
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;
    // Ends the child as Stop() does.
    ~LocalServerProcess();

    // Our end of the socket pair; the caller takes it over.
    UniqueFd TakeSocket() { return std::move(m_socket); }
    pid_t ProcessId() const { return m_pid; }
    // A pidfd of the child, readable once it has ended; -1 when none.
    int ProcessDescriptor() const { return m_process.Get(); }

    // The most a child that keeps working is given to end.
    static constexpr std::chrono::milliseconds kWorkingEndLimit{120'000};

    // Waits for the child to end by itself (it does once its socket is
    // closed) and kills it once a whole `grace` passes in which it does no
    // work, or after kWorkingEndLimit; always reaps it.
    void Stop(std::chrono::milliseconds grace);
    void Kill();

private:
    // True once the child has ended; false when it stops working first.
    bool EndsWhileWorking(std::chrono::milliseconds grace) const;

    pid_t m_pid = -1;
    UniqueFd m_process;  // pidfd: signals reach this child even if its number is reused
    UniqueFd m_socket;
};

}  // namespace zb
