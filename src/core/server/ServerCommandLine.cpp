/*
 * Lowercases the line once and searches it for the registration words as substrings, so any prefix
 * or surrounding text is allowed.
 */
#include "core/server/ServerCommandLine.h"

#include "platform/text/AsciiCase.h"

#include <string>

namespace zb {

ServerCommand ParseServerCommand(std::string_view commandLine)
{
    const std::string line = AsciiToLower(commandLine);
    if (line.find("unregserver") != std::string::npos)
        return ServerCommand::Unregister;
    if (line.find("regserver") != std::string::npos)
        return ServerCommand::Register;
    // Any other line, including an empty one, starts the server.
    return ServerCommand::Serve;
}

}  // namespace zb
