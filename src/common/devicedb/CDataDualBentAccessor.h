/*
 * Holds one row of the dual bent-tube coefficients in its own fields, bound by ordinal to
 * DefaultCommand's select list and read in DualBentId order.
 */
#pragma once
// The row record and command of ZBT_DATA_DUALBENT. Coefficients of the dual bent-tube family.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDataDualBentAccessor {
public:
    int32_t DualBentId = 0;
    double KGas = 0.0;
    double KWater = 0.0;
    double FactorA = 0.0;
    double FactorB = 0.0;
    double FactorC = 0.0;
    // Stored as an integer flag rather than bool.
    int16_t MultiplyKWater = 0;  // yes -1, no 0

    static std::string_view DefaultCommand()
    {
        return "SELECT DualBentId, KGas, KWater, FactorA, FactorB, FactorC, MultiplyKWater FROM "
               "ZBT_DATA_DUALBENT ORDER BY DualBentId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DualBentId);
        map.Column(2, KGas);
        map.Column(3, KWater);
        map.Column(4, FactorA);
        map.Column(5, FactorB);
        map.Column(6, FactorC);
        // Bound through YesNoColumn, unlike the other columns, because of that flag form.
        map.YesNoColumn(7, MultiplyKWater);
    }

    void ClearRecord() { *this = CDataDualBentAccessor(); }
};
