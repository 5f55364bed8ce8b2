#include "app/sizing/ResultCurves.h"

#include "common/graph/SimpleGraph.h"
#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "platform/text/Placeholder.h"

#include <algorithm>
#include <cfloat>

namespace {

// m_graphMode holds error, velocity, pressure drop in this order.
const CurveTab kTabs[] = {
    {PRESSUREDROP_GRAPH, &MeterResult::m_pressureDropTable, &MeterResult::m_pressureDropGraph, 2, IDS_TAB_PRESSUREDROP,
     IDS_COL_PRESSUREDROP},
    {VELOCITY_GRAPH, &MeterResult::m_velocityTable, &MeterResult::m_velocityGraph, 1, IDS_TAB_VELOCITY,
     IDS_COL_VELOCITY},
    {ERROR_GRAPH, &MeterResult::m_errorTable, &MeterResult::m_errorGraph, 0, IDS_TAB_ERROR, IDS_COL_ERROR},
};

// The first column of the pressure-drop table whose drop reaches the inlet
// pressure, or -1. The drops are in the user's pressure unit and the inlet
// pressure is internal (bar absolute): both are compared in bar.
std::int32_t InletPressureColumn(const DataTable& pressureDrops, const UnitValue& inletPressure)
{
    const double barPerUnit = inletPressure.conversionfactor;
    const double inletBar = inletPressure.normvalue;
    if (!(barPerUnit > 0.0) || !(inletBar > 0.0) || pressureDrops.RowCount() < 2)
        return -1;
    for (std::int32_t column = 0; column < pressureDrops.ColumnCount(); ++column) {
        if (pressureDrops.Cell(1, column) * barPerUnit >= inletBar)
            return column;
    }
    return -1;
}

// The core's limits and the first flow whose drop reaches the inlet pressure.
FlowLimits CoreAndInletLimits(const MeterResult& result, const CProjectData& project)
{
    const DataTable& drops = result.m_pressureDropTable;
    const std::int32_t column = InletPressureColumn(drops, project.m_substance.pressure);
    return {result.m_chokedFlowLimit, result.m_maxVelocityLimit, column < 0 ? DBL_MAX : drops.Cell(0, column)};
}

// A saved project keeps the min and max valid flow to 15 significant digits
// (older versions with six decimals) and the table flows, which the limits
// are, with every digit: flows that read alike there are one flow.
bool SameFlow(double a, double b)
{
    return a == b || (a != DBL_MAX && b != DBL_MAX && IsSameSavedNumber(a, b));
}

}  // namespace

const CurveTab* CurveOfTab(int tab)
{
    if (tab < 0 || tab >= 3)
        return nullptr;
    return &kTabs[tab];
}

std::int32_t EffectiveGraphMode(const CurveTab& curve, std::int32_t entry, const CProjectData& project)
{
    if (entry == 1 || entry == 2)
        return entry;
    return GetDefaultGraphMode(curve.kind, project.m_substance.aggregate & AGGREGATE_LIQUID);
}

std::string ValueHeading(const CurveTab& curve, const CProjectData& project, const zb::TextService& texts)
{
    switch (curve.kind) {
    case PRESSUREDROP_GRAPH:
        return zb::FillPlaceholder(texts.Text(curve.valueHeadingId), project.m_substance.pressure.unitname);
    case VELOCITY_GRAPH: return zb::FillPlaceholder(texts.Text(curve.valueHeadingId), project.m_velocityUnit);
    default: return texts.Text(curve.valueHeadingId);
    }
}

FlowLimits ResultFlowLimits(const MeterResult& result, const CProjectData& project)
{
    FlowLimits limits = CoreAndInletLimits(result, project);
    if (!HasValidFlow(result, project))
        limits.inletPressure = -DBL_MAX;
    return limits;
}

double ShownMaxValidFlow(const MeterResult& result, const CProjectData& project)
{
    const DataTable& drops = result.m_pressureDropTable;
    const std::int32_t column = InletPressureColumn(drops, project.m_substance.pressure);
    if (column < 0)
        return result.m_maxValidFlow;
    // As the core lowers a gas's end to the flow before its first limited one.
    return std::min(result.m_maxValidFlow, drops.Cell(0, std::max(column - 1, 0)));
}

bool HasValidFlow(const MeterResult& result, const CProjectData& project)
{
    const double smallest = result.m_minValidFlow;
    const FlowLimits limits = CoreAndInletLimits(result, project);
    const auto before = [smallest](double limit) { return smallest < limit && !SameFlow(smallest, limit); };
    const double largest = ShownMaxValidFlow(result, project);
    // A flow beyond what a double holds in the user's unit is marked -DBL_MAX by the core.
    if (!IsWrittenAsNumber(smallest) || !IsWrittenAsNumber(largest))
        return false;
    return before(limits.chokedFlow) && before(limits.maxVelocity) && before(limits.inletPressure) &&
        (largest >= smallest || SameFlow(largest, smallest));
}

std::string ResultRangeText(const MeterResult& result, const CProjectData& project, double low, double high,
                            const std::string& unit, const zb::TextService& texts)
{
    if (!HasValidFlow(result, project) || !IsWrittenAsNumber(low) || !IsWrittenAsNumber(high))
        return texts.Text(IDS_NO_VALID_FLOW);
    const char separator = texts.DecimalSeparator();
    std::string text = ComputedNumberText(low, separator) + " ... " + ComputedNumberText(high, separator);
    return unit.empty() ? text : text + " " + unit;
}

std::string FlowRangeText(const MeterResult& result, const CProjectData& project, const std::string& unit,
                          const zb::TextService& texts)
{
    return ResultRangeText(result, project, result.m_minValidFlow, ShownMaxValidFlow(result, project), unit, texts);
}

GraphRequest MeterGraphRequest(const MeterResult& result, const CProjectData& project, std::int32_t type,
                               std::int32_t mode, const DataTable* values, CDeviceDatabase* database,
                               const std::string& language)
{
    GraphRequest request;
    request.type = type;
    request.mode = mode;
    request.values = values;
    request.database = database;
    request.flowUnit = project.m_maxFlow.unitname;
    request.velocityUnit = project.m_velocityUnit;
    request.pressureDropUnit = project.m_substance.pressure.unitname;
    request.titleArgument = result.m_meter;
    request.language = language;
    const FlowLimits limits = ResultFlowLimits(result, project);
    request.chokedFlowLimit = limits.chokedFlow;
    request.velocityLimit = limits.maxVelocity;
    request.inletPressureLimit = limits.inletPressure;
    request.operatingFlow = project.m_maxFlow.value;
    request.flowDivisor = 1.0;
    request.isLiquid = project.m_substance.aggregate & AGGREGATE_LIQUID;
    return request;
}

void DrawResultGraph(MeterResult& result, const CurveTab& curve, const CProjectData& project, CDeviceDatabase* database,
                     const std::string& language, char decimalSeparator)
{
    const GraphRequest request = MeterGraphRequest(result, project, curve.kind, result.m_graphMode[curve.modeEntry],
                                                   &(result.*curve.table), database, language);
    SimpleGraph graph;
    graph.SetDecimalSeparator(decimalSeparator);
    graph.MakeGraph(request);
    const CGraphPicture drawn = graph.Draw();
    (result.*curve.picture).FromString(drawn.ToString());
}
