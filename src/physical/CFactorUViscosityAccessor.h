#pragma once
// The row record and command of Key_MDB_Factor_UViscosity:
// the viscosity units; MultiDensity marks a kinematic unit.
// Only rows flagged Pelluvor are offered, in Order_ID order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CFactorUViscosityAccessor {
public:
    int32_t ID = 0;
    double a = 0.0;  // read as a double, so fractional offsets stay exact
    double Factor_UViscosity = 0.0;
    char Dimension[51] = {};  // UTF-8, at most 50 bytes
    int16_t MultiDensity = 0;  // yes/no: -1 or 0

    static std::string_view DefaultCommand()
    {
        return " \tSELECT \t\tID, \t\ta, \t\tFactor_UViscosity, \t\tDimension, \t\tMultiDensity "
               "\t\tFROM Key_MDB_Factor_UViscosity \t\tWHERE Pelluvor=TRUE ORDER BY Order_ID";
    }

    void GetCommandText(std::string& text) const { text = DefaultCommand(); }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, ID);
        map.Column(2, a);
        map.Column(3, Factor_UViscosity);
        map.Column(4, Dimension);
        map.YesNoColumn(5, MultiDensity);
    }

    void ClearRecord() { *this = CFactorUViscosityAccessor(); }

    double Factor() const { return Factor_UViscosity; }
};
