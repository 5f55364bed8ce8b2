/*
 * Tests how CCommandLineInfo turns an argument list into a shell command, a file and a printer
 * name. With no file the command is FileNew, and a bare path opens the file. A /p flag in either
 * case, with a slash or a dash, prints it. A /pt flag prints to the printer named next and ignores
 * the arguments after that.
 */
#include "app/model/CCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

using Command = CCommandLineInfo::ShellCommand;

TEST(CommandLineInfoTest, ArgumentsGiveTheShellCommandItsFileAndPrinter)
{
    const struct {
        std::vector<std::string> arguments;
        Command command;
        const char* file;
        const char* printer;
    } cases[] = {
        {{}, Command::FileNew, "", ""},
        {{"/home/u/water.zbt"}, Command::FileOpen, "/home/u/water.zbt", ""},
        {{"/p", "/home/u/water.zbt"}, Command::FilePrint, "/home/u/water.zbt", ""},
        {{"-P", "water.zbt"}, Command::FilePrint, "water.zbt", ""},
        {{"/pt", "water.zbt", "Lab Printer", "driver", "port"}, Command::FilePrintTo, "water.zbt", "Lab Printer"},
        {{"/PT", "/p.zbt", "/printers/lab"}, Command::FilePrintTo, "/p.zbt", "/printers/lab"},
        // Unknown flags and blanks are left out; a second file is ignored.
        {{"-Embedding", "", "a.zbt", "b.zbt"}, Command::FileOpen, "a.zbt", ""},
        {{"/p"}, Command::FilePrint, "", ""},
    };
    // The file name also labels a failing command check.
    for (const auto& c : cases) {
        const CCommandLineInfo info(c.arguments);
        EXPECT_EQ(info.m_shellCommand, c.command) << c.file;
        EXPECT_EQ(info.m_fileName, c.file);
        EXPECT_EQ(info.m_printerName, c.printer);
    }
}

}  // namespace
