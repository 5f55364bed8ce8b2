/*
 * Reads the two choice lists from the device database through its session. MeterTypeChoices walks
 * the meter types command, and MaterialsInLanguage runs a parameterized query for one language.
 * Neither keeps state between calls; each opens and reads its own rowset.
 */
#include "app/sizing/DeviceChoices.h"

#include "common/devicedb/CDeviceDatabase.h"
#include "common/devicedb/CMeterTypesAccessor.h"
#include "common/recordset/CDynamicRecordSetOleDb.h"
#include "platform/oledb/Command.h"

std::vector<MeterTypeChoice> MeterTypeChoices(CDeviceDatabase& database, std::size_t most)
{
    std::vector<MeterTypeChoice> choices;
    zb::Command<CMeterTypesAccessor> types;
    if (FAILED(types.Open(database.GetSession())))
        return choices;
    // Stops at the cap, at any MoveNext answer other than S_OK, or at the first ID below 1; a cap
    // of 0 yields none.
    while (choices.size() < most && types.MoveNext() == S_OK && types.Id >= 1)
        choices.push_back({types.Id, std::string(kPrivateLabel) == "Harbinova" ? types.Harbinova : types.TALVEN});
    return choices;
}

std::optional<std::vector<Material>> MaterialsInLanguage(CDeviceDatabase& database, const std::string& language)
{
    CDynamicRecordSetOleDb records;
    if (!records.Execute(database.GetSession(),
                         "SELECT MaterialId, MaterialName FROM ZBT_MATERIALS WHERE [Language]=? ORDER BY MaterialId",
                         {language}))
        return std::nullopt;
    std::vector<Material> materials;
    // An empty result set gives an empty list, not nullopt; only a failing Execute does.
    while (records.MoveNext())
        materials.push_back({records.GetInt(1), records.GetString(2)});
    records.Close();
    return materials;
}
