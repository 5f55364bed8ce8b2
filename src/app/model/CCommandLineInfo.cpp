/*
 * Reads the shell's arguments in order into a command, a file name and a printer name. The
 * constructor then turns a bare file argument into an open command.
 */
#include "app/model/CCommandLineInfo.h"

#include "platform/text/AsciiCase.h"

namespace {

// The flag's name without its '-' or '/'; empty when the argument is no flag.
std::string FlagName(const std::string& argument)
{
    // A lone "-" or "/" is too short to be a flag, so it is taken as a file name.
    if (argument.size() < 2)
        return {};
    const std::string name = zb::AsciiToLower(std::string_view(argument).substr(1));
    if (argument[0] == '-')
        return name;
    // Any other argument starting with '/', such as an absolute path, stays a file name.
    if (argument[0] == '/' && (name == "p" || name == "pt"))
        return name;
    return {};
}

}  // namespace

CCommandLineInfo::CCommandLineInfo(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        ParseParam(argument);
    // This runs after every argument is read, so a print flag before or after the file keeps its
    // print command.
    if (m_shellCommand == ShellCommand::FileNew && !m_fileName.empty())
        m_shellCommand = ShellCommand::FileOpen;
}

void CCommandLineInfo::ParseParam(const std::string& argument)
{
    const std::string flag = FlagName(argument);
    // A printer is taken only when "/pt" came before it. A third plain argument, or a second one
    // without "/pt", is dropped.
    if (flag == "p")
        m_shellCommand = ShellCommand::FilePrint;
    else if (flag == "pt")
        m_shellCommand = ShellCommand::FilePrintTo;
    else if (!flag.empty() || argument.empty())
        return;
    else if (m_fileName.empty())
        m_fileName = argument;
    else if (m_shellCommand == ShellCommand::FilePrintTo && m_printerName.empty())
        m_printerName = argument;
}
