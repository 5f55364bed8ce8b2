#pragma once
// Where the files of a program's log live, derived from its executable path.
#include <filesystem>
#include <string>
#include <string_view>

namespace zb {

// The configuration file: the executable path with ".logcfg" in place of a
// four-character extension such as ".exe" (Zentrobalt.exe -> Zentrobalt.logcfg),
// or appended when the file name has none (zentrobalt -> zentrobalt.logcfg).
std::string TraceConfigPath(std::string_view executablePath);

// The default log file without date and ".log": the executable's file name up
// to its last '.', in the state folder (below subfolder when one is given).
// Logs are written data, so they never go beside the executable.
std::string TraceLogFileStem(std::string_view executablePath, std::string_view subfolder);

// The lock file that serialises writers of every log of programs with this
// executable file name: in the state folder beside the logs, which only this
// user can write (a fixed name in a shared folder could be taken by another).
std::filesystem::path TraceLockPath(std::string_view executablePath);

}  // namespace zb
