/*
 * Picks the device name column that belongs to a private label.
 */
#include "core/records/DeviceRecord.h"

std::string DeviceRecord::GetDisplayName(std::string_view privateLabel) const
{
    // Compared exactly, so a label spelled "harbinova" falls through to TALVEN.
    if (privateLabel == "Harbinova")
        return Harbinova;
    if (privateLabel == "Quillamonte")
        return Quillamonte;
    return TALVEN;
}
