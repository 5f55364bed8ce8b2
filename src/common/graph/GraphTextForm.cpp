/*
 * Splits and trims the fields of the graph picture's text form: TakeField consumes one field from
 * the front of a view, while TrimRecord and TrimTextEnd strip the characters IsTrimmed names from
 * the ends without copying.
 */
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
    // Skipping end + 1 drops the separator too, so the next call starts at the following field.
    rest.remove_prefix(end + 1);
    return field;
}

namespace {

// Blanks, line ends, tabs, backspaces and "|".
bool IsTrimmed(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\b' || c == '|';
}

}  // namespace

std::string_view TrimRecord(std::string_view record)
{
    size_t first = 0;
    while (first < record.size() && IsTrimmed(record[first]))
        ++first;
    return TrimTextEnd(record.substr(first));
}

std::string_view TrimTextEnd(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsTrimmed(text[end - 1]))
        --end;
    return text.substr(0, end);
}

}  // namespace zb::graphtext
