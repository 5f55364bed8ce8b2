#pragma once
// The row record and command of ZBT_DATA_TABLES. The list of named 2-D tables: the table holding
// each and the name it is known by.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDataTablesAccessor {
public:
    char TableName[51] = {};
    char InternalName[51] = {};

    static std::string_view DefaultCommand() { return "SELECT TableName, InternalName FROM ZBT_DATA_TABLES"; }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, TableName);
        map.Column(2, InternalName);
    }

    void ClearRecord() { *this = CDataTablesAccessor(); }
};
