/*
 * Checks that CDecimalFormat remembers the largest decimal count it has seen and formats later
 * values with that count.
 */
#include "common/numbertext/CDecimalFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(CDecimalFormat, KeepsTheLargestDecimalCountUnlessReset)
{
    CDecimalFormat format;
    EXPECT_EQ(format.GetDecimals(), 0);

    struct Step {
        double value;
        bool reset;
        bool drop;
        std::int32_t count;
        std::int32_t stored;
    };
    const Step steps[] = {
        {1.25, false, false, 2, 2},  {0.5, false, false, 1, 2},  // fewer decimals: the largest stays
        {0.125, false, false, 3, 3}, {100.0, true, false, 1, 1},  // "100.0"
        {100.0, true, true, 0, 0},  // "100"
        {-25.0, false, true, 0, 0},  // "-25": the sign is no decimal point
        {-0.75, false, true, 2, 2},
    };
    for (const Step& s : steps) {
        // Each step passes a maximum of 4. Reset makes the new count replace the stored one
        // instead of the larger winning, and drop leaves out a trailing ".0", so 100.0 counts 1 or
        // 0.
        EXPECT_EQ(format.CountDecimals(s.value, 4, s.reset, s.drop), s.count) << s.value;
        EXPECT_EQ(format.GetDecimals(), s.stored) << s.value;
    }
}

TEST(CDecimalFormat, FormatsWithTheStoredDecimals)
{
    CDecimalFormat format;
    // With no decimals stored, 3.6 rounds to a whole number.
    EXPECT_EQ(format.Format(3.6), "4");
    format.CountDecimals(0.125, 3, false, true);
    // Counting 0.125 stored three decimals, so each later value shows three.
    EXPECT_EQ(format.Format(3.14159), "3.142");
    EXPECT_EQ(format.Format(3.14159, ','), "3,142");
    EXPECT_EQ(format.Format(-2.0), "-2.000");
}

}  // namespace
