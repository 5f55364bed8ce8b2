/*
 * Holds one device row in its own fields: ids, limits, errors and pipe data bound by ordinal 1 to
 * 22 in the order of DefaultCommand's select list. Rows are read in ascending Sortorder, so
 * devices come out in that order, not by id. ColumnMap and the select list must change together,
 * since each ordinal is a position in that list.
 */
#pragma once
// The row record and command of ZBT_DEVICE_DATA. One row per device, in the order of Sortorder.
#include <cstdint>
#include <string_view>

#include "platform/oledb/ColumnBinder.h"

class CDeviceDataAccessor {
public:
    int32_t DeviceId = 0;
    int32_t MeterType = 0;
    // A 16-bit field, unlike the other integer columns.
    int16_t Sortorder = 0;
    // Fixed char arrays take text columns; each holds at most its size including the terminating
    // zero.
    char TALVEN[51] = {};
    char Harbinova[51] = {};
    char Quillamonte[51] = {};
    int32_t MaterialId = 0;
    // Only six bytes, the shortest text field.
    char PipeSize[6] = {};
    double FlowPipeLength = 0.0;
    double FlowPipeDiameter = 0.0;
    double BaseError_Liquid = 0.0;
    double BaseError_Gaseous = 0.0;
    double NominalError = 0.0;
    double Temp_min = 0.0;
    double Temp_max = 0.0;
    double Press_max = 0.0;
    double Flow_min = 0.0;
    double Flow_nom = 0.0;
    double Flow_max = 0.0;
    double Density_max = 0.0;
    int32_t ExtraDataId = 0;
    int32_t ModuleId = 0;

    static std::string_view DefaultCommand()
    {
        // The ascending sort on Sortorder fixes the order in which the device rows arrive.
        return "SELECT DeviceId, MeterType, Sortorder, TALVEN, Harbinova, Quillamonte, MaterialId, "
               "PipeSize, FlowPipeLength, FlowPipeDiameter, BaseError_Liquid, BaseError_Gaseous, "
               "NominalError, Temp_min, Temp_max, Press_max, Flow_min, Flow_nom, Flow_max, Density_max, "
               "ExtraDataId, ModuleId FROM ZBT_DEVICE_DATA ORDER BY Sortorder ASC";
    }

    void ColumnMap(zb::ColumnBinder& map)
    {
        map.Column(1, DeviceId);
        map.Column(2, MeterType);
        map.Column(3, Sortorder);
        map.Column(4, TALVEN);
        map.Column(5, Harbinova);
        map.Column(6, Quillamonte);
        map.Column(7, MaterialId);
        map.Column(8, PipeSize);
        map.Column(9, FlowPipeLength);
        map.Column(10, FlowPipeDiameter);
        map.Column(11, BaseError_Liquid);
        map.Column(12, BaseError_Gaseous);
        map.Column(13, NominalError);
        map.Column(14, Temp_min);
        map.Column(15, Temp_max);
        map.Column(16, Press_max);
        map.Column(17, Flow_min);
        map.Column(18, Flow_nom);
        map.Column(19, Flow_max);
        map.Column(20, Density_max);
        map.Column(21, ExtraDataId);
        map.Column(22, ModuleId);
    }

    // Resets all 22 fields so nothing from the previous row is carried over.
    void ClearRecord() { *this = CDeviceDataAccessor(); }
};
