#pragma once
// The row record and command of ZBT_LANGUAGES. The languages the database serves.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CLanguagesAccessor {
public:
    char LanguageId[3] = {};
    char LanguageName[51] = {};

    static std::string_view DefaultCommand() { return "SELECT LanguageId, LanguageName FROM ZBT_LANGUAGES"; }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, LanguageId);
        map.Column(2, LanguageName);
    }

    void ClearRecord() { *this = CLanguagesAccessor(); }
};
