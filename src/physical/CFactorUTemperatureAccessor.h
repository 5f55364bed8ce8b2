#pragma once
// The row record and command of Key_MDB_Factor_UTemperature: the temperature units.
// Only rows flagged Pelluvor are offered, in Order_ID order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CFactorUTemperatureAccessor {
public:
    int32_t ID = 0;
    double a = 0.0;  // read as a double, so fractional offsets stay exact
    double b = 0.0;
    char Dimension[51] = {};  // UTF-8, at most 50 bytes

    static std::string_view DefaultCommand()
    {
        return " \tSELECT \t\tID, \t\ta, \t\tb, \t\tDimension "
               "\t\tFROM Key_MDB_Factor_UTemperature \t\tWHERE Pelluvor=TRUE ORDER BY Order_ID";
    }

    void GetCommandText(std::string& text) const { text = DefaultCommand(); }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, ID);
        map.Column(2, a);
        map.Column(3, b);
        map.Column(4, Dimension);
    }

    void ClearRecord() { *this = CFactorUTemperatureAccessor(); }

    double Factor() const { return b; }
};
