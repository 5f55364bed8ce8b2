#pragma once
// One row of ZBT_DATA_TESSALINE; lengths in mm.
#include <cstdint>

struct TessalineRecord {
    int32_t DataId = 0;
    double InletLength = 0.0;
    double StraightSection = 0.0;
    double Kb1 = 0.0;
    double Kb2 = 0.0;
    double Cf1 = 0.0;  // upper bound of log10(Re) for the Reynolds correction polynomial
    double Cbb = 0.0;
    double CalculatedLossCoeff = 0.0;
    double Qf_a = 0.0;  // water pressure-drop fit: Qf_a * Q^2 + Qf_b * Q
    double Qf_b = 0.0;
    double a = 0.0;  // rest-coefficient curve a - b * exp(-c * (log10 Re)^d)
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};
