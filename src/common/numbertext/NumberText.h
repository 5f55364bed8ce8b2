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

// True when DoubleToText writes x as a number: finite and inside +-DBL_MAX,
// which mark a value that no double holds.
bool IsWrittenAsNumber(double x);

// The double nearest to x written with 15 significant digits, as many as
// every decimal text of a double keeps: a value converted between units
// loses its last bits' noise. x itself when not finite.
double RoundToShownDigits(double x);

// The most decimals a shown number has: 15 significant digits of a value
// from 1e-15 up.
constexpr int kMaxShownDecimals = 29;

// The text of a process value wherever it is shown: DoubleToText when that
// reads back as x, else x with up to 15 significant digits (0.0000015 stays
// 0.0000015, not 0.000002) and at most kMaxShownDecimals decimals. Ordinary
// values look as DoubleToText shows them; the text is the number meant. A
// value no field can show (1e-320) is shown as DoubleToText shows it (0.0).
std::string ShownNumberText(double x, char decimalSeparator = '.');

// The text of a computed value (a converted value, a result's flow or curve
// value): DoubleToText from 0.1 up, where six decimals keep six significant
// digits; below, six significant digits (0.000000680389, not 0.000001) with
// at most kMaxShownDecimals decimals. Zero is 0.0, never signed.
std::string ComputedNumberText(double x, char decimalSeparator = '.');

// True when a and b are one number as a project file keeps it: alike to 15
// significant digits, or one of them is the other as older versions saved
// it, with six decimals (0.000009 for 0.0000088, 0.0 for 0.0000001).
bool IsSameSavedNumber(double a, double b);

// True when a and b are alike to 15 significant digits (RoundToShownDigits).
bool IsSameToShownDigits(double a, double b);

// True when saved is value written with six decimals and read back.
bool IsSixDecimalsOf(double saved, double value);

// x rounded to n significant digits, half away from zero; n <= 1 counts as 1.
// 0.0 for zero, x itself when not finite.
double RoundToSignificantDigits(double x, std::int32_t n);

// True when a and b differ by at most a thousandth of the larger magnitude;
// a number that is not finite is equal only to itself (NaN to nothing).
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
