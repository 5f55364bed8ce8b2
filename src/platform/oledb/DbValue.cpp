/*
 * Converts stored database values to whole numbers, doubles and text; a text counts as a number
 * only when the whole trimmed text parses.
 */
#include "platform/oledb/DbValue.h"

#include "platform/text/Trim.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zb {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

template <class T> std::optional<T> ParseWhole(std::string_view text)
{
    text = Trim(text, kBlanks);
    // std::from_chars rejects a leading '+', so one is dropped here; "++1" still fails because the
    // second '+' remains.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check rejects trailing characters such as "42abc"; a text of blanks only trims to
    // empty and fails too.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int64_t> RealToInt64(double value)
{
    // Rounds by the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
    // NaN fails the check below.
    const double rounded = std::nearbyint(value);
    // 2^63 is exact as a double; the range check keeps the cast defined.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<int64_t>(rounded);
}

}  // namespace

std::optional<int64_t> DbValueToInt64(const DbValue& value)
{
    if (const auto* integer = std::get_if<int64_t>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value))
        return RealToInt64(*real);
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Integer parsing comes first so that texts above 2^53 keep their exact value;
        // "9223372036854775808" overflows int64, parses as a double and then fails the range
        // check.
        if (auto integer = ParseWhole<int64_t>(*text))
            return integer;
        if (auto real = ParseWhole<double>(*text))
            return RealToInt64(*real);
    }
    return std::nullopt;
}

std::optional<double> DbValueToDouble(const DbValue& value)
{
    if (const auto* integer = std::get_if<int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* text = std::get_if<std::string>(&value))
        return ParseWhole<double>(*text);
    return std::nullopt;
}

std::string DbValueToText(const DbValue& value)
{
    if (const auto* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) {
        char buffer[64];
        // 64 bytes hold any shortest double form; for example 0.1 gives "0.1" and 1e300 gives
        // "1e+300".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* blob = std::get_if<DbBlob>(&value))
        return std::string(blob->begin(), blob->end());
    return {};
}

}  // namespace zb
