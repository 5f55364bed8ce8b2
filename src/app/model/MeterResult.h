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
};
