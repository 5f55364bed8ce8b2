#pragma once
// The row record and command of ZBT_CALCULATION_MODULES. The calculation modules, in the order the
// core tries them (the table's own order).
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CCalculationModulesAccessor {
public:
    int32_t ModuleId = 0;
    char ClassId[51] = {};
    char ModuleName[51] = {};

    static std::string_view DefaultCommand()
    {
        return "SELECT ModuleId, ClassId, ModuleName FROM ZBT_CALCULATION_MODULES";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, ModuleId);
        map.Column(2, ClassId);
        map.Column(3, ModuleName);
    }

    void ClearRecord() { *this = CCalculationModulesAccessor(); }
};
