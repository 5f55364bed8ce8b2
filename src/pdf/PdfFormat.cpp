/*
 * Turns numbers, text and names into the forms the PDF writer puts into the file, and template
 * lengths into points.
 */
#include "pdf/PdfFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string FormatNumber(double value)
{
    // Rounds half up at the third decimal: 0.0625 gives floor(62.5 + 0.5) / 1000 = 0.063, and
    // -0.0625 gives floor(-62.5 + 0.5) / 1000 = -0.062.
    const double rounded = std::floor(value * 1000.0 + 0.5) / 1000.0;
    if (!std::isfinite(rounded))
        return "0.000000";
    // Fixed notation of the largest finite double needs a little over 300 digits plus six
    // decimals, so 400 bytes always hold it.
    char buffer[400];
    // Adding 0.0 turns a negative zero into positive zero, so the sign is not written for it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded + 0.0, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string ExpandLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end, with no "n" after it, is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string EscapeStringLiteral(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            result += '\\';
        result += c;
    }
    return result;
}

std::string EscapeString(std::string_view text)
{
    return EscapeStringLiteral(ExpandLineBreaks(text));
}

std::string EscapeName(std::string_view text)
{
    static constexpr std::string_view kDelimiters = "#()<>[]{}/%";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126 || kDelimiters.find(c) != std::string_view::npos) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result;
}

double ToPoints(int value)
{
    // 254 tenths of a millimetre and 72 points each make an inch: 2100 (210 mm) gives 595.2755906
    // points.
    return value / 254.0 * 72.0;
}
