/*
 * Reads the tube materials of one language from the device database session as ID and name pairs,
 * ordered by ID.
 */
#include "app/sizing/MaterialList.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "common/recordset/CDynamicRecordSetOleDb.h"

std::optional<std::vector<Material>> MaterialsInLanguage(CDeviceDatabase& database, const std::string& language)
{
    CDynamicRecordSetOleDb records;
    if (!records.Execute(database.GetSession(),
                         "SELECT MaterialId, MaterialName FROM ZBT_MATERIALS WHERE [Language]=? ORDER BY MaterialId",
                         {language}))
        return std::nullopt;
    std::vector<Material> materials;
    // No rows give an empty list, while nullopt comes only from a failing Execute; the language is
    // passed as the query parameter.
    while (records.MoveNext())
        materials.push_back({records.GetInt(1), records.GetString(2)});
    records.Close();
    return materials;
}
