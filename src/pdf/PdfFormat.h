#pragma once
// Numbers, strings and names as the PDF writer puts them into the file, and
// template units (tenths of a millimetre) in points.
#include <string>
#include <string_view>

// Rounded half up to thousandths, six decimals, always with a point whatever
// the locale: 595.2755906 gives "595.276000". Values that are not finite
// give "0.000000" so that the file stays readable.
std::string FormatNumber(double value);

// The two characters backslash and "n" become a line feed.
std::string ExpandLineBreaks(std::string_view text);
// Backslash, "(" and ")" escaped for a string literal.
std::string EscapeStringLiteral(std::string_view text);
// ExpandLineBreaks, then EscapeStringLiteral.
std::string EscapeString(std::string_view text);

// "#" and every byte outside 33..126 or delimiter of PDF as "#xx".
std::string EscapeName(std::string_view text);

double ToPoints(int value);
