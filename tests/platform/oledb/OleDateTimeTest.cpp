/*
 * Checks both directions between calendar parts and a day count: day zero is 1899-12-30 and the
 * time of day is the fraction. It also covers rounding to whole seconds, the limits of valid
 * dates, and reading ISO-style text into a DBTIMESTAMP. Each table row is checked both ways, so a
 * fault in either conversion shows.
 */
#include "platform/oledb/OleDateTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zb {
namespace {

struct DateCase {
    int year, month, day, hour, minute, second;
    double value;
};

TEST(OleDateTimeTest, PartsAndDaysSinceTheEpochAgree)
{
    // Worked numbers: 0.25 of a day is 6 hours, and 2000-01-01 is 36526 days after day zero, plus
    // 0.5 for noon. For -1.25, the whole part -1 picks 1899-12-29 and the .25 still adds 6 hours,
    // not 18:00 on the 28th.
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},       {1899, 12, 30, 6, 0, 0, 0.25},
        {1899, 12, 29, 6, 0, 0, -1.25},  // before the epoch the fraction still runs forward
        {1900, 1, 1, 0, 0, 0, 2.0},         {2000, 1, 1, 12, 0, 0, 36526.5},
        {2024, 2, 29, 18, 0, 0, 45351.75},  {100, 1, 1, 0, 0, 0, -657434.0},
        {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const OleDateTime fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(fromParts.GetStatus(), OleDateTime::Status::Valid);
        EXPECT_DOUBLE_EQ(fromParts.Value(), c.value);
        const OleDateTime fromValue(c.value);
        EXPECT_EQ(fromValue.GetYear(), c.year);
        EXPECT_EQ(fromValue.GetMonth(), c.month);
        EXPECT_EQ(fromValue.GetDay(), c.day);
        EXPECT_EQ(fromValue.GetHour(), c.hour);
        EXPECT_EQ(fromValue.GetMinute(), c.minute);
        EXPECT_EQ(fromValue.GetSecond(), c.second);
    }
}

TEST(OleDateTimeTest, SecondsRoundingToMidnightMoveToTheNextDay)
{
    // 1e-9 of a day is under a tenth of a millisecond, so rounding to whole seconds reaches
    // midnight and the day becomes the 31st.
    const OleDateTime justBefore(1.0 - 1e-9);  // 1899-12-30 23:59:59.9999
    EXPECT_EQ(justBefore.GetDay(), 31);
    EXPECT_EQ(justBefore.GetHour(), 0);
    const OleDateTime negative(-1.0 - (1.0 - 1e-9));  // 1899-12-29 at almost midnight
    EXPECT_EQ(negative.GetDay(), 30);
    EXPECT_EQ(negative.GetHour(), 0);
}

TEST(OleDateTimeTest, ImpossibleDatesAreInvalid)
{
    // Each row breaks one limit: 1900 is no leap year (a century not divisible by 400), month 13,
    // April 31, hour 24, and years below 100 or above 9999.
    const int invalid[][6] = {{1900, 2, 29, 0, 0, 0}, {2023, 13, 1, 0, 0, 0}, {2023, 4, 31, 0, 0, 0},
                              {2023, 1, 1, 24, 0, 0}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}};
    for (const auto& p : invalid) {
        const OleDateTime date(p[0], p[1], p[2], p[3], p[4], p[5]);
        EXPECT_EQ(date.GetStatus(), OleDateTime::Status::Invalid) << p[0] << "-" << p[1] << "-" << p[2];
        EXPECT_EQ(date.GetYear(), 0);
    }
    // A day count past that of 9999-12-31 is refused, and so is NaN.
    EXPECT_EQ(OleDateTime(3e6).GetStatus(), OleDateTime::Status::Invalid);
    EXPECT_EQ(OleDateTime(std::nan("")).GetStatus(), OleDateTime::Status::Invalid);
}

TEST(DateTimeTextTest, ReadsIsoDatesAndTimes)
{
    struct Case {
        const char* text;
        bool valid;
        DBTIMESTAMP stamp;
    };
    // A date alone gives midnight and a time alone gives day zero. The fraction is in billionths,
    // so .5 becomes 500000000. One-digit fields, a zone suffix, words and empty text are refused.
    const Case cases[] = {
        {"2024-02-29", true, {2024, 2, 29, 0, 0, 0, 0}},
        {"2024-02-29 13:45", true, {2024, 2, 29, 13, 45, 0, 0}},
        {"2024-02-29T13:45:10.5", true, {2024, 2, 29, 13, 45, 10, 500000000}},
        {"13:45:10", true, {1899, 12, 30, 13, 45, 10, 0}},
        {"2023-02-29", false, {}},
        {"2024-1-5", false, {}},
        {"2024-01-05 25:00", false, {}},
        {"2024-01-05 10:00:00Z", false, {}},
        {"yesterday", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto stamp = ParseDateTimeText(c.text);
        ASSERT_EQ(stamp.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(stamp->year, c.stamp.year);
        EXPECT_EQ(stamp->month, c.stamp.month);
        EXPECT_EQ(stamp->day, c.stamp.day);
        EXPECT_EQ(stamp->hour, c.stamp.hour);
        EXPECT_EQ(stamp->minute, c.stamp.minute);
        EXPECT_EQ(stamp->second, c.stamp.second);
        EXPECT_EQ(stamp->fraction, c.stamp.fraction);
    }
}

}  // namespace
}  // namespace zb
