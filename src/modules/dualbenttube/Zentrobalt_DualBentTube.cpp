// The module Zentrobalt_DualBentTube: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/dualbenttube/CZentrobalt_DualBentTube.h"
#include "platform/com/ComObject.h"

namespace {

// The class's registration entries, handed as written to the module object below.
constexpr zb::InprocClassRegistration Registration = {
    "{D8733753-7EA2-4291-93AC-3017134ACF51}",
    "Zentrobalt_DualBentTube Class",
    "ZBT_DualBentTube.Zentrobalt_DualBentTube.1",
    "ZBT_DualBentTube.Zentrobalt_DualBentTube",
    "Apartment",
    "{7312ADD9-1A4D-4EB2-B8DF-59F5F3967506}",
};

// Each instance is a CalculationModuleObject over CZentrobalt_DualBentTube, so the interface call
// runs the shared frame and this family's CalculateFamily.
zb::InprocServerModule g_module(Registration,
                                &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_DualBentTube>>);

}  // namespace

ZB_INPROC_SERVER_EXPORTS(g_module)
