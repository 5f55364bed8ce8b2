#pragma once
// Reading a number that a user typed, with the decimal separator named
// explicitly instead of taken from the process locale.
#include <optional>
#include <string_view>

// The number at the start of the text, as atof reads one: leading white
// space, an optional sign, digits with at most one decimalSeparator, and an
// optional exponent; whatever follows is ignored. A text that does not begin
// with a number gives 0.0. Never a value that is not finite: "inf" and "nan"
// are no numbers (0.0), and a magnitude beyond the largest double gives the
// largest double with the number's sign.
double TextToDouble(std::string_view text, char decimalSeparator = '.');

// The same number, or none when the text does not begin with one: a text
// without a digit there (empty, or only a sign or a separator) holds none.
std::optional<double> LeadingNumber(std::string_view text, char decimalSeparator = '.');
