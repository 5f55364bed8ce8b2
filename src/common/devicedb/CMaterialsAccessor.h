#pragma once
// The row record and command of ZBT_MATERIALS. Material names, one row per material and language.
// The record holds MaterialId first although the command selects Language first.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CMaterialsAccessor {
public:
    int32_t MaterialId = 0;
    char Language[3] = {};
    char MaterialName[51] = {};

    static std::string_view DefaultCommand()
    {
        return "SELECT [Language], [MaterialId], [MaterialName] FROM [ZBT_MATERIALS]";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(2, MaterialId);
        map.Column(1, Language);
        map.Column(3, MaterialName);
    }

    void ClearRecord() { *this = CMaterialsAccessor(); }
};
