/*
 * Walks a running grid value up by a fixed step, one call per point, clamping it into the valid
 * range and putting Qmax once in place of the first value above it.
 */
#include "modules/devicecalculation/FlowGrid.h"

namespace zb {

FlowGrid::FlowGrid(double minValidFlow, double flowMax, double qmax, int32_t points)
    : m_minValidFlow(minValidFlow),
      m_flowMax(flowMax),
      m_qmax(qmax),
      m_step(qmax > minValidFlow && points > 1 ? (flowMax - minValidFlow) / (points - 1) : 0.0),
      m_running(minValidFlow)
{ }

FlowGrid::Point FlowGrid::Next()
{
    const double x = m_running;
    double flow = x;
    if (x < m_minValidFlow) {
        flow = m_minValidFlow;
    } else if (x > m_flowMax) {
        flow = m_flowMax;
    } else if (x > m_qmax && !m_qmaxPlaced && m_qmax <= m_flowMax && m_qmax >= m_minValidFlow) {
        flow = m_qmax;
        m_qmaxPlaced = true;
    }
    m_running += m_step;
    return {flow, x};
}

}  // namespace zb
