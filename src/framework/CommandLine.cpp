#include "framework/CommandLine.h"

#include "platform/text/Trim.h"

#include <algorithm>

namespace zb {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

// Takes the argument off the front of the text up to `end`; the end character
// goes with it, and after a closing quote the character that follows too. An
// end that is missing or comes first leaves the whole text as the argument.
std::string TakeUntil(std::string_view& text, char end)
{
    const size_t at = text.find(end);
    if (at == std::string_view::npos || at == 0) {
        std::string argument(text);
        text = {};
        return argument;
    }
    std::string argument(text.substr(0, at));
    text.remove_prefix(std::min(text.size(), at + (end == '"' ? 2 : 1)));
    return argument;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    std::string_view text = Trim(commandLine, kWhiteSpace);
    while (!text.empty()) {
        if (text.front() == '"') {
            text.remove_prefix(1);
            arguments.push_back(TakeUntil(text, '"'));
        } else {
            arguments.push_back(TakeUntil(text, ' '));
        }
    }
    return arguments;
}

}  // namespace zb
