#pragma once
// The row record and command of Key_MDB_Factor_UDensity:
// the density units; Aggregate holds L and/or G.
// Only rows flagged Pelluvor are offered, in Order_ID order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CFactorUDensityAccessor {
public:
    int32_t ID = 0;
    double a = 0.0;  // read as a double, so fractional offsets stay exact
    double Factor_UDensity = 0.0;
    char Dimension[51] = {};  // UTF-8, at most 50 bytes
    char Aggregate[51] = {};

    static std::string_view DefaultCommand()
    {
        return " \tSELECT \t\tID, \t\ta, \t\tFactor_UDensity, \t\tDimension, \t\tAggregate "
               "\t\tFROM Key_MDB_Factor_UDensity \t\tWHERE Pelluvor=TRUE ORDER BY Order_ID";
    }

    void GetCommandText(std::string& text) const { text = DefaultCommand(); }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, ID);
        map.Column(2, a);
        map.Column(3, Factor_UDensity);
        map.Column(4, Dimension);
        map.Column(5, Aggregate);
    }

    void ClearRecord() { *this = CFactorUDensityAccessor(); }

    double Factor() const { return Factor_UDensity; }
};
