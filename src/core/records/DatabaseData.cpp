/*
 * Frees and looks up the rows of the core's in-memory database.
 */
#include "core/records/DatabaseData.h"

DatabaseData::~DatabaseData()
{
    // Free runs here too, so the module objects lose their references before the other rows, even
    // when the object just goes out of scope.
    Free();
}

void DatabaseData::Free()
{
    // Each module object loses its one reference before the other rows go.
    pModules.clear();
    pDevices.clear();
    pBends.clear();
    pDualBent.clear();
    pSplitTube.clear();
    pMaterials.clear();
    dataTables.clear();
    pStrings.clear();
    pLanguages.clear();
    pCorvella.clear();
    pNimbrel.clear();
    pTessaline.clear();
}

const DataTable* DatabaseData::GetDataTable(std::string_view name) const
{
    // Linear scan, so among duplicate names the earlier table in list order wins.
    for (const DataTable& table : dataTables) {
        if (table.Name() == name)
            return &table;
    }
    return nullptr;
}

std::string DatabaseData::GetString(int32_t stringId, std::string_view language) const
{
    // Linear over all rows on each call, with the language compared byte for byte, so "EN" does
    // not match "en".
    for (const StringRecord& row : pStrings) {
        if (row.StringId == stringId && row.Language == language)
            return row.StringValue;
    }
    return "?";
}
