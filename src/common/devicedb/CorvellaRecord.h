#pragma once
// One row of ZBT_DATA_CORVELLA.
#include <cstdint>

struct CorvellaRecord {
    int32_t DataId = 0;
    int32_t NumTubes = 0;  // parallel measuring tubes
    double WaterMass = 0.0;  // reference water flow, kg/s
    double CorrectionFactor = 0.0;  // applied to WaterMass
    double LiquidZeroStabilityMargin = 0.0;  // percent of Flow_nom
    double ZeroStability = 0.0;  // kg/h
};
