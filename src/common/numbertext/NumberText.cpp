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

// As many significant digits as every decimal text of a double keeps.
constexpr int kShownDigits = 15;

// The double nearest to x written with n significant digits (1 to 17); x
// itself when not finite.
double NearestWithDigits(double x, int n)
{
    if (!std::isfinite(x))
        return x;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, n - 1);
    return TextToDouble(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

// A finite x in fixed point with the fewest digits that read back as it, or
// rounded at kMaxShownDecimals where it needs more; at least one digit after
// the point (12.0, 0.0000015).
std::string ShortestFixedText(double x)
{
    // Room for the longest fixed form of a double: 309 digits before the
    // point, or 1074 after it for the smallest subnormal.
    char buffer[1100];
    char* const end = buffer + sizeof buffer;
    std::string text(buffer, std::to_chars(buffer, end, x, std::chars_format::fixed).ptr);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text + ".0";
    if (text.size() - point - 1 <= static_cast<std::size_t>(kMaxShownDecimals))
        return text;
    text.assign(buffer, std::to_chars(buffer, end, x, std::chars_format::fixed, kMaxShownDecimals).ptr);
    return TrimFixedText(text, BareSeparator::AppendZero, '.');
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

bool IsWrittenAsNumber(double x)
{
    return std::isfinite(x) && std::fabs(x) < DBL_MAX;
}

double RoundToShownDigits(double x)
{
    return NearestWithDigits(x, kShownDigits);
}

std::string ShownNumberText(double x, char decimalSeparator)
{
    if (!IsWrittenAsNumber(x) || TextToDouble(DoubleToText(x)) == x)
        return DoubleToText(x, decimalSeparator);
    std::string text = ShortestFixedText(RoundToShownDigits(x));
    // A field is no place for the digits of a value beyond them (1e-320).
    if (TextToDouble(text) == 0.0)
        return DoubleToText(x, decimalSeparator);
    zb::ApplyDecimalSeparator(text, decimalSeparator);
    return text;
}

std::string ComputedNumberText(double x, char decimalSeparator)
{
    constexpr double kSixDecimalsKeepSixDigits = 0.1;
    constexpr int kComputedDigits = 6;

    if (!std::isfinite(x) || std::fabs(x) >= kSixDecimalsKeepSixDigits)
        return DoubleToText(x, decimalSeparator);
    std::string text = ShortestFixedText(NearestWithDigits(x, kComputedDigits));
    if (TextToDouble(text) == 0.0)
        text = "0.0";
    zb::ApplyDecimalSeparator(text, decimalSeparator);
    return text;
}

bool IsSameSavedNumber(double a, double b)
{
    return IsSameToShownDigits(a, b) || IsSixDecimalsOf(a, b) || IsSixDecimalsOf(b, a);
}

bool IsSameToShownDigits(double a, double b)
{
    return RoundToShownDigits(a) == RoundToShownDigits(b);
}

bool IsSixDecimalsOf(double saved, double value)
{
    return std::isfinite(value) && TextToDouble(zb::FormatFixed(value, 6)) == saved;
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
    // An infinite tolerance would take any number as equal to an infinity.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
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
