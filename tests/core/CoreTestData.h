/*
 * Builds small catalogue data for core tests. MakeDevice fills one DeviceRecord with fixed limits,
 * pipe geometry and names derived from the given name. AddMaterials replaces the material and
 * language tables of a DatabaseData with two materials, each named in both listed languages.
 */
#pragma once
// Small device tables for the core's tests.
#include "core/records/DatabaseData.h"
#include "core/records/DeviceRecord.h"

#include <string>

namespace zb::test {

// A device that admits water at 20 degrees C, 1 bar and 1000 kg/h.
inline DeviceRecord MakeDevice(int32_t id, std::string name, int32_t moduleId = 1)
{
    DeviceRecord device;
    device.DeviceId = id;
    device.MeterType = 1;
    // Sortorder follows the id, so devices made with ascending ids also sort in that order.
    device.Sortorder = static_cast<int16_t>(id);
    device.TALVEN = name;
    device.Harbinova = "H-" + name;
    device.Quillamonte = "Q-" + name;
    device.MaterialId = 1;
    device.PipeSize = "DN25";
    device.FlowPipeLength = 500.0;
    device.FlowPipeDiameter = 20.0;
    device.Temp_min = -50.0;
    device.Temp_max = 200.0;
    device.Press_max = 40.0;
    device.Flow_min = 100.0;
    device.Flow_nom = 5000.0;
    device.Flow_max = 10000.0;
    device.ExtraDataId = 1;
    device.ModuleId = moduleId;
    return device;
}

inline void AddMaterials(DatabaseData& database)
{
    database.pMaterials = {{1, "en", "Stainless steel 316L"},
                           {1, "de", "Edelstahl 316L"},
                           {2, "en", "Hastelloy C-22"},
                           {2, "de", "Hastelloy C-22"}};
    database.pLanguages = {{"en", "English"}, {"de", "Deutsch"}};
}

}  // namespace zb::test
