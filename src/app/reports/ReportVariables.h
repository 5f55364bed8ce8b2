#pragma once
// The report's string variables, filled from the project, one meter result
// and the graphs chosen for the report's graph places.
#include "common/text/TextService.h"

#include <cstdint>
#include <vector>

class CProjectData;
class CReport;
class MeterResult;

// Graph choices in the order of the report's graph places, at most three.
inline constexpr std::uint16_t kGraphChoiceError = 1;
inline constexpr std::uint16_t kGraphChoicePressureDrop = 2;
inline constexpr std::uint16_t kGraphChoiceVelocity = 3;
using GraphList = std::vector<std::uint16_t>;

// The rows a report value table shows (840 / 40).
inline constexpr std::size_t kReportTableRows = 21;

// Sets every variable of the report; an empty value leaves its variable unset.
void SetReportVariables(CReport& report, const CProjectData& project, const MeterResult& result,
                        const GraphList& graphs, const zb::TextService& language);

// The decimals of a table value by its magnitude: 0 from 100 up, one more for
// each decade below (8 for 0.0000086, three significant digits), at most
// kMaxShownDecimals; 6 for zero and NaN.
int DecimalsForValue(double value);

// The graph mode stored for a kind, with anything but 1 and 2 (also a value
// from a foreign document) meaning the default, 0.
std::int32_t StoredGraphMode(const MeterResult& result, std::int32_t graphKind);
