#pragma once
// Tracks the largest number of decimals seen over a series of values so they
// can all be shown with the same number of decimals.
#include <cstdint>
#include <string>

class CDecimalFormat {
public:
    CDecimalFormat() = default;
    ~CDecimalFormat() = default;

    std::int32_t GetDecimals() const { return m_maxDecimals; }

    // The decimals of FormatSignificant(x, n, drop); stored when reset is set
    // or when it exceeds the largest number stored so far. Returns the count.
    std::int32_t CountDecimals(double x, std::int32_t n, bool reset, bool drop);

    // x with the stored number of decimals.
    std::string Format(double x, char decimalSeparator = '.') const;

private:
    std::int32_t m_maxDecimals = 0;
};
