#pragma once
// One row of ZBT_DATA_NIMBREL; lengths and diameters in mm.
#include <cstdint>

struct NimbrelRecord {
    int32_t DataId = 0;
    double IOPipeDiameter = 0.0;
    double IOPipeLength = 0.0;
    double InternalBendDiameter = 0.0;
    double InletStraightPipe = 0.0;
    double InletSpacing = 0.0;
    double Bend1Radius = 0.0;
    double Bend1Angle = 0.0;  // degrees
    double VertDistance = 0.0;
    double ReductionLossCoef = 0.0;
    double ExpansionLossCoef = 0.0;
    double FirstBendLossCoef = 0.0;
    double MainBendLossCoef = 0.0;
};
