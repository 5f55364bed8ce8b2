#pragma once
// Running the project's programs from tests, and watching processes end.
#include "support/WaitUntil.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zb::test {

struct ProgramRun {
    int exitCode = -1;  // the exit code, or -1 when the program did not exit normally
    std::string errorOutput;
};

// Runs a command without a shell; its exit code and standard output.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::vector<std::string>& arguments);

// Runs the program (argv[0] is its path) with the test's environment and waits
// for it; its standard error is captured.
ProgramRun RunProgram(const std::vector<std::string>& argv);

// True when the process has ended (gone, or a zombie nobody reaped yet)
// within the limit.
bool WaitUntilProcessEnds(pid_t pid, std::chrono::milliseconds limit = kStateDeadline);

// Registers every calculation module of the build in the test's registry, as
// zentrobalt-regsvr does (once per test process); answers the module files.
const std::vector<std::string>& RegisterModules();

}  // namespace zb::test
