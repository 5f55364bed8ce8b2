/*
 * Parses and formats the text forms of template attributes. ParseReportInt clamps through
 * ClampReportValue, and the coordinate, font-size and four-value readers build on it, so their
 * integers stay within plus or minus kReportValueLimit. Colours are packed and unpacked with the
 * ReportTypes helpers. RotatePoint and the number-form pair IsReportNumber and ReportNumberValue
 * stand apart from the attribute readers.
 */
#include "reports/lib/ReportValueForms.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/HexDigits.h"
#include "platform/text/LeadingInteger.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Saturates rather than wraps: 3000000 gives kReportValueLimit and -3000000 its negative.
std::int32_t ClampReportValue(std::int64_t value)
{
    if (value > kReportValueLimit) {
        return kReportValueLimit;
    }
    if (value < -kReportValueLimit) {
        return -kReportValueLimit;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t ParseReportInt(std::string_view text)
{
    return ClampReportValue(zb::ParseLeadingInteger(text));
}

std::int32_t ParseReportCoordinate(std::string_view text)
{
    // Each sign starts a new number that keeps the sign as its first character; a number is added
    // when the next sign or the end arrives. "100+50-20" adds 100, then +50 for 150, then -20 for
    // 130.
    std::int64_t total = 0;
    std::string number;
    auto addNumber = [&] {
        total += ParseReportInt(number);
        // Clamping after every addition keeps the running total small however many terms follow.
        total = ClampReportValue(total);
    };
    for (const char c : text) {
        if (IsDigit(c)) {
            if (number.size() < 16) {  // more digits change nothing after clamping
                number += c;
            }
        } else if (c == '+' || c == '-') {
            addNumber();
            // A lone sign with no digits after it adds 0, as ParseReportInt reads "-" as 0.
            number.assign(1, c);
        }
    }
    addNumber();
    return ClampReportValue(total);
}

ReportColor ParseReportColor(std::string_view text)
{
    std::size_t begin = 0;
    // '#' and blanks may be mixed at the front, so "# ff0000" reads as red.
    while (begin < text.size() && (text[begin] == '#' || text[begin] == ' ')) {
        ++begin;
    }
    std::size_t end = text.size();
    while (end > begin && IsCSpace(text[end - 1])) {
        --end;
    }
    const std::string rest = zb::AsciiToLower(text.substr(begin, end - begin));
    // Any length but six, such as "fff" or "ff00001", is black.
    if (rest.size() != 6) {
        return 0;
    }
    int bytes[3] = {0, 0, 0};
    for (int pair = 0; pair < 3; ++pair) {
        const int high = zb::HexDigitValue(rest[static_cast<std::size_t>(pair * 2)]);
        const int low = zb::HexDigitValue(rest[static_cast<std::size_t>(pair * 2 + 1)]);
        // A character for which HexDigitValue answers a negative value counts as 0 in its place,
        // so "zz00ff" gives red 0, green 0, blue 255.
        bytes[pair] = (high < 0 ? 0 : high * 16) + (low < 0 ? 0 : low);
    }
    return MakeReportColor(bytes[0], bytes[1], bytes[2]);
}

bool ParseReportBool(std::string_view text)
{
    return AsciiToUpper(text) == "TRUE";
}

std::int32_t ParseReportFontSize(std::string_view text, bool& points)
{
    std::string size = zb::AsciiToLower(text);
    points = false;
    // Only text ending in "pt" counts as points; "11pt" is read as "11".
    if (size.size() >= 2 && size.compare(size.size() - 2, 2, "pt") == 0) {
        points = true;
        while (!size.empty() && (size.back() == 'p' || size.back() == 't')) {
            size.pop_back();
        }
    }
    return ParseReportInt(size);
}

std::string FormatReportColor(ReportColor color, bool upperCase)
{
    char text[16];
    // '#', six hex digits and the terminator need 8 chars; each component is 0 to 255, so it
    // always takes two digits.
    std::snprintf(text, sizeof text, upperCase ? "#%02X%02X%02X" : "#%02x%02x%02x", RedOf(color), GreenOf(color),
                  BlueOf(color));
    return text;
}

std::array<std::int32_t, 4> ParseReportFourValues(std::string_view text)
{
    std::int32_t found[4] = {0, 0, 0, 0};  // top, left, bottom, right
    std::string_view rest = text;
    int index = 0;
    // Three values end with ';' and the fourth takes the rest. "10;20;30;40" returns 20, 10, 40,
    // 30; "10;;30;40" stops at the empty field and returns 0, 10, 0, 0.
    for (; index < 3; ++index) {
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos || semicolon == 0) {
            break;
        }
        found[index] = ParseReportInt(rest.substr(0, semicolon));
        rest.remove_prefix(semicolon + 1);
    }
    if (index == 3) {
        found[3] = ParseReportInt(rest);
    }
    // Reorders top, left, bottom, right into left, top, right, bottom.
    return {found[1], found[0], found[3], found[2]};
}

std::string FormatReportFourValues(const std::array<std::int32_t, 4>& values)
{
    // Writes values[1], [0], [3], [2], that is top;left;bottom;right, as ParseReportFourValues
    // reads them.
    return std::to_string(values[1]) + ";" + std::to_string(values[0]) + ";" + std::to_string(values[3]) + ";" +
        std::to_string(values[2]);
}

std::string UnescapeReportText(std::string text)
{
    static constexpr std::string_view kEscapes[][2] = {
        {"\\n", "\n"}, {"\\t", "\t"}, {"\\r", "\r"},  {"\\b", "\b"}, {"\\f", "\f"},
        {"\\v", "\v"}, {"\\'", "'"},  {"\\\"", "\""}, {"\\?", "?"},  {"\\\\", "\\"},
    };
    // Each pass works on the result of the ones before, so the text backslash, backslash, n
    // becomes a backslash followed by a line break.
    for (const auto& escape : kEscapes) {
        text = ReplaceAll(std::move(text), escape[0], escape[1]);
    }
    return text;
}

void RotatePoint(std::int32_t cx, std::int32_t cy, ReportPoint& point, double angle)
{
    constexpr double kPi = 3.14159265359;
    const double dx = static_cast<double>(point.x) - cx;
    const double dy = static_cast<double>(point.y) - cy;
    // The radius is rounded half up to a whole number before the angle is taken.
    const double r = std::trunc(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
    if (r == 0.0) {
        return;
    }
    const double e = dy / r;
    if (e < -1.0 || e > 1.0) {
        return;
    }
    // acos(dy / r) is the angle from the y axis, so 90 minus it is the angle from the x axis.
    // Centre (0,0), point (10,0), angle 270: r 10, own 0, theta 90 degrees, giving (0,10).
    const double own = 90.0 - std::acos(e) * 180.0 / kPi;
    const double theta = ((360.0 - angle) + own) * kPi / 180.0;
    // Each coordinate is rounded half up and converted with TruncToInt.
    point.x = TruncToInt(cx + std::trunc(std::floor(std::cos(theta) * r + 0.5)));
    point.y = TruncToInt(cy + std::trunc(std::floor(std::sin(theta) * r + 0.5)));
}

bool IsReportNumber(std::string_view text, char decimalSeparator)
{
    bool separatorSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            continue;
        }
        // A sign counts only at index 0, so "1-2" fails.
        if (i == 0 && (c == '+' || c == '-')) {
            continue;
        }
        // A second separator fails: with ',' the text "1,2,3" is not a number.
        if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

double ReportNumberValue(std::string_view text, char decimalSeparator)
{
    std::string plain(text);
    bool negative = false;
    // The sign is taken off and applied at the end, as from_chars does not accept a leading '+'.
    if (!plain.empty() && (plain[0] == '+' || plain[0] == '-')) {
        negative = plain[0] == '-';
        plain.erase(0, 1);
    }
    for (char& c : plain) {
        if (c == decimalSeparator) {
            c = '.';
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // A long digit run before the separator is huge; after it, tiny.
        const std::size_t firstNonZero = plain.find_first_not_of('0');
        // "1" followed by 400 zeros gives the largest double; "0.000…1" finds '.' first and gives
        // 0.
        const bool huge = firstNonZero != std::string::npos && plain[firstNonZero] != '.';
        value = huge ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        // Texts with no digits, such as "" or ".", fail to parse and give 0.
        value = 0.0;
    }
    return negative ? -value : value;
}
