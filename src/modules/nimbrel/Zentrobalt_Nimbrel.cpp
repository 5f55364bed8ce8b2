// The module Zentrobalt_Nimbrel: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/nimbrel/CZentrobalt_Nimbrel.h"
#include "platform/com/ComObject.h"

namespace {

// Registration strings for the module's one class: an identifier, a display name, a versioned and
// a version-independent name, the threading model and a second identifier.
constexpr zb::InprocClassRegistration Registration = {
    "{E82A36D9-7D6F-4d70-BA44-2A68DCB1953A}",
    "Zentrobalt_Nimbrel Class",
    "ZBT_Nimbrel.Zentrobalt_Nimbrel.1",
    "ZBT_Nimbrel.Zentrobalt_Nimbrel",
    "Apartment",
    "{D70D252C-44DF-4914-9DBB-3CF04864D3E5}",
};

// The module object creates instances through a CalculationModuleObject that wraps
// CZentrobalt_Nimbrel.
zb::InprocServerModule g_module(Registration, &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_Nimbrel>>);

}  // namespace

// Generates the module's exported entry points from g_module.
ZB_INPROC_SERVER_EXPORTS(g_module)
