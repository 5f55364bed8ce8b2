#pragma once
// The entry of the core server program: registration from the command line,
// or the device database opened, the class object registered and the
// client's calls served until the core object is released.
#include <string>
#include <vector>

namespace zb {

// Exit code when the device database cannot be opened at start (-1 on the
// platform this program came from; exit codes here are 0..255).
constexpr int kCoreStartFailureExitCode = 255;

// Exit code when REGSERVER or UNREGSERVER could not change the registry.
constexpr int kRegistrationFailureExitCode = 1;

// `arguments` is the command line after the program name.
int CoreServerMain(const std::vector<std::string>& arguments);

}  // namespace zb
