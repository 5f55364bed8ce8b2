/*
 * Compares zb::FormatFixed with the C library's "%.*f" over random and chosen doubles, including
 * non-finite values and a negative decimal count. It also checks that ApplyDecimalSeparator
 * changes only a decimal point. The comparison is only meaningful in the C locale, which the first
 * test asserts.
 */
#include "common/numbertext/FixedFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string PrintfFixed(double value, int decimals)
{
    // 512 bytes hold any finite double at the decimal counts used here, since DBL_MAX has 309
    // integer digits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

TEST(FormatFixed, MatchesPrintfInTheCLocale)
{
    // printf follows the numeric locale, so it is a reference only when the locale is "C".
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // A fixed seed gives the same cases on each run.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 22);
    std::uniform_int_distribution<int> decimals(0, 12);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes reach up to about 1e23, in both signs.
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        const int places = decimals(random);
        ASSERT_EQ(zb::FormatFixed(value, places), PrintfFixed(value, places)) << value << " with " << places;
    }
    // Arbitrary bit patterns reach every exponent and the subnormals.
    for (int i = 0; i < 2000; ++i) {
        // Random 64-bit patterns give any sign, any exponent or a subnormal; infinities and NaNs
        // are skipped below.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(zb::FormatFixed(value, 6), PrintfFixed(value, 6)) << value;
    }
    // Exact ties round to even in both.
    for (const double tie : {0.5, 1.5, 2.5, 0.125, 0.375, -2.5})
        for (int places = 0; places <= 3; ++places)
            EXPECT_EQ(zb::FormatFixed(tie, places), PrintfFixed(tie, places)) << tie << " with " << places;
}

TEST(FormatFixed, NonFiniteValuesAndNegativeDecimals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(zb::FormatFixed(inf, 6), PrintfFixed(inf, 6));
    EXPECT_EQ(zb::FormatFixed(-inf, 6), PrintfFixed(-inf, 6));
    EXPECT_EQ(zb::FormatFixed(nan, 6), PrintfFixed(nan, 6));
    EXPECT_EQ(zb::FormatFixed(-nan, 6), PrintfFixed(-nan, 6));
    // A negative decimal count behaves as zero, so 2.75 becomes "3".
    EXPECT_EQ(zb::FormatFixed(2.75, -3), "3");
}

TEST(ApplyDecimalSeparator, ReplacesOnlyThePoint)
{
    std::string text = "-1234.50";
    zb::ApplyDecimalSeparator(text, ',');
    EXPECT_EQ(text, "-1234,50");
    text = "inf";
    zb::ApplyDecimalSeparator(text, ',');
    EXPECT_EQ(text, "inf");
}

}  // namespace
