/*
 * Converts between OLE dates and calendar fields, and parses date texts into timestamps. An OLE
 * date is a double counting days from 1899-12-30, with the time of day as the fraction. Day counts
 * relative to 1970-01-01 link the two: DaysFromCivil and CivilFromDays map calendar dates to and
 * from them, and kEpochDays shifts them onto the OLE epoch. The constructors check and build a
 * value, ToTimestamp splits it back, and each field getter rebuilds the whole timestamp.
 */
#include "platform/oledb/OleDateTime.h"

#include <cmath>
#include <cstdlib>

namespace zb {
namespace {

constexpr int kSecondsPerDay = 86400;

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Counting years from March puts the leap day last, so each era of 400 years is 146097 days
    // and 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 this gives era 4,
    // dayOfEra 135080 and result 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // Shifts to day counts from 0000-03-01 so the arithmetic mirrors DaysFromCivil; the month
    // index runs from 0 for March to 11 for February.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// The OLE epoch as days from 1970-01-01, which is -25569, so an OLE day count plus this gives the
// civil day count.
const int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
constexpr double kMinimumValue = -657434.0;  // 0100-01-01
constexpr double kMaximumValue = 2958466.0;  // 10000-01-01, excluded

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ReadNumber(std::string_view text, size_t& pos, size_t digits, int& value)
{
    // Requires exactly that many digits with no sign, so "7" fails where two are needed.
    if (pos + digits > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// "HH:MM[:SS[.fff]]" from pos to the end of the text.
bool ReadTime(std::string_view text, size_t& pos, DBTIMESTAMP& stamp)
{
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute))
        return false;
    // Seconds are optional but must follow a colon, and a fraction is only read after them, so
    // "12:30.5" fails.
    if (pos < text.size() && (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second)))
        return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        uint32_t fraction = 0;
        int digits = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            // Digits after the ninth are consumed but ignored, and shorter fractions are padded:
            // ".5" gives 500000000.
            if (digits < 9)
                fraction = fraction * 10 + static_cast<uint32_t>(text[pos] - '0');
        }
        if (digits == 0)
            return false;
        for (; digits < 9; ++digits)
            fraction *= 10;
        stamp.fraction = fraction;
    }
    // Trailing characters and 60 seconds are rejected.
    if (pos != text.size() || hour > 23 || minute > 59 || second > 59)
        return false;
    stamp.hour = static_cast<uint16_t>(hour);
    stamp.minute = static_cast<uint16_t>(minute);
    stamp.second = static_cast<uint16_t>(second);
    return true;
}

}  // namespace

OleDateTime::OleDateTime(double oleDate) : m_value(oleDate)
{
    // NaN and values outside the range become invalid, but the value is kept as given.
    if (!(oleDate >= kMinimumValue && oleDate < kMaximumValue))
        m_status = Status::Invalid;
}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

void OleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Invalid fields leave value 0.0 and status Invalid.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_value = 0.0;
        m_status = Status::Invalid;
        return;
    }
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDays);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    // Before the epoch the fraction counts away from zero: the day before the epoch at 06:00 gives
    // days -1 and value -1.25.
    m_value = days >= 0 ? days + time : days - time;
    m_status = Status::Valid;
}

std::optional<DBTIMESTAMP> OleDateTime::ToTimestamp() const
{
    if (m_status != Status::Valid)
        return std::nullopt;
    // Truncation and fabs reverse that: -1.25 gives whole -1 and 21600 seconds, which is the day
    // before the epoch at 06:00.
    double whole = std::trunc(m_value);
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(m_value - whole) * kSecondsPerDay));
    // For example, -1.9999999 rounds to 86400 seconds, so whole becomes 0 and the result is the
    // epoch day at 00:00.
    if (seconds >= kSecondsPerDay) {
        // Rounded up to midnight: the next calendar day, on either side of the epoch.
        seconds -= kSecondsPerDay;
        whole += 1.0;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(kEpochDays + static_cast<int64_t>(whole), year, month, day);
    DBTIMESTAMP stamp{};
    stamp.year = static_cast<int16_t>(year);
    stamp.month = static_cast<uint16_t>(month);
    stamp.day = static_cast<uint16_t>(day);
    stamp.hour = static_cast<uint16_t>(seconds / 3600);
    stamp.minute = static_cast<uint16_t>(seconds / 60 % 60);
    stamp.second = static_cast<uint16_t>(seconds % 60);
    return stamp;
}

int OleDateTime::GetYear() const
{
    // Each getter rebuilds the whole timestamp and gives 0 for an invalid value.
    const auto stamp = ToTimestamp();
    return stamp ? stamp->year : 0;
}

int OleDateTime::GetMonth() const
{
    const auto stamp = ToTimestamp();
    return stamp ? stamp->month : 0;
}

int OleDateTime::GetDay() const
{
    const auto stamp = ToTimestamp();
    return stamp ? stamp->day : 0;
}

int OleDateTime::GetHour() const
{
    const auto stamp = ToTimestamp();
    return stamp ? stamp->hour : 0;
}

int OleDateTime::GetMinute() const
{
    const auto stamp = ToTimestamp();
    return stamp ? stamp->minute : 0;
}

int OleDateTime::GetSecond() const
{
    const auto stamp = ToTimestamp();
    return stamp ? stamp->second : 0;
}

std::optional<DBTIMESTAMP> ParseDateTimeText(std::string_view text)
{
    DBTIMESTAMP stamp{};
    size_t pos = 0;
    // A colon at index 2 marks a time alone, since a date starts with four year digits.
    if (text.size() >= 3 && text[2] == ':') {
        // A time alone stands on the OLE epoch's calendar day 1899-12-30.
        stamp.year = 1899, stamp.month = 12, stamp.day = 30;
        if (!ReadTime(text, pos, stamp))
            return std::nullopt;
        return stamp;
    }
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day))
        return std::nullopt;
    // Any four-digit year, 0000 included, passes here; the 100..9999 limit applies only when the
    // result goes through SetDateTime.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    stamp.year = static_cast<int16_t>(year);
    stamp.month = static_cast<uint16_t>(month);
    stamp.day = static_cast<uint16_t>(day);
    if (pos == text.size())
        return stamp;
    // A date may be followed by a space or 'T' and then a time; anything else fails.
    if (text[pos] != ' ' && text[pos] != 'T')
        return std::nullopt;
    ++pos;
    if (!ReadTime(text, pos, stamp))
        return std::nullopt;
    return stamp;
}

}  // namespace zb
