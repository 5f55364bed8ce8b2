/*
 * Checks the helpers that turn doubles into text for shown, computed and saved numbers, the
 * tolerance comparisons, and the significant-digit rounding they rest on. The cases pin down the
 * exact text of each helper: how many decimals are kept, when trailing zeros are trimmed, when the
 * sign of zero or a tiny value survives, and the spellings "INF", "-INF" and "NaN".
 * ShownNumberText is also run against TextToDouble so that text and value survive repeated round
 * trips. The last test runs every helper on extreme values and digit counts to prove each returns.
 */
#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct TextCase {
    double value;
    const char* text;
};

TEST(DoubleToText, SixDecimalsTrimmedToOneDigitAfterThePoint)
{
    // Values are printed with six decimals and then trimmed down to one: 0.0000004 rounds to
    // 0.000000 and shows "0.0", while 0.0000006 rounds up to "0.000001".
    const TextCase cases[] = {
        {12.5, "12.5"},
        {12.0, "12.0"},
        {100.0, "100.0"},
        {0.5, "0.5"},
        {0.0, "0.0"},
        {1234567.25, "1234567.25"},
        {0.1234567, "0.123457"},
        {0.0000004, "0.0"},
        {0.0000006, "0.000001"},
        {2.0e-7, "0.0"},
        {-2.0e-7, "-0.0"},  // the sign survives
        {-0.0, "-0.0"},
        {-40.0, "-40.0"},
        {-0.25, "-0.25"},
        {1e20, "100000000000000000000.0"},
        {DBL_MAX, "INF"},
        {Inf, "INF"},
        {-DBL_MAX, "-INF"},
        {-Inf, "-INF"},
        {NaN, "NaN"},
        {std::nextafter(DBL_MAX, 0.0),
         "1797693134862315508561243283845062402343434371574593359244048724485818457545561143884706399431262203219608040"
         "2715737157080985288496451174304408766276760090959433192772823707887618876057953256376869865406482526211577101"
         "5791463983014857704008123419459386245141723703148097529108423358883457665451722744025579520.0"},
    };
    // DBL_MAX and its negative show as "INF" and "-INF", while the next double below DBL_MAX is
    // printed with all its digits.
    for (const TextCase& c : cases)
        EXPECT_EQ(DoubleToText(c.value), c.text) << "value " << c.value;
}

