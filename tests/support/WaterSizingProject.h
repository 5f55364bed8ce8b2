#pragma once
// The water run that the tests size through the real core server: 20 degrees
// C, 1 bar absolute, 0.998 kg/l, 1.002 mPa s and 1000 kg/h mass flow (the
// project form of WaterRequest in SizingRequest.h).
#include "app/model/CProjectData.h"
#include "support/UnitValues.h"

namespace zb::test {

inline CProjectData WaterSizingProject()
{
    CProjectData project;
    SubstanceData& s = project.m_substance;
    s.name = "Water";
    s.aggregate = AGGREGATE_LIQUID;
    s.temperature = MakeUnitValue(20.0, 293.0, "°C", 1, 1.0, 273.0);
    s.temperatureEntered = true;
    s.pressure = MakeUnitValue(1.0, 1.0, "bar", 2);
    s.pressureEntered = true;
    s.pressurereference = 2;
    s.density = MakeUnitValue(0.998, 0.998, "kg/l", 3);
    s.densityreference = 2;
    s.viscosity = MakeUnitValue(1.002, 1.002, "mPa s", 4);
    s.molecularweight = 18.015;
    static_cast<UnitValue&>(project.m_maxFlow) = MakeUnitValue(1000.0, 1000.0, "kg/h", 5);
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    return project;
}

}  // namespace zb::test
