#include "common/numbertext/NumberText.h"

#include "common/numbertext/FixedFormat.h"

#include "common/numbertext/TextToDouble.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

enum class BareSeparator { AppendZero, Drop };

// Trims the trailing zeros of a fixed-point text written with '.', settles a
// bare point and puts in the caller's separator.
std::string TrimFixedText(std::string text, BareSeparator bare, char decimalSeparator)
{
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') {
        if (bare == BareSeparator::Drop)
            text.pop_back();
        else
            text.push_back('0');
    }
    zb::ApplyDecimalSeparator(text, decimalSeparator);
    return text;
}

// 10^(n-1) by repeated multiplication; stops once infinite, where further
// steps change nothing.
double PowerOfTenForDigits(std::int32_t n)
{
    double p = 1.0;
    for (std::int32_t i = 1; i < n && std::isfinite(p); ++i)
        p *= 10.0;
    return p;
}

// The rounding shared by RoundToSignificantDigits and RoundSignificant. Every
// power of ten comes from repeated steps of 10, so the result carries their
// rounding (0.00123456 to 2 digits is 12 x 0.0001 = 0.0012000000000000001).
double RoundToDigits(double x, std::int32_t n)
{
    if (x == 0.0)
        return 0.0;
    if (!std::isfinite(x))
        return x;

    const double sign = x < 0.0 ? -1.0 : 1.0;
    double m = std::fabs(x);
    const double p = PowerOfTenForDigits(n);
    // More digits than any double holds: nothing to round. Going on would
    // scale m to infinity and multiply it by a factor that underflows to 0.
    if (!std::isfinite(p * 10.0))
        return x;

    int exponent = 0;
    while (m < p) {
        m *= 10.0;
        ++exponent;
    }
    while (p * 10.0 < m) {
        m /= 10.0;
        --exponent;
    }
    // A little over one half, so that values printing as an exact half round up.
    m = std::trunc(m + 0.5000000000001);

    double factor = 1.0;
    for (; exponent < 0; ++exponent)
        factor *= 10.0;
    for (; exponent > 0; --exponent)
        factor /= 10.0;
    return m * factor * sign;
}

}  // namespace

std::string DoubleToText(double x, char decimalSeparator)
{
    if (x <= -DBL_MAX)
        return "-INF";
    if (x >= DBL_MAX)
        return "INF";
    if (std::isnan(x))
        return "NaN";
    return TrimFixedText(zb::FormatFixed(x, 6), BareSeparator::AppendZero, decimalSeparator);
}

double RoundToShownDigits(double x)
{
    if (!std::isfinite(x))
        return x;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
    return TextToDouble(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

std::string ShownNumberText(double x, char decimalSeparator)
{
    // A field is no place for the digits of a value beyond them (1e-320).
    constexpr std::size_t kMaxShownDecimals = 20;

    if (!std::isfinite(x) || TextToDouble(DoubleToText(x)) == x)
        return DoubleToText(x, decimalSeparator);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, RoundToShownDigits(x), std::chars_format::fixed);
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    const std::size_t point = text.find('.');
    if (text.empty() || (point != std::string::npos && text.size() - point - 1 > kMaxShownDecimals))
        return DoubleToText(x, decimalSeparator);
    if (point == std::string::npos)
        text += ".0";
    zb::ApplyDecimalSeparator(text, decimalSeparator);
    return text;
}

double RoundToSignificantDigits(double x, std::int32_t n)
{
    return RoundToDigits(x, n);
}

double RoundSignificant(double x, std::int32_t n)
{
    if (n < 1)
        return x;
    return RoundToDigits(x, n);
}

bool IsWithinTolerance(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool IsAlmostEqual(double a, double b)
{
    const double tolerance = std::fmax(std::fabs(a), std::fabs(b)) / 1000.0;
    return IsWithinTolerance(a, b, tolerance);
}

std::string FormatSignificant(double x, std::int32_t n, bool dropBareSeparator, char decimalSeparator)
{
    const double y = RoundSignificant(x, n);
    if (std::isnan(y))
        return "NaN";
    if (std::isinf(y))
        return y >= 0.0 ? "INF" : "-INF";
    const BareSeparator bare = dropBareSeparator ? BareSeparator::Drop : BareSeparator::AppendZero;
    return TrimFixedText(zb::FormatFixed(y, 10), bare, decimalSeparator);
}

std::string FormatSignificantWithPoint(double x, std::int32_t n, bool dropBareSeparator)
{
    return FormatSignificant(x, n, dropBareSeparator, '.');
}

double DecadeOf(double x, std::int32_t n)
{
    if (n < 1 || x == 0.0 || !std::isfinite(x))
        return 0.0;
    const double m = std::fabs(x) / PowerOfTenForDigits(n);
    double decade = 1.0;
    // Stops at the smallest decade a double holds: below it the next step
    // would underflow to 0 and the upward walk would never end.
    while (m < decade && decade / 10.0 > 0.0)
        decade /= 10.0;
    while (decade * 10.0 < m)
        decade *= 10.0;
    return decade;
}
