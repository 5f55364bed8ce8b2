#pragma once
// The row record and command of ZBT_BEND_DATA. The bends of the low-flow and straight-tube meters,
// numbered per BendId.
#include <string_view>

#include "common/devicedb/BendRecord.h"
#include "platform/oledb/ColumnBinder.h"

class CBendDataAccessor : public BendRecord {
public:
    static std::string_view DefaultCommand()
    {
        return "SELECT BendId, BendNo, DeflectionAngle, Radius, Diameter, OutletLength FROM ZBT_BEND_DATA "
               "ORDER BY BendId, BendNo";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, BendId);
        map.Column(2, BendNo);
        map.Column(3, DeflectionAngle);
        map.Column(4, Radius);
        map.Column(5, Diameter);
        map.Column(6, OutletLength);
    }

    void ClearRecord() { *this = CBendDataAccessor(); }
};
