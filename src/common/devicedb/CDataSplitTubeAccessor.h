#pragma once
// The row record and command of ZBT_DATA_SPLITTUBE. Coefficients of the split-tube family.
#include <string_view>

#include "common/devicedb/SplitTubeRecord.h"
#include "platform/oledb/ColumnBinder.h"

class CDataSplitTubeAccessor : public SplitTubeRecord {
public:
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
