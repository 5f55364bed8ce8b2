#pragma once
// Fixed-point number text that never depends on the process locale: the digits
// of printf's "%.*f" under the C locale, with an explicit decimal separator
// for display texts.
#include <string>

namespace zb {

// The text of "%.<decimals>f" in the C locale ("inf", "-inf", "nan" for the
// non-finite values); negative decimals count as 0.
std::string FormatFixed(double value, int decimals);

// Replaces the decimal point of a C-locale number text by separator.
void ApplyDecimalSeparator(std::string& text, char separator);

}  // namespace zb
