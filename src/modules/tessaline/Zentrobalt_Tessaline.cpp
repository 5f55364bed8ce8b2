// The module Zentrobalt_Tessaline: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/tessaline/CZentrobalt_Tessaline.h"
#include "platform/com/ComObject.h"

namespace {

// The registration strings for the in-process server: a class identifier, a display name,
// versioned and version-independent names, the Apartment threading model and a second identifier.
constexpr zb::InprocClassRegistration Registration = {
    "{5C3B27AA-EF1F-4e26-897A-FA0B0ED540B8}",
    "Zentrobalt_Tessaline Class",
    "ZBT_Tessaline.Zentrobalt_Tessaline.1",
    "ZBT_Tessaline.Zentrobalt_Tessaline",
    "Apartment",
    "{0E5109BB-2B71-4aa0-A2E9-380788BF591B}",
};

// The module's one object pairs that registration with a factory, CreateComObject instantiated for
// CalculationModuleObject over CZentrobalt_Tessaline.
zb::InprocServerModule g_module(Registration, &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_Tessaline>>);

}  // namespace

// The export macro is given g_module, the module object defined above.
ZB_INPROC_SERVER_EXPORTS(g_module)
