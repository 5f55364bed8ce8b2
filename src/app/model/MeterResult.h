#pragma once
// The result of one meter of a sizing run: its name and database id, the valid
// flow range, the flow limits, and the error, velocity and pressure-drop curves
// as tables and as graph pictures. A value: copies are deep.
#include "common/datatable/DataTable.h"
#include "common/graph/CGraphPicture.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>

class MeterResult {
public:
    MeterResult() { Reset(); }

    // Back to a new result: empty name, numbers 0, no limits (DBL_MAX), empty
    // tables and pictures, graph modes 0.
    void Reset();
    MeterResult& CopyFrom(const MeterResult& other) { return *this = other; }
    // Whether a sizing for that maximum flow (the number in the user's flow
    // unit) gives this range: it ends at that flow or, where a choked-flow or
    // velocity limit ends it first, below it with that flow among the
    // curves' flows; flows compared within the program's tolerance.
    bool IsSizedFor(double maxFlow) const;
    // Whether the numbers can be a sizing's: a meter's name, and a range that
    // ends above 0 and not below where it begins unless a limit ended it.
    bool HoldsARange() const;

    std::string m_meter;
    std::int32_t m_dbId = 0;
    double m_minValidFlow = 0.0;
    double m_maxValidFlow = 0.0;
    double m_chokedFlowLimit = DBL_MAX;  // DBL_MAX: no limit
    double m_maxVelocityLimit = DBL_MAX;
    CGraphPicture m_errorGraph;
    CGraphPicture m_velocityGraph;
    CGraphPicture m_pressureDropGraph;
    DataTable m_errorTable;
    DataTable m_velocityTable;
    DataTable m_pressureDropTable;
    std::array<std::int32_t, 3> m_graphMode{};  // error, velocity, pressure drop

private:
    // Whether a choked-flow or velocity limit, not below it, ended the range.
    bool EndsAtALimit() const;
    // Whether the flow is one of the curves' flows (row 0 of each table).
    bool HasCurveFlow(double flow) const;
};
