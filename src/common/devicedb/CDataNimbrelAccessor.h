/*
 * Binds one row of its family's table to the inherited record fields; the thirteen ordinals in
 * ColumnMap follow the select list one by one, so inserting a column there shifts every later
 * ordinal. Rows come in DataId order and ClearRecord resets all fields to their defaults.
 */
#pragma once
// The row record and command of ZBT_DATA_NIMBREL. Data of the Nimbrel family.
#include <string_view>

#include "common/devicedb/NimbrelRecord.h"
#include "platform/oledb/ColumnBinder.h"

class CDataNimbrelAccessor : public NimbrelRecord {
public:
    static std::string_view DefaultCommand()
    {
        return "SELECT DataId, IOPipeDiameter, IOPipeLength, InternalBendDiameter, InletStraightPipe, "
               "InletSpacing, Bend1Radius, Bend1Angle, VertDistance, ReductionLossCoef, ExpansionLossCoef, "
               "FirstBendLossCoef, MainBendLossCoef FROM ZBT_DATA_NIMBREL ORDER BY DataId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DataId);
        map.Column(2, IOPipeDiameter);
        map.Column(3, IOPipeLength);
        map.Column(4, InternalBendDiameter);
        map.Column(5, InletStraightPipe);
        map.Column(6, InletSpacing);
        map.Column(7, Bend1Radius);
        map.Column(8, Bend1Angle);
        map.Column(9, VertDistance);
        map.Column(10, ReductionLossCoef);
        map.Column(11, ExpansionLossCoef);
        map.Column(12, FirstBendLossCoef);
        map.Column(13, MainBendLossCoef);
    }

    void ClearRecord() { *this = CDataNimbrelAccessor(); }
};
