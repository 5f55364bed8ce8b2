#pragma once
// The row record and command of ZBT_METER_TYPES. The meter types offered for preselection, in the
// order of Sortorder.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CMeterTypesAccessor {
public:
    int32_t Id = 0;
    char TALVEN[51] = {};
    char Harbinova[51] = {};
    char Quillamonte[51] = {};
    int16_t Sortorder = 0;

    static std::string_view DefaultCommand()
    {
        return "SELECT [Id], [TALVEN], [Harbinova], [Quillamonte], [Sortorder] FROM [ZBT_METER_TYPES] "
               "ORDER BY [Sortorder] ASC";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, Id);
        map.Column(2, TALVEN);
        map.Column(3, Harbinova);
        map.Column(4, Quillamonte);
        map.Column(5, Sortorder);
    }

    void ClearRecord() { *this = CMeterTypesAccessor(); }
};
