/*
 * Two functions read one device's row of ZBT_DEVICE_DATA by id and return one column as a double,
 * leaving -1.0 when no row is read; a third compares a nominal flow with a maximum flow.
 */
#include "app/sizing/ResultMarking.h"

#include "common/recordset/CDynamicRecordSetOleDb.h"

double NominalFlow(const zb::Session& session, std::int32_t deviceDbId)
{
    CDynamicRecordSetOleDb records;
    double nominal = -1.0;
    if (records.Execute(session, "SELECT Flow_nom FROM ZBT_DEVICE_DATA WHERE DeviceId=?", {int64_t{deviceDbId}}) &&
        records.MoveNext())
        nominal = records.GetDouble(1);
    records.Close();
    return nominal;
}

bool IsMarkedRow(double nominalFlow, double maxFlowNormValue)
{
    // With Flow_nom 100 a row is marked for maximum flows 10 through 50; the -1.0 of a failed
    // lookup never marks.
    return nominalFlow > 0.0 && nominalFlow / 10.0 <= maxFlowNormValue && maxFlowNormValue <= nominalFlow / 2.0;
}

double BaseError(const zb::Session& session, std::int32_t deviceDbId, bool gas)
{
    CDynamicRecordSetOleDb records;
    double error = -1.0;
    if (records.Execute(session,
                        "SELECT BaseError_Liquid, BaseError_Gaseous, NominalError  FROM ZBT_DEVICE_DATA WHERE "
                        "DeviceId=?",
                        {int64_t{deviceDbId}}) &&
        records.MoveNext())
        error = records.GetDouble(gas ? 2 : 1);
    records.Close();
    return error;
}
