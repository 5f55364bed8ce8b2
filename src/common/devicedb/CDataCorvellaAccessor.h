#pragma once
// The row record and command of ZBT_DATA_CORVELLA. Data of the Corvella family.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDataCorvellaAccessor {
public:
    int32_t DataId = 0;
    int32_t NumTubes = 0;
    double WaterMass = 0.0;
    double CorrectionFactor = 0.0;
    double LiquidZeroStabilityMargin = 0.0;
    double ZeroStability = 0.0;

    static std::string_view DefaultCommand()
    {
        return "SELECT DataId, NumTubes, WaterMass, CorrectionFactor, LiquidZeroStabilityMargin, "
               "ZeroStability FROM ZBT_DATA_CORVELLA ORDER BY DataId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DataId);
        map.Column(2, NumTubes);
        map.Column(3, WaterMass);
        map.Column(4, CorrectionFactor);
        map.Column(5, LiquidZeroStabilityMargin);
        map.Column(6, ZeroStability);
    }

    void ClearRecord() { *this = CDataCorvellaAccessor(); }
};
