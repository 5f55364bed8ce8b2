#pragma once
// The three curves of a meter result as the meters page's tabs show them:
// graph kind, table, picture, display-mode entry and value heading, and the
// graph drawn afresh into the result's picture of a tab.
#include "app/model/CProjectData.h"
#include "common/graph/SimpleGraph.h"
#include "common/text/TextService.h"

#include <cstdint>
#include <string>

class CDeviceDatabase;

struct CurveTab {
    std::int32_t kind;  // graph kind of SimpleGraph
    DataTable MeterResult::*table;
    CGraphPicture MeterResult::*picture;
    size_t modeEntry;  // index into m_graphMode
    unsigned tabTextId;
    unsigned valueHeadingId;
};

// Tabs 0 "Pressure drop", 1 "Velocity", 2 "Error"; null outside.
const CurveTab* CurveOfTab(int tab);

// The mode a mode entry stands for: the entry when 1 or 2, else the default
// mode of the curve for the project's medium.
std::int32_t EffectiveGraphMode(const CurveTab& curve, std::int32_t entry, const CProjectData& project);

// The value heading of the curve's table column, with its unit.
std::string ValueHeading(const CurveTab& curve, const CProjectData& project, const zb::TextService& texts);

// The flows from which the result's curves have no value: the core's
// choked-flow and velocity limits, and the first flow of the pressure-drop
// table whose drop reaches the operating point's absolute pressure. For a
// result without valid flow (HasValidFlow) the inlet-pressure limit, which
// draws no marker, lies before every flow: no row or curve point is left.
FlowLimits ResultFlowLimits(const MeterResult& result, const CProjectData& project);

// The upper end of the result's flow range wherever the program shows it:
// the core's, lowered to the last flow before the inlet-pressure limit, where
// the result's rows and curves end. The result itself keeps the core's.
double ShownMaxValidFlow(const MeterResult& result, const CProjectData& project);

// Whether the result has a valid flow: its min valid flow lies before every
// limit and the shown max valid flow is not below it. A meter whose smallest
// flow is already too fast, choked or at the inlet pressure has none: the
// core then gives a range that ends at or below its start. Nor has a meter
// whose range is no number in the user's unit (a flow unit so small that
// the meter's flows overflow). Only what a saved project keeps is read, so an
// opened project shows its meter alike.
bool HasValidFlow(const MeterResult& result, const CProjectData& project);

// A range of the result's flows or values as every place shows it: "low ...
// high", with " unit" when a unit is given, or the words for no valid flow
// when the result has none or an end is no number (a table without a
// positive value gives DBL_MAX ... -DBL_MAX).
std::string ResultRangeText(const MeterResult& result, const CProjectData& project, double low, double high,
                            const std::string& unit, const zb::TextService& texts);

// The result's flow range, from its min valid flow to ShownMaxValidFlow, as
// ResultRangeText gives it.
std::string FlowRangeText(const MeterResult& result, const CProjectData& project, const std::string& unit,
                          const zb::TextService& texts);

// The request for a graph of the result: the project's units, flow and medium,
// the result's limits and meter name; kind, mode, table and texts from the caller.
GraphRequest MeterGraphRequest(const MeterResult& result, const CProjectData& project, std::int32_t type,
                               std::int32_t mode, const DataTable* values, CDeviceDatabase* database,
                               const std::string& language);

// Builds the tab's graph with SimpleGraph from the result's table and stores
// the drawn picture (through its text form) as the result's picture of that tab.
void DrawResultGraph(MeterResult& result, const CurveTab& curve, const CProjectData& project, CDeviceDatabase* database,
                     const std::string& language, char decimalSeparator);
