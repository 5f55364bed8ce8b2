#pragma once
// Splitting of a command-line text into arguments: a blank ends an argument,
// and a double quote at the start of one runs to the next double quote (both
// quotes and the character after the closing one are dropped).
#include <string>
#include <string_view>
#include <vector>

namespace zb {

std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace zb
