#pragma once
// Display conditions: terms over the report's string variables joined by
// " AND " and " OR ", evaluated left to right without precedence.
#include <string_view>

class CReport;

bool EvaluateReportCondition(std::string_view condition, const CReport& report);
bool EvaluateReportTerm(std::string_view term, const CReport& report);
