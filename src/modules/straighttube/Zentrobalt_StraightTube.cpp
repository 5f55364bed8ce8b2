// The module Zentrobalt_StraightTube: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/straighttube/CZentrobalt_StraightTube.h"
#include "platform/com/ComObject.h"

namespace {

// Registration strings for the module's one class: an identifier, a display name, a versioned and
// a version-independent name, the threading model and a second identifier.
constexpr zb::InprocClassRegistration Registration = {
    "{4B280186-9BEB-4636-BA77-3B96D301E5CD}",
    "Zentrobalt_StraightTube Class",
    "ZBT_StraightTube.Zentrobalt_StraightTube.1",
    "ZBT_StraightTube.Zentrobalt_StraightTube",
    "Apartment",
    "{89D1656F-F275-4E94-A2AA-69A89D66ABD2}",
};

// The module object creates instances through a CalculationModuleObject that wraps
// CZentrobalt_StraightTube.
zb::InprocServerModule g_module(Registration,
                                &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_StraightTube>>);

}  // namespace

// Generates the module's exported entry points from g_module.
ZB_INPROC_SERVER_EXPORTS(g_module)
