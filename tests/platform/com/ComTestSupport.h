#pragma once
// Helpers of the COM tests: the helper binaries built beside the tests and a
// way to run a program and collect its exit code.
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

std::filesystem::path RegSvrProgram();
std::filesystem::path TestModuleLibrary();
std::filesystem::path NoExportLibrary();

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not end normally
    std::string output;  // standard output and error together
};

// Runs the program with the arguments (no shell) and waits for it.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace zb::test
