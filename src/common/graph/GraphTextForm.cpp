#include "common/graph/GraphTextForm.h"

#include <algorithm>

namespace zb::graphtext {

std::string_view TakeField(std::string_view& rest, char separator)
{
    const size_t end = rest.find(separator);
    if (end == std::string_view::npos) {
        const std::string_view field = rest;
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
}

namespace {
constexpr std::string_view kTrimmed = " \n\t\r\b|";
}  // namespace

std::string_view TrimRecord(std::string_view record)
{
    const size_t first = record.find_first_not_of(kTrimmed);
    if (first == std::string_view::npos)
        return {};
    const size_t last = record.find_last_not_of(kTrimmed);
    return record.substr(first, last - first + 1);
}

std::string_view TrimTextEnd(std::string_view text)
{
    const size_t last = text.find_last_not_of(kTrimmed);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace zb::graphtext
