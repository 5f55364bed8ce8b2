#include "app/document/DocumentNumbers.h"
#include "common/numbertext/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

TEST(DocumentNumbersTest, WrittenAsPrintfAndReadAsAtoiWithoutOverflow)
{
    EXPECT_EQ(FormatDocumentDouble(1.5), "1.500000");
    EXPECT_EQ(FormatDocumentDouble(-0.0000004), "-0.000000");
    EXPECT_EQ(FormatDocumentDouble(1234567.1234567), "1234567.123457");
    EXPECT_EQ(FormatDocumentInt(-42), "-42");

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

// A double is read only from a text that is one finite decimal number: no
// other text is taken as 0, nor one beyond the largest double as that.
TEST(DocumentNumbersTest, ADoubleIsReadOnlyFromATextThatIsOneFiniteNumber)
{
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"1.500000", 1.5},
        {"  -2.25\t", -2.25},
        {"+7", 7.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"2.5E-3", 0.0025},
        {"-0.000000", -0.0},
        {"0.0000000000000000000000000000000000000000000000001", 1e-49},
        {"1e-400", 0.0},
        {"1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
         "53"
         "514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583"
         "236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.000000",
         DBL_MAX},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"-INF", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"0x1p10", std::nullopt},
        {"1e309", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e999", std::nullopt},
        {"2.25xyz", std::nullopt},
        {"3,5", std::nullopt},
        {"1e", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = ParseDocumentNumber(c.text);
        EXPECT_EQ(read, c.expected);
        if (read && c.expected) {
            EXPECT_EQ(std::signbit(*read), std::signbit(*c.expected));
        }
    }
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
        EXPECT_EQ(ParseDocumentNumber(text), c.value) << text;
    }
    EXPECT_EQ(ParseDocumentNumber(FormatExactDocumentDouble(DBL_MIN)), DBL_MIN);
    EXPECT_EQ(ParseDocumentNumber(FormatExactDocumentDouble(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(ParseDocumentNumber(FormatExactDocumentDouble(-DBL_TRUE_MIN)), -DBL_TRUE_MIN);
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
        EXPECT_EQ(RoundToShownDigits(ParseDocumentNumber(text).value()), RoundToShownDigits(c.value)) << text;
    }
}

}  // namespace
