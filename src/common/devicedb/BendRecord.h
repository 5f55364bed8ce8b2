#pragma once
// One row of ZBT_BEND_DATA: a bend of a low-flow device's tube.
#include <cstdint>

struct BendRecord {
    int32_t BendId = 0;  // matches DeviceRecord::ExtraDataId
    int32_t BendNo = 0;  // 1..n along the tube
    double DeflectionAngle = 0.0;
    double Radius = 0.0;  // mm
    double Diameter = 0.0;  // mm
    double OutletLength = 0.0;  // straight length after the bend, mm
};
