#pragma once
// The row record and command of Key_MDB_Factor_UFlowRate:
// the flow units; Aggregate holds L and/or G, FlowType V or M.
// Only rows flagged Pelluvor are offered, in Order_ID order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CFactorUFlowRateAccessor {
public:
    int32_t ID = 0;
    double a = 0.0;  // read as a double, so fractional offsets stay exact
    double Factor_UFlowRate = 0.0;
    char Dimension[51] = {};  // UTF-8, at most 50 bytes
    char Aggregate[51] = {};
    char FlowType[51] = {};

    static std::string_view DefaultCommand()
    {
        return " \tSELECT \t\tID, \t\ta, \t\tFactor_UFlowRate, \t\tDimension, \t\tAggregate, \t\tFlowType "
               "\t\tFROM Key_MDB_Factor_UFlowRate \t\tWHERE Pelluvor=TRUE ORDER BY Order_ID";
    }

    void GetCommandText(std::string& text) const { text = DefaultCommand(); }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, ID);
        map.Column(2, a);
        map.Column(3, Factor_UFlowRate);
        map.Column(4, Dimension);
        map.Column(5, Aggregate);
        map.Column(6, FlowType);
    }

    void ClearRecord() { *this = CFactorUFlowRateAccessor(); }

    double Factor() const { return Factor_UFlowRate; }
};
