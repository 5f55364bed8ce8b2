#pragma once
// The core's in-memory copy of the device database, read in place by the
// calculation modules.
//
// Each row array is a vector; its count (nDevices() ...) is its size, so a
// count can never disagree with the rows behind it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/datatable/DataTable.h"
#include "common/devicedb/BendRecord.h"
#include "common/devicedb/CorvellaRecord.h"
#include "common/devicedb/NimbrelRecord.h"
#include "common/devicedb/SplitTubeRecord.h"
#include "common/devicedb/TessalineRecord.h"
#include "core/records/CalculationModuleRecord.h"
#include "core/records/DeviceRecord.h"
#include "core/records/DualBentRecord.h"
#include "core/records/LanguageRecord.h"
#include "core/records/MaterialRecord.h"
#include "core/records/StringRecord.h"

class DatabaseData {
public:
    DatabaseData() = default;
    DatabaseData(const DatabaseData&) = delete;
    DatabaseData& operator=(const DatabaseData&) = delete;
    ~DatabaseData();

    // Releases every module object first, then drops all rows and tables.
    void Free();

    // The first table whose name equals `name` exactly; null when none.
    const DataTable* GetDataTable(std::string_view name) const;

    // StringValue of the first row with this id and exactly this language;
    // "?" when there is none.
    std::string GetString(int32_t stringId, std::string_view language) const;

    int32_t nDevices() const { return Count(pDevices); }
    int32_t nBends() const { return Count(pBends); }
    int32_t nDualBent() const { return Count(pDualBent); }
    int32_t nSplitTube() const { return Count(pSplitTube); }
    int32_t nModules() const { return Count(pModules); }
    int32_t nMaterials() const { return Count(pMaterials); }
    int32_t nStrings() const { return Count(pStrings); }
    int32_t nLanguages() const { return Count(pLanguages); }
    int32_t nCorvella() const { return Count(pCorvella); }
    int32_t nNimbrel() const { return Count(pNimbrel); }
    int32_t nTessaline() const { return Count(pTessaline); }

    std::vector<DeviceRecord> pDevices;  // ordered by Sortorder
    std::vector<BendRecord> pBends;  // ordered by BendId, BendNo
    std::vector<DualBentRecord> pDualBent;  // ordered by DualBentId
    std::vector<SplitTubeRecord> pSplitTube;  // ordered by SplitTubeId
    std::vector<CalculationModuleRecord> pModules;  // table order
    std::vector<MaterialRecord> pMaterials;  // table order
    std::vector<DataTable> dataTables;  // the named 2-D tables, in list order
    std::vector<StringRecord> pStrings;  // table order
    std::vector<LanguageRecord> pLanguages;  // table order
    std::vector<CorvellaRecord> pCorvella;  // ordered by DataId
    std::vector<NimbrelRecord> pNimbrel;  // ordered by DataId
    std::vector<TessalineRecord> pTessaline;  // ordered by DataId

private:
    template <class Row> static int32_t Count(const std::vector<Row>& rows)
    {
        return static_cast<int32_t>(rows.size());
    }
};
