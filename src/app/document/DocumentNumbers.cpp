/*
 * Converts the project document's numbers between double or int32 and text without using the
 * process locale. The three double writers build on one another: the plain six-decimal form comes
 * first, a shortest fixed-point form is used when the plain one does not read back through
 * ParseDocumentNumber, and the internal variant accepts a looser match before that. Reading trims
 * blanks, takes the sign itself and checks the rest with IsUnsignedDecimal before std::from_chars
 * converts it.
 */
#include "app/document/DocumentNumbers.h"

#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"
#include "platform/text/LeadingInteger.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits that start text, taken off it; how many there were.
std::size_t TakeDigits(std::string_view& text)
{
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count]))
        ++count;
    text.remove_prefix(count);
    return count;
}

// Digits with at most one point, then an optional exponent, and nothing more.
bool IsUnsignedDecimal(std::string_view text)
{
    // Example: ".5" and "5." each pass with one digit, "." fails with none, and "1e" fails for
    // lack of exponent digits.
    std::size_t digits = TakeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        digits += TakeDigits(text);
    }
    if (digits == 0)
        return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            text.remove_prefix(1);
        if (TakeDigits(text) == 0)
            return false;
    }
    return text.empty();
}

}  // namespace

std::string FormatDocumentDouble(double value)
{
    return zb::FormatFixed(value, 6);
}

std::string FormatExactDocumentDouble(double value)
{
    const std::string text = FormatDocumentDouble(value);
    // A text that does not parse yields no value, which never equals value, so it falls through to
    // the exact form.
    if (!std::isfinite(value) || ParseDocumentNumber(text) == value)
        return text;
    // Room for the longest fixed form of a double: 309 digits before the
    // point, or 1074 after it for the smallest subnormal.
    char buffer[1100];
    // With no precision given, to_chars writes the shortest fixed text that reads back exactly,
    // e.g. 0.1234567 rather than the six-decimal 0.123457.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : text;
}

std::string FormatInternalDocumentDouble(double value)
{
    const std::string text = FormatDocumentDouble(value);
    if (std::isfinite(value) && IsSameToShownDigits(ParseDocumentNumber(text).value_or(NAN), value))
        return text;
    return FormatExactDocumentDouble(value);
}

std::string FormatDocumentInt(std::int32_t value)
{
    return std::to_string(value);
}

std::optional<double> ParseDocumentNumber(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == '-';
    // The sign is taken here because std::from_chars accepts a leading '-' but not '+'. Applying
    // it afterwards makes "-0" and an underflowing negative read as -0.0.
    if (!text.empty() && (negative || text.front() == '+'))
        text.remove_prefix(1);
    if (!IsUnsignedDecimal(text))
        return std::nullopt;
    double value = 0.0;
    // IsUnsignedDecimal has already checked that the whole text is one number, so end needs no
    // check. On result_out_of_range, from_chars leaves value untouched.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest double there is no number; below the smallest, 0.
        if (TextToDouble(text) != 0.0)
            return std::nullopt;
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t ParseDocumentInt(const char* text)
{
    return zb::ParseLeadingInteger(text);
}
