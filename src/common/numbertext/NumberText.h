#pragma once
// The one rule by which numbers become text, plus significant-digit rounding
// and the tolerant comparison used for process values.
//
// Texts are built with '.' and never read the process locale; display code
// passes the language's decimal separator explicitly, while files and SQL
// texts keep the default '.'.
#include <cstdint>
#include <string>

// "-INF" at or below -DBL_MAX, "INF" at or above DBL_MAX, "NaN"; otherwise
// six decimals with trailing zeros removed, keeping one digit after the
// separator (12.0, 12.5, 0.123457, -0.0).
std::string DoubleToText(double x, char decimalSeparator = '.');

// The double nearest to x written with 15 significant digits, as many as
// every decimal text of a double keeps: a value converted between units
// loses its last bits' noise. x itself when not finite.
double RoundToShownDigits(double x);

// The text of a process value wherever it is shown: DoubleToText when that
// reads back as x, else x with up to 15 significant digits (0.0000015 stays
// 0.0000015, not 0.000002) unless that needs more than 20 decimals. Ordinary
// values look as DoubleToText shows them; the text is the number meant.
std::string ShownNumberText(double x, char decimalSeparator = '.');

// x rounded to n significant digits, half away from zero; n <= 1 counts as 1.
// 0.0 for zero, x itself when not finite.
double RoundToSignificantDigits(double x, std::int32_t n);

// True when a and b differ by at most a thousandth of the larger magnitude.
bool IsAlmostEqual(double a, double b);

// True when |a - b| <= tolerance; a NaN is equal to nothing.
bool IsWithinTolerance(double a, double b, double tolerance);

// As RoundToSignificantDigits, but x unchanged for n below 1.
double RoundSignificant(double x, std::int32_t n);

// RoundSignificant(x, n) with ten decimals and trailing zeros removed; a bare
// separator left at the end is dropped or followed by "0".
std::string FormatSignificant(double x, std::int32_t n, bool dropBareSeparator, char decimalSeparator = '.');

// FormatSignificant, always with '.' as decimal separator.
std::string FormatSignificantWithPoint(double x, std::int32_t n, bool dropBareSeparator);

// The power of ten d with d <= |x| / 10^(n-1) <= 10 d; 0.0 for n < 1, for zero
// and for values that are not finite.
double DecadeOf(double x, std::int32_t n);
