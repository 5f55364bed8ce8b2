/*
 * Narrows the view to the characters not in the set; text made only of them gives an empty view.
 */
#include "platform/text/Trim.h"

namespace zb {

std::string_view Trim(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

}  // namespace zb
