/*
 * Splits a list input's text into entries and measures a list as the length of its joined text.
 * The same measure serves both this append's limit check and the judgment of list inputs.
 */
#include "core/server/ListInput.h"

#include "core/contract/CoreInputs.h"
#include "platform/text/Trim.h"

namespace zb {

size_t ListLength(const std::vector<std::string>& list)
{
    size_t length = 0;
    for (const std::string& entry : list)
        length += entry.size() + 1;
    return length;
}

bool AppendListInput(std::vector<std::string>& list, std::string_view text)
{
    if (!ListInputFits(ListLength(list), text))
        return false;
    std::string_view rest = Trim(text, kListInputWhiteSpace);
    // For example, "a;;b;" appends "a", "", and "b", and then nothing more, because the rest after
    // the last ";" is empty.
    for (size_t separator = rest.find(';'); separator != std::string_view::npos; separator = rest.find(';')) {
        list.emplace_back(rest.substr(0, separator));
        rest.remove_prefix(separator + 1);
    }
    if (!rest.empty())
        list.emplace_back(rest);
    return true;
}

}  // namespace zb
