#include "app/document/DocumentNumbers.h"
#include "common/numbertext/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

TEST(DocumentNumbersTest, WrittenAsPrintfAndReadAsAtofAndAtoiWithoutOverflow)
{
    EXPECT_EQ(FormatDocumentDouble(1.5), "1.500000");
    EXPECT_EQ(FormatDocumentDouble(-0.0000004), "-0.000000");
    EXPECT_EQ(FormatDocumentDouble(1234567.1234567), "1234567.123457");
    EXPECT_EQ(FormatDocumentInt(-42), "-42");

    struct DoubleCase {
        const char* text;
        double expected;
    };
    const DoubleCase doubles[] = {
        {"1.500000", 1.5},  {"  -2.25xyz", -2.25}, {"", 0.0},    {"abc", 0.0},
        {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},  {"3,5", 3.0}, {nullptr, 0.0},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(ParseDocumentDouble(c.text), c.expected) << (c.text ? c.text : "(null)");

    struct IntCase {
        const char* text;
        std::int32_t expected;
    };
    const IntCase ints[] = {
        {"17", 17},
        {" +8 apples", 8},
        {"-12", -12},
        {"x1", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"4.9", 4},
        {nullptr, 0},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ParseDocumentInt(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// A value that six decimals would change is written with the digits it
// needs; one that they keep is written as before.
TEST(DocumentNumbersTest, ExactValuesReadBackAsTheyWere)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1000.0, "1000.000000"},    {998.2, "998.200000"},      {0.0000015, "0.0000015"},
        {0.00000036, "0.00000036"}, {0.45359237, "0.45359237"}, {9.80665e-05, "0.0000980665"},
        {-0.0000004, "-0.0000004"}, {0.0, "0.000000"},          {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatExactDocumentDouble(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ParseDocumentDouble(text.c_str()), c.value) << text;
    }
    EXPECT_EQ(ParseDocumentDouble(FormatExactDocumentDouble(DBL_MIN).c_str()), DBL_MIN);
}

// An internal value keeps the six decimals that older versions wrote while
// they read back as it to 15 digits, so that their files keep their bytes;
// otherwise it is written with the digits it needs.
TEST(DocumentNumbersTest, InternalValuesReadBackAsTheyWereSized)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {998.2 * 0.001, "0.998200"}, {293.0, "293.000000"},        {0.000083764, "0.000083764"},
        {0.0000125, "0.0000125"},    {0.000115243, "0.000115243"}, {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatInternalDocumentDouble(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(RoundToShownDigits(ParseDocumentDouble(text.c_str())), RoundToShownDigits(c.value)) << text;
    }
}

}  // namespace
