/*
 * Binds one row of its family's table to the inherited record fields by ordinal, 1 to 14 in
 * select-list order, with rows in DataId order; ClearRecord resets every field by assigning a
 * default-constructed object.
 */
#pragma once
// The row record and command of ZBT_DATA_TESSALINE. Data of the Tessaline family.
#include <string_view>

#include "common/devicedb/TessalineRecord.h"
#include "platform/oledb/ColumnBinder.h"

class CDataTessalineAccessor : public TessalineRecord {
public:
    static std::string_view DefaultCommand()
    {
        return "SELECT DataId, InletLength, StraightSection, Kb1, Kb2, Cf1, Cbb, CalculatedLossCoeff, "
               "Qf_a, Qf_b, a, b, c, d FROM ZBT_DATA_TESSALINE ORDER BY DataId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DataId);
        map.Column(2, InletLength);
        map.Column(3, StraightSection);
        map.Column(4, Kb1);
        map.Column(5, Kb2);
        map.Column(6, Cf1);
        map.Column(7, Cbb);
        map.Column(8, CalculatedLossCoeff);
        map.Column(9, Qf_a);
        map.Column(10, Qf_b);
        map.Column(11, a);
        map.Column(12, b);
        map.Column(13, c);
        map.Column(14, d);
    }

    void ClearRecord() { *this = CDataTessalineAccessor(); }
};
