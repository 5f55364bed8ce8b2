#include "core/server/ListInput.h"

#include "platform/text/Trim.h"

namespace zb {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

size_t ListLength(const std::vector<std::string>& list)
{
    size_t length = 0;
    for (const std::string& entry : list)
        length += entry.size() + 1;
    return length;
}

}  // namespace

bool AppendListInput(std::vector<std::string>& list, std::string_view text)
{
    std::string_view rest = Trim(text, kWhiteSpace);
    // Each appended piece brings at most its text and one separator.
    if (ListLength(list) + rest.size() + 1 > kMaxListInputLength)
        return false;
    for (size_t separator = rest.find(';'); separator != std::string_view::npos; separator = rest.find(';')) {
        list.emplace_back(rest.substr(0, separator));
        rest.remove_prefix(separator + 1);
    }
    if (!rest.empty())
        list.emplace_back(rest);
    return true;
}

}  // namespace zb
