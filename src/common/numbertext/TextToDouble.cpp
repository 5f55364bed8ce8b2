/*
 * Reads the number at the start of a text by copying its sign, digits, one separator and exponent
 * into a C-form string that std::from_chars parses, so the process locale is never read. The sign
 * is kept aside and applied at the end. When from_chars reports the value out of range,
 * DecimalMagnitude decides between overflow and underflow: a leading digit above the ones place
 * gives DBL_MAX, anything else gives 0.0.
 */
#include "common/numbertext/TextToDouble.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The power of ten of the leading digit of a number in C form (digits, an
// optional '.', an optional exponent), for numbers with a nonzero digit.
long DecimalMagnitude(const std::string& number)
{
    const size_t exponentAt = number.find('e');
    const std::string mantissa = number.substr(0, exponentAt);
    long exponent = 0;
    if (exponentAt != std::string::npos) {
        size_t k = exponentAt + 1;
        const bool negative = number[k] == '-';
        if (number[k] == '+' || number[k] == '-')
            ++k;
        for (; k < number.size(); ++k)
            exponent = std::min(exponent * 10 + (number[k] - '0'), 1000000L);
        if (negative)
            exponent = -exponent;
    }
    // A mantissa without a point gets the index past its end, as if a point followed the last
    // digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return -1;  // zero
    // For "123.4" the point is at 3 and the first digit at 0, which gives 2. For "0.05" the point
    // is at 1 and the first digit at 3, which gives -2. Appending "e3" adds 3 to either result.
    const long leading = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return leading + exponent;
}

}  // namespace

double TextToDouble(std::string_view text, char decimalSeparator)
{
    return LeadingNumber(text, decimalSeparator).value_or(0.0);
}

std::optional<double> LeadingNumber(std::string_view text, char decimalSeparator)
{
    size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // The number in the C form that from_chars reads: digits, '.', exponent.
    std::string number;
    size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        number += text[pos++];
        ++digits;
    }
    if (pos < text.size() && text[pos] == decimalSeparator) {
        ++pos;
        number += '.';
        while (pos < text.size() && IsDigit(text[pos])) {
            number += text[pos++];
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t exponentEnd = pos + 1;
        if (exponentEnd < text.size() && (text[exponentEnd] == '+' || text[exponentEnd] == '-'))
            ++exponentEnd;
        // An 'e' with no digits after it, as in "12e" or "12e+", is not part of the number and is
        // left unread.
        if (exponentEnd < text.size() && IsDigit(text[exponentEnd])) {
            number += 'e';
            number.append(text.substr(pos + 1, exponentEnd - pos - 1));
            for (pos = exponentEnd; pos < text.size() && IsDigit(text[pos]); ++pos)
                number += text[pos];
        }
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = DecimalMagnitude(number) > 0 ? DBL_MAX : 0.0;
    else if (error != std::errc())
        value = 0.0;
    // The sign is applied only after parsing, so "-1e999" gives -DBL_MAX and "-0" gives -0.0.
    return negative ? -value : value;
}
