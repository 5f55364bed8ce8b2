/*
 * Binds one row of its family's table to the fields inherited from its record; ColumnMap's
 * ordinals are the positions in DefaultCommand's select list, so the two must change together.
 * Rows arrive sorted by DataId.
 */
#pragma once
// The row record and command of ZBT_DATA_CORVELLA. Data of the Corvella family.
#include <string_view>

#include "common/devicedb/CorvellaRecord.h"
#include "platform/oledb/ColumnBinder.h"

class CDataCorvellaAccessor : public CorvellaRecord {
public:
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

    // Assigning a default-constructed object resets every field before the next row is bound.
    void ClearRecord() { *this = CDataCorvellaAccessor(); }
};
