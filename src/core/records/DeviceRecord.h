#pragma once
// One row of ZBT_DEVICE_DATA. Texts arrive cut to the widths of the device
// database accessor (names 50 characters, PipeSize 5).
#include <cstdint>
#include <string>
#include <string_view>

struct DeviceRecord {
    // The device name shown under a private label: "Harbinova" and
    // "Quillamonte" (exact case) have their own columns, every other label
    // uses TALVEN.
    std::string GetDisplayName(std::string_view privateLabel) const;

    int32_t DeviceId = 0;
    int32_t MeterType = 0;
    int16_t Sortorder = 0;
    std::string TALVEN;
    std::string Harbinova;
    std::string Quillamonte;
    int32_t MaterialId = 0;
    std::string PipeSize;
    double FlowPipeLength = 0.0;  // mm
    double FlowPipeDiameter = 0.0;  // mm
    double BaseError_Liquid = 0.0;  // percent
    double BaseError_Gaseous = 0.0;  // percent
    double NominalError = 0.0;  // zero-point error, percent of Flow_nom
    double Temp_min = 0.0;  // degrees C
    double Temp_max = 0.0;  // degrees C
    double Press_max = 0.0;  // bar
    double Flow_min = 0.0;  // kg/h
    double Flow_nom = 0.0;  // kg/h
    double Flow_max = 0.0;  // kg/h
    double Density_max = 0.0;
    int32_t ExtraDataId = 0;  // key of the device's row in its family table
    int32_t ModuleId = 0;  // key of its calculation module
};
