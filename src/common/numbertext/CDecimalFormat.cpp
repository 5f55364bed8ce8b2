/*
 * Counts the decimals in a value's significant-digit text, keeps a running maximum of them, and
 * writes any value with that maximum using the locale-free fixed formatter.
 */
#include "common/numbertext/CDecimalFormat.h"

#include "common/numbertext/FixedFormat.h"
#include "common/numbertext/NumberText.h"

std::int32_t CDecimalFormat::CountDecimals(double x, std::int32_t n, bool reset, bool drop)
{
    // Only digits after the decimal point are decimals: "-25" has none.
    const std::string text = FormatSignificant(x, n, drop);
    const std::size_t point = text.rfind('.');
    // Counts the characters after the last '.': "12.25" gives 2, and "NaN" gives 0.
    const auto count = point == std::string::npos ? 0 : static_cast<std::int32_t>(text.size() - point - 1);
    // With reset set, even a smaller count replaces the maximum, which starts a new series.
    if (reset || m_maxDecimals < count)
        m_maxDecimals = count;
    return count;
}

std::string CDecimalFormat::Format(double x, char decimalSeparator) const
{
    std::string text = zb::FormatFixed(x, m_maxDecimals);
    zb::ApplyDecimalSeparator(text, decimalSeparator);
    return text;
}