TEST(DoubleToText, UsesTheGivenDecimalSeparator)
{
    const TextCase cases[] = {
        {2.0, "2,0"}, {12.5, "12,5"}, {0.0000006, "0,000001"}, {-2.0e-7, "-0,0"}, {Inf, "INF"}, {NaN, "NaN"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(DoubleToText(c.value, ','), c.text) << "value " << c.value;
        // A point separator gives the same text as the default.
        EXPECT_EQ(DoubleToText(c.value, '.'), DoubleToText(c.value)) << "value " << c.value;
    }
}

struct RoundCase {
    double value;
    std::int32_t digits;
    double expected;
};

// A shown number reads back as the number meant: ordinary values as
// DoubleToText shows them, a typed number with all its digits, a converted
// one without the noise of its last bits, and one beyond the field's form
// as DoubleToText.
TEST(ShownNumberText, ReadsBackAsTheNumberMeant)
{
    // Small values keep the digits meant, far past six decimals, and 1/3 shows 15 significant
    // digits. Sums such as 0.1 + 0.2 lose their last-bit noise. The subnormals ±1e-320 show as
    // "0.0" and "-0.0", while 1.5e-21 still shows in full.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {20.0, "20.0"},
        {1000.0, "1000.0"},
        {998.2, "998.2"},
        {0.0, "0.0"},
        {0.0000015, "0.0000015"},
        {0.0000002, "0.0000002"},
        {-0.0000088, "-0.0000088"},
        {0.45359237, "0.45359237"},
        {1e-20, "0.00000000000000000001"},
        {0.000000405063291139241, "0.000000405063291139241"},
        {0.0000003333333333333333, "0.000000333333333333333"},
        {1.23456789012345e-15, "0.00000000000000123456789012345"},
        {-1e-15, "-0.000000000000001"},
        {0.1 + 0.2, "0.3"},
        {36.0 / 1.8 + 1e-14, "20.0"},
        {100.0 * 227.12470704 / 1000.0, "22.712470704"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e-320, "0.0"},
        {-1e-320, "-0.0"},
        {1.5e-21, "0.0000000000000000000015"},
        {1.23456789012345e-20, "0.0000000000000000000123456789"},  // rounded at 29 decimals
        {HUGE_VAL, "INF"},
        {-DBL_MAX, "-INF"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownNumberText(c.value), c.text) << c.value;
    EXPECT_EQ(ShownNumberText(0.000017642, ','), "0,000017642");
    EXPECT_EQ(ShownNumberText(998.2, ','), "998,2");
    EXPECT_EQ(ShownNumberText(0.0000003333333333333333, ','), "0,000000333333333333333");
}

// What a field shows is read back when the page is left and shown again when
// it is entered: the text reads back as the value to at least 12 significant
// digits, and the value read back shows the same text, so that no visit
// changes it.
TEST(ShownNumberText, ReadsBackAndShowsAgainAsItself)
{
    // Each start is divided by ten from about 1e3 to below 1e-15, giving values across that range
    // with many significant digits, each tried in both signs.
    for (const double start : {1.0 / 3.0, 2.0 / 3.0, 0.405063291139241, 0.123456789012345678}) {
        for (double x = start * 1e3; x > 1e-15; x /= 10.0) {
            for (const double value : {x, -x}) {
                const std::string text = ShownNumberText(value);
                const double readBack = TextToDouble(text);
                // The text must read back to within a relative 1e-12, about 12 significant digits.
                EXPECT_NEAR(readBack, value, std::fabs(value) * 1e-12) << text;
                // Showing the read-back value must give the identical text, with either separator.
                EXPECT_EQ(ShownNumberText(readBack), text) << value;
                EXPECT_EQ(ShownNumberText(value, ','), ShownNumberText(readBack, ',')) << value;
            }
        }
    }
}

TEST(ComputedNumberText, SixDecimalsFromOneTenthElseSixSignificantDigitsNeverMinusZero)
{
    // From 0.1 upward, six decimals are kept and trimmed; below that, six significant digits are
    // kept, so 0.00120474061 shows "0.00120474". Zero, negative zero, a negative subnormal and
    // 1e-31 all show "0.0" without a sign.
    const TextCase cases[] = {
        {1.5, "1.5"},
        {998.2, "998.2"},
        {1234.5679, "1234.5679"},
        {123456789.123457, "123456789.123457"},
        {0.1234567, "0.123457"},
        {0.031, "0.031"},
        {0.00120474061, "0.00120474"},
        {-0.0123456789, "-0.0123457"},
        {0.0000004, "0.0000004"},
        {6.80388555e-7, "0.000000680389"},
        {8.611111111111111e-6, "0.00000861111"},
        {1.23e-10, "0.000000000123"},
        {4e-11, "0.00000000004"},
        {1.23456789e-15, "0.00000000000000123457"},
        {1e-31, "0.0"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {-1e-320, "0.0"},
        {Inf, "INF"},
        {-DBL_MAX, "-INF"},
        {NaN, "NaN"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ComputedNumberText(c.value), c.text) << c.value;
    EXPECT_EQ(ComputedNumberText(6.80388555e-7, ','), "0,000000680389");
    EXPECT_EQ(ComputedNumberText(-0.0, ','), "0,0");
    EXPECT_EQ(ComputedNumberText(1234.5679, ','), "1234,5679");
}

// Numbers in a project file: one saved now reads back to 15 significant
// digits; one saved by an older version with six decimals is the value it
// was written from, but two small values are not one for that.
TEST(IsSameSavedNumber, AlikeToFifteenDigitsOrAsSixDecimalsWroteIt)
{
    // A value counts as the same as another when it is exactly that other written with six
    // decimals: 0.000009 is 0.0000088 so written, and 0.0 is 0.0000001. Two values that only round
    // to the same six-decimal text, such as 0.0000088 and 0.0000089, do not count. NaN matches
    // nothing.
    const struct {
        double a;
        double b;
        bool same;
    } cases[] = {
        {1.5, 1.5, true},
        {1.5, 1.4999999999999998, true},
        {0.000009, 0.0000088, true},  // an older file's 0.0000088
        {0.0000088, 0.000009, true},
        {0.0, 0.0000001, true},
        {0.000084, 0.000083764, true},
        {0.0000001, 0.0000002, false},
        {0.0000088, 0.0000089, false},
        {0.45359237, 0.453592, true},
        {0.45359237, 0.4535924, false},
        {1.0000001, 1.0000004, false},
        {NaN, NaN, false},
        {NaN, 0.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameSavedNumber(c.a, c.b), c.same) << c.a << " and " << c.b;
}

TEST(RoundToSignificantDigits, RoundsHalfAwayFromZeroWithRepeatedPowersOfTen)
{
    const RoundCase cases[] = {
        {2.5, 1, 3.0},
        {-2.5, 1, -3.0},
        {1000.0, 3, 1000.0},  // the upper bound 10 x p is not divided
        {25.0, 0, 30.0},  // n below 1 behaves as 1
        {25.0, -3, 30.0},
        {0.00123456, 2, 0.0012000000000000001},  // 12 x 0.0001 built step by step
        {123456789.0, 8, 123456790.0},
        {0.5, 1, 0.5},
        {9.96, 2, 10.0},
        {1.4999999999999998, 1, 2.0},  // prints as 1.5, so it rounds up
        {0.0, 8, 0.0},
        {-0.0, 8, 0.0},
        {Inf, 8, Inf},
        {-Inf, 8, -Inf},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundToSignificantDigits(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    // NaN never compares equal, so it is checked with isnan.
    EXPECT_TRUE(std::isnan(RoundToSignificantDigits(NaN, 8)));
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so signbit checks that the negative sign is really
    // dropped.
    EXPECT_FALSE(std::signbit(RoundToSignificantDigits(-0.0, 8)));
}

TEST(RoundSignificant, LeavesValuesAloneForDigitCountsBelowOne)
{
    // Unlike RoundToSignificantDigits, a count of zero or less returns the value unchanged, so 25
    // stays 25 where the other gives 30.
    const RoundCase cases[] = {
        {25.0, 0, 25.0}, {25.0, -1, 25.0}, {25.0, 1, 30.0}, {-2.5, 1, -3.0}, {0.00123456, 2, 0.0012000000000000001},
        {Inf, 3, Inf},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundSignificant(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

TEST(IsAlmostEqual, ToleratesAThousandthOfTheLargerMagnitude)
{
    struct Case {
        double a;
        double b;
        bool equal;
    };
    // The tolerance is a thousandth of the larger magnitude: 1001 is within 1.001 of 1000, but
    // 1001.1 is not. Zero matches only zero, NaN matches nothing, and an infinity matches only the
    // same infinity.
    const Case cases[] = {
        {1000.0, 1001.0, true},  {1001.0, 1000.0, true},   {1000.0, 1000.9, true}, {1000.0, 1001.1, false},
        {1000.0, 1001.5, false}, {-1000.0, -1001.0, true}, {-1.0, 1.0, false},     {0.0, 0.0, true},
        {0.0, -0.0, true},       {0.0, 1e-300, false},     {1e-300, 0.0, false},   {NaN, NaN, false},
        {NaN, 1.0, false},       {1.0, NaN, false},        {Inf, 1.0, false},      {0.9982, Inf, false},
        {-Inf, -1e308, false},   {Inf, Inf, true},         {-Inf, Inf, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAlmostEqual(c.a, c.b), c.equal) << c.a << " and " << c.b;
}

TEST(IsWithinTolerance, IncludesTheBoundary)
{
    // A difference of exactly the tolerance passes, and NaN fails even with an infinite tolerance.
    EXPECT_TRUE(IsWithinTolerance(1.0, 2.0, 1.0));
    EXPECT_TRUE(IsWithinTolerance(2.0, 1.0, 1.0));
    EXPECT_FALSE(IsWithinTolerance(1.0, 2.0, 0.999));
    EXPECT_TRUE(IsWithinTolerance(5.0, 5.0, 0.0));
    EXPECT_FALSE(IsWithinTolerance(NaN, NaN, Inf));
}

TEST(FormatSignificant, RoundsThenTrimsWithTenDecimals)
{
    struct Case {
        double value;
        std::int32_t digits;
        bool drop;
        const char* text;
    };
    // The value is rounded to the given significant digits, then shown with up to ten decimals and
    // trailing zeros trimmed; drop also removes a remaining ".0". 1e-12 has no digit within ten
    // decimals, so it shows as zero, and a count of 0 leaves 25 unrounded.
    const Case cases[] = {
        {12345.678, 3, false, "12300.0"},
        {12345.678, 3, true, "12300"},
        {0.00123456, 2, false, "0.0012"},
        {0.00123456, 2, true, "0.0012"},
        {25.0, 0, true, "25"},
        {-2.5, 1, false, "-3.0"},
        {1.0e-12, 3, false, "0.0"},
        {1.0e-12, 3, true, "0"},
        {NaN, 3, false, "NaN"},
        {Inf, 3, false, "INF"},
        {-Inf, 3, true, "-INF"},
        {DBL_MAX, 3, false, "INF"},  // rounding up leaves the finite range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSignificant(c.value, c.digits, c.drop), c.text) << c.value << " to " << c.digits;
        // FormatSignificantWithPoint must give the same text in each case.
        EXPECT_EQ(FormatSignificantWithPoint(c.value, c.digits, c.drop), c.text) << c.value << " to " << c.digits;
    }
    EXPECT_EQ(FormatSignificant(0.00123456, 2, false, ','), "0,0012");
    EXPECT_EQ(FormatSignificant(12345.678, 3, false, ','), "12300,0");
}

TEST(DecadeOf, GivesThePowerOfTenBelowTheScaledValue)
{
    struct Case {
        double value;
        std::int32_t digits;
        double decade;
    };
    // For 345, one digit gives 100 and two give 10, each extra digit dividing by ten. The sign is
    // ignored, and zero, a count of 0, infinities and NaN give 0. 0.05 expects 1/10/10, the result
    // of repeated division.
    const Case cases[] = {
        {345.0, 1, 100.0},  {345.0, 2, 10.0},
        {-345.0, 1, 100.0}, {100.0, 1, 10.0},  // 10 <= 100 <= 10 x 10 already holds
        {1.0, 1, 1.0},      {0.05, 1, 1.0 / 10.0 / 10.0},
        {0.0, 1, 0.0},      {345.0, 0, 0.0},
        {Inf, 1, 0.0},      {NaN, 1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecadeOf(c.value, c.digits), c.decade) << c.value << " with " << c.digits;
}

// Every helper must end for every double: subnormals, the extremes and digit
// counts whose power of ten overflows.
TEST(NumberText, EndsForExtremeValuesAndDigitCounts)
{
    const double values[] = {
        5e-324, -5e-324, DBL_MIN / 3.0, DBL_MIN, 1e-310, DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0),
        1e308,  0.0,     NaN,           Inf,     -Inf};
    // The counts include both int32 extremes and counts at or past 309, where ten to that power
    // overflows a double.
    const std::int32_t digitCounts[] = {-2147483647 - 1, 0, 1, 17, 309, 400, 2147483647};
    for (double x : values) {
        for (std::int32_t n : digitCounts) {
            const double decade = DecadeOf(x, n);
            EXPECT_TRUE(std::isfinite(decade)) << x << " with " << n;
            EXPECT_GE(decade, 0.0) << x << " with " << n;
            // Below 17 digits, rounding may change a finite value but must not produce NaN; from
            // 309 digits on, both rounding helpers return the value unchanged.
            if (std::isfinite(x) && n < 17) {
                EXPECT_FALSE(std::isnan(RoundToSignificantDigits(x, n))) << x << " with " << n;
            } else if (std::isfinite(x) && n >= 309) {
                EXPECT_EQ(RoundToSignificantDigits(x, n), x) << x << " with " << n;  // nothing to round
                EXPECT_EQ(RoundSignificant(x, n), x) << x << " with " << n;
            }
            EXPECT_FALSE(FormatSignificant(x, n, true).empty()) << x << " with " << n;
        }
        EXPECT_FALSE(DoubleToText(x).empty()) << x;
    }
    // The smallest decade a double holds stands for the subnormals below it.
    EXPECT_GT(DecadeOf(5e-324, 1), 0.0);
    EXPECT_LE(DecadeOf(5e-324, 1), 1e-322);
    // At DBL_MAX the decade comes out as about 1e308 without overflowing.
    EXPECT_NEAR(DecadeOf(DBL_MAX, 1) / 1e308, 1.0, 1e-12);
}

}  // namespace
