#pragma once
// The flows of a result curve: equal steps from the lowest valid flow to the
// device's maximum flow, with the customer's maximum flow put exactly on the
// grid in place of the first grid value above it. When Qmax is not above the
// lowest valid flow every point lies at the lowest valid flow.
#include <cstdint>

namespace zb {

class FlowGrid {
public:
    struct Point {
        double flow;  // the flow of the point
        double runningValue;  // the unclamped grid value it came from
    };

    FlowGrid(double minValidFlow, double flowMax, double qmax, int32_t points);

    // The next point; call once per curve point.
    Point Next();

private:
    double m_minValidFlow;
    double m_flowMax;
    double m_qmax;
    double m_step;
    double m_running;
    bool m_qmaxPlaced = false;
};

}  // namespace zb
