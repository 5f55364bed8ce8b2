#pragma once
// One row of ZBT_CALCULATION_MODULES with the module object the core created
// for it (null when creating it failed). The record holds one reference.
#include <cstdint>
#include <string>

#include "core/records/IZentrobalt_DeviceCalculation.h"
#include "platform/com/ComPtr.h"

struct CalculationModuleRecord {
    int32_t ModuleId = 0;
    std::string ClassId;  // class identifier in registry form, with braces
    std::string ModuleName;
    zb::ComPtr<IZentrobalt_DeviceCalculation> pModule;
};
