#pragma once
// Helpers of the export tests: templates with a picture beside them, outside
// PDF checkers run on written files, and the fixed clock of golden files.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

// Writes the template (and a small PNG "logo.png" beside it) into a new
// scratch folder; returns the template's path.
std::filesystem::path WriteReportTemplate(const std::string& xml);

// The inflated content streams of the pages, in file order.
std::vector<std::string> PageContents(const std::string& pdf);

// Runs a command line; returns its standard output, and the exit code in status.
std::string RunCommand(const std::string& command, int& status);

// 2026-01-02 03:04:05 local time.
std::time_t FixedTime();

}  // namespace zb::test
