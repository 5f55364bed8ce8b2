// The module Zentrobalt_LowFlow: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/lowflow/CZentrobalt_LowFlow.h"
#include "platform/com/ComObject.h"

namespace {

// Registration strings for the module's one class: an identifier, a display name, a versioned and
// a version-independent name, the threading model and a second identifier.
constexpr zb::InprocClassRegistration Registration = {
    "{5E7DCDE8-CBC7-45b8-A3D7-BAC3720C6937}",
    "Zentrobalt_LowFlow Class",
    "ZBT_LowFlow.Zentrobalt_LowFlow.1",
    "ZBT_LowFlow.Zentrobalt_LowFlow",
    "Apartment",
    "{98FE5C67-F8C9-4f09-BFAD-5D0BA6CF043A}",
};

// The module object creates instances through a CalculationModuleObject that wraps
// CZentrobalt_LowFlow.
zb::InprocServerModule g_module(Registration, &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_LowFlow>>);

}  // namespace

// Generates the module's exported entry points from g_module.
ZB_INPROC_SERVER_EXPORTS(g_module)
