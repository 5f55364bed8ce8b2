#pragma once
// One row of ZBT_DATA_DUALBENT.
#include <cstdint>

struct DualBentRecord {
    int32_t DualBentId = 0;
    double KGas = 0.0;
    double KWater = 0.0;
    double FactorA = 0.0;
    double FactorB = 0.0;
    double FactorC = 0.0;
    int32_t MultiplyKWater = 0;  // yes/no column: -1 is yes
};
