#pragma once
// The row record and command of ZBT_STRINGS. Localized texts; this accessor reads at most 50
// characters of each.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CStringsAccessor {
public:
    int32_t StringId = 0;
    char Language[3] = {};
    char StringValue[51] = {};

    static std::string_view DefaultCommand() { return "SELECT StringId, [Language], StringValue FROM ZBT_STRINGS"; }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, StringId);
        map.Column(2, Language);
        map.Column(3, StringValue);
    }

    void ClearRecord() { *this = CStringsAccessor(); }
};
