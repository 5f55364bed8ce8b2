/*
 * Copies the spans between hits and the replacement into a new string, searching the original from
 * just behind each hit.
 */
#include "platform/text/ReplaceAll.h"

namespace zb {

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    if (what.empty())
        return text;
    std::size_t at = text.find(what);
    // Without a hit the moved-in text is returned as it is, and no copy is built.
    if (at == std::string::npos)
        return text;
    std::string result;
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(what, from)) {
        result.append(text, from, at - from);
        result.append(with);
        from = at + what.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

}  // namespace zb
