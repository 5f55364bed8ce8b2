#include "app/sizing/ResultCurves.h"

#include "common/graph/SimpleGraph.h"
#include "common/text/TextIds.h"

namespace {

// m_graphMode holds error, velocity, pressure drop in this order.
const CurveTab kTabs[] = {
    {PRESSUREDROP_GRAPH, &MeterResult::m_pressureDropTable, &MeterResult::m_pressureDropGraph, 2,
     IDS_TAB_PRESSUREDROP, IDS_COL_PRESSUREDROP},
    {VELOCITY_GRAPH, &MeterResult::m_velocityTable, &MeterResult::m_velocityGraph, 1, IDS_TAB_VELOCITY,
     IDS_COL_VELOCITY},
    {ERROR_GRAPH, &MeterResult::m_errorTable, &MeterResult::m_errorGraph, 0, IDS_TAB_ERROR, IDS_COL_ERROR},
};

std::string FillFirst(std::string message, const std::string& argument)
{
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, argument);
    return message;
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
    return GetDefaultGraphMode(curve.kind, project.m_substance.aggregate & 1);
}

std::string ValueHeading(const CurveTab& curve, const CProjectData& project, const zb::TextService& texts)
{
    switch (curve.kind) {
    case PRESSUREDROP_GRAPH:
        return FillFirst(texts.Text(curve.valueHeadingId), project.m_substance.pressure.unitname);
    case VELOCITY_GRAPH:
        return FillFirst(texts.Text(curve.valueHeadingId), project.m_velocityUnit);
    default:
        return texts.Text(curve.valueHeadingId);
    }
}

void DrawResultGraph(MeterResult& result, const CurveTab& curve, const CProjectData& project,
                     CDeviceDatabase* database, const std::string& language, char decimalSeparator)
{
    GraphRequest request;
    request.type = curve.kind;
    request.mode = result.m_graphMode[curve.modeEntry];
    request.values = &(result.*curve.table);
    request.database = database;
    request.flowUnit = project.m_maxFlow.unitname;
    request.velocityUnit = project.m_velocityUnit;
    request.pressureDropUnit = project.m_substance.pressure.unitname;
    request.titleArgument = result.m_meter;
    request.language = language;
    request.limit1 = result.m_chokedFlowLimit;
    request.limit2 = result.m_maxVelocityLimit;
    request.operatingFlow = project.m_maxFlow.value;
    request.flowDivisor = 1.0;
    request.flag = project.m_substance.aggregate & 1;
    SimpleGraph graph;
    graph.SetDecimalSeparator(decimalSeparator);
    graph.MakeGraph(request);
    const CGraphPicture drawn = graph.Draw();
    (result.*curve.picture).FromString(drawn.ToString());
}
