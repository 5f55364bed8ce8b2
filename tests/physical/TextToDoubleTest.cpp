/*
 * Checks that TextToDouble reads the leading number of a text with the given decimal separator and
 * answers 0 when no number is found. The second test shows that infinity and NaN texts give 0, and
 * that overflow is clamped to plus or minus DBL_MAX.
 */
#include "common/numbertext/TextToDouble.h"

#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Only the given separator starts the fraction: "1,5" read with '.' stops at the comma and gives
// 1. An incomplete exponent such as "2e+" is ignored, hex is not read, and underflow gives 0.
TEST(TextToDoubleTest, ReadsTheLeadingNumberWithTheGivenSeparator)
{
    const struct {
        const char* text;
        char separator;
        double expected;
    } cases[] = {
        {"1,5", ',', 1.5},
        {"1,5", '.', 1.0},
        {"1.5", ',', 1.0},
        {"1.5", '.', 1.5},
        {"  -2.25kg", '.', -2.25},
        {"+.5", '.', 0.5},
        {"5.", '.', 5.0},
        {"1e3", '.', 1000.0},
        {"1,5E-2", ',', 0.015},
        {"2e", '.', 2.0},
        {"2e+", '.', 2.0},
        {"abc", '.', 0.0},
        {"", '.', 0.0},
        {".", '.', 0.0},
        {"-", '.', 0.0},
        {"0x10", '.', 0.0},
        {"\t\n 7", '.', 7.0},
        {"1e-400", '.', 0.0},
        {"0.0000001e-320", '.', 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToDouble(c.text, c.separator), c.expected) << c.text << " with '" << c.separator << "'";
}

TEST(TextToDoubleTest, NeverAnswersAValueThatIsNotFinite)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"inf", 0.0},         {"-INFINITY", 0.0},       {"nan", 0.0}, {"NaN(123)", 0.0}, {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX}, {"0.00001e400", DBL_MAX},
    };
    for (const auto& c : cases) {
        const double value = TextToDouble(c.text, '.');
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // Four hundred nines overflow a double and are clamped like "1e400".
    EXPECT_EQ(TextToDouble(std::string(400, '9'), '.'), DBL_MAX);
    EXPECT_EQ(TextToDouble("0," + std::string(400, '0') + "1", ','), 0.0);
}

}  // namespace
