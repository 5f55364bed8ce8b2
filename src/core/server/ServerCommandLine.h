#pragma once
// What the core server was started to do, read from its command line.
#include <string_view>

namespace zb {

enum class ServerCommand { Serve, Register, Unregister };

// "UNREGSERVER" or "REGSERVER" anywhere in the line, in any case, selects the
// registration; the longer word is tested first since it holds the shorter.
ServerCommand ParseServerCommand(std::string_view commandLine);

}  // namespace zb
