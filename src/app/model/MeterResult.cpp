#include "app/model/MeterResult.h"

#include "physical/UnitValue.h"

#include <algorithm>

namespace {

// A flow is saved to 15 significant digits, by older versions with six decimals.
bool IsSameFlow(double a, double b)
{
    return UnitValue::IsSameInternalValue(a, b);
}

bool IsNotAbove(double flow, double limit)
{
    return flow <= limit || IsSameFlow(flow, limit);
}

}  // namespace

void MeterResult::Reset()
{
    m_meter.clear();
    m_dbId = 0;
    m_minValidFlow = 0.0;
    m_maxValidFlow = 0.0;
    m_chokedFlowLimit = DBL_MAX;
    m_maxVelocityLimit = DBL_MAX;
    m_errorGraph.Clear();
    m_velocityGraph.Clear();
    m_pressureDropGraph.Clear();
    m_errorTable.Clear();
    m_velocityTable.Clear();
    m_pressureDropTable.Clear();
    m_graphMode = {0, 0, 0};
}

bool MeterResult::IsSizedFor(double maxFlow) const
{
    if (IsSameFlow(m_maxValidFlow, maxFlow))
        return true;
    // The maximum flow is one of the curves' flows, beyond the range's end.
    return EndsAtALimit() && m_maxValidFlow < maxFlow && HasCurveFlow(maxFlow);
}

bool MeterResult::HoldsARange() const
{
    // A range cut by a limit can end before it begins: no valid flow.
    return !m_meter.empty() && m_maxValidFlow > 0.0 && (IsNotAbove(m_minValidFlow, m_maxValidFlow) || EndsAtALimit());
}

bool MeterResult::EndsAtALimit() const
{
    // The core ends the range at the flow before the first one limited, which
    // may lie beyond the maximum flow.
    const double limit = std::min(m_chokedFlowLimit, m_maxVelocityLimit);
    return limit != DBL_MAX && IsNotAbove(m_maxValidFlow, limit);
}

bool MeterResult::HasCurveFlow(double flow) const
{
    for (const DataTable* table : {&m_errorTable, &m_velocityTable, &m_pressureDropTable})
        for (std::int32_t column = 0; table->RowCount() > 0 && column < table->ColumnCount(); ++column)
            if (IsSameFlow(table->Cell(0, column), flow))
                return true;
    return false;
}
