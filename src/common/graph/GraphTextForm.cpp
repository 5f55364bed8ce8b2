#include "common/graph/GraphTextForm.h"

#include <algorithm>
#include <charconv>
#include <limits>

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

int32_t ParseInt32(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        magnitude = std::min(kLimit, magnitude * 10 + (field[i] - '0'));
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}

void AppendNumber(std::string& text, int32_t value)
{
    char digits[16];  // '|', a sign and ten digits
    digits[0] = '|';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

}  // namespace zb::graphtext
