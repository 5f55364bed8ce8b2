#pragma once
// The value forms of report template attributes (colours, booleans, font
// sizes, coordinate sums, integer lists), text escapes, the number form of
// display conditions and the rotation of points.
//
// Every parsed value is clamped to +-kReportValueLimit, so template values
// can be added and scaled without overflow.
#include "common/numbertext/TruncToInt.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/ReplaceAll.h"
#include "reports/lib/ReportTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::int32_t ClampReportValue(std::int64_t value);

// C atoi rules: leading white space, an optional sign, then digits up to the
// first non-digit; no digits give 0. Saturates at +-kReportValueLimit.
std::int32_t ParseReportInt(std::string_view text);

// A sum of signed decimal integers; characters other than digits and signs are
// skipped ("100+50-20" 130, "12.5" 125, "" 0).
std::int32_t ParseReportCoordinate(std::string_view text);

// Leading '#' and blanks and trailing white space dropped; six hex digits read
// as red, green, blue; anything else is black.
ReportColor ParseReportColor(std::string_view text);

// "TRUE" in any letter case.
bool ParseReportBool(std::string_view text);

// "11pt" is 11 points, "45" is 45 template units, "pt" is 0 points.
std::int32_t ParseReportFontSize(std::string_view text, bool& points);

// "#rrggbb" in lower-case hex, or upper-case hex when asked.
std::string FormatReportColor(ReportColor color, bool upperCase = false);

// Four integers "top;left;bottom;right"; returned in the order left, top,
// right, bottom. Reading stops at the first missing or leading ';'.
std::array<std::int32_t, 4> ParseReportFourValues(std::string_view text);

// The inverse of ParseReportFourValues (values given left, top, right, bottom).
std::string FormatReportFourValues(const std::array<std::int32_t, 4>& values);

// The C escapes \n \t \r \b \f \v \' \" \? and \\, replaced one after the other
// over the whole text.
std::string UnescapeReportText(std::string text);

// Turns point about (cx, cy) by angle degrees, clockwise in a y-up space
// (callers pass 360 - a to turn by a the mathematical way). The radius is
// rounded to an integer first; a point at the centre stays.
void RotatePoint(std::int32_t cx, std::int32_t cy, ReportPoint& point, double angle);

// Digits, with at most one decimal separator anywhere and a sign at the front.
// The empty text, a lone sign and a lone separator are numbers.
bool IsReportNumber(std::string_view text, char decimalSeparator);

// The value of a text for which IsReportNumber holds (0 for "", "+", "-").
double ReportNumberValue(std::string_view text, char decimalSeparator);

// The shared text and number helpers, read unqualified throughout the report library.
using zb::AsciiToUpper;
using zb::ReplaceAll;
using zb::TruncToInt;
