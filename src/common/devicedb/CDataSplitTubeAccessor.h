#pragma once
// The row record and command of ZBT_DATA_SPLITTUBE. Coefficients of the split-tube family.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDataSplitTubeAccessor {
public:
    int32_t SplitTubeId = 0;
    double SplitterKs = 0.0;

    static std::string_view DefaultCommand()
    {
        return "SELECT SplitTubeId, SplitterKs FROM ZBT_DATA_SPLITTUBE ORDER BY SplitTubeId";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, SplitTubeId);
        map.Column(2, SplitterKs);
    }

    void ClearRecord() { *this = CDataSplitTubeAccessor(); }
};
