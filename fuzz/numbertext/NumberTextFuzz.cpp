// Runs every number-text helper on a double and a digit count from the
// input. Each must end (libFuzzer's time limit catches a loop that does not)
// and answer within its contract.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/numbertext/CDecimalFormat.h"
#include "common/numbertext/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(double) + sizeof(int32_t))
        return 0;
    double x = 0;
    int32_t digits = 0;
    std::memcpy(&x, data, sizeof x);
    std::memcpy(&digits, data + sizeof x, sizeof digits);
    const double other = size >= 2 * sizeof(double) + sizeof(int32_t) ? [&] {
        double value = 0;
        std::memcpy(&value, data + sizeof x + sizeof digits, sizeof value);
        return value;
    }() : x;

    if (DoubleToText(x).empty() || DoubleToText(x, ',').empty())
        std::abort();
    const double rounded = RoundToSignificantDigits(x, digits);
    if (std::isfinite(x) && std::isnan(rounded))
        std::abort();
    (void)RoundSignificant(x, digits);
    if (FormatSignificant(x, digits, true).empty() || FormatSignificantWithPoint(x, digits, false).empty())
        std::abort();
    const double decade = DecadeOf(x, digits);
    if (!std::isfinite(decade) || decade < 0)
        std::abort();
    (void)IsAlmostEqual(x, other);
    (void)IsWithinTolerance(x, other, std::fabs(other));

    CDecimalFormat format;
    const int32_t count = format.CountDecimals(x, digits, false, (data[0] & 1) != 0);
    if (count < 0 || format.GetDecimals() != count)
        std::abort();
    if (count < 400)  // beyond, the text would be needlessly large
        (void)format.Format(other, ',');
    return 0;
}
