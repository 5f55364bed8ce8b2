#include "app/model/MeterResult.h"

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
