#pragma once
// A date and time as the OLE automation date: a double counting days since
// 1899-12-30 00:00, its fraction the time of day (for days before that epoch
// the fraction still counts forward into the day: -1.25 is 1899-12-29 06:00).
// Whole seconds; years 100 to 9999. Like the class library's date-time value
// it carries a status: valid, invalid (no such date) or null (no value).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/oledb/DbType.h"

namespace zb {

class OleDateTime {
public:
    enum class Status { Valid, Invalid, Null };

    OleDateTime() = default;  // 1899-12-30 00:00:00, valid
    explicit OleDateTime(double oleDate);
    OleDateTime(int year, int month, int day, int hour, int minute, int second);

    // Invalid when a part is out of its range.
    void SetDateTime(int year, int month, int day, int hour, int minute, int second);

    double Value() const { return m_value; }
    Status GetStatus() const { return m_status; }
    void SetStatus(Status status) { m_status = status; }

    // The parts; 0 when the status is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // All parts at once (fraction 0); nothing unless valid.
    std::optional<DBTIMESTAMP> ToTimestamp() const;

private:
    double m_value = 0.0;
    Status m_status = Status::Valid;
};

// Dates and times written as text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]"
// (also with 'T' between the parts) and "HH:MM[:SS]". Nothing for anything else.
std::optional<DBTIMESTAMP> ParseDateTimeText(std::string_view text);

}  // namespace zb
