#pragma once
// The program's command line as the shell hands it over:
//   (nothing)                  a new document
//   FILE                       open FILE
//   /p FILE                    open FILE, print its report on the default printer, end
//   /pt FILE PRINTER           the same on the named printer
// A flag starts with '-', or with '/' when it is one of the flags below (any
// letter case), so that absolute paths stay file names. Unknown flags are
// ignored; the first other argument is the file, the next one the printer.
#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };

    explicit CCommandLineInfo(const std::vector<std::string>& arguments);

    ShellCommand m_shellCommand = ShellCommand::FileNew;
    std::string m_fileName;
    std::string m_printerName;

private:
    void ParseParam(const std::string& argument);
};
