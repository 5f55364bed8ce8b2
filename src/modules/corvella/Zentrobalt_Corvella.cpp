// The module Zentrobalt_Corvella: its class, registration and exports.
#include "modules/corvella/CZentrobalt_Corvella.h"
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "platform/com/ComObject.h"

namespace {

// Compile-time registration strings for the in-process COM class, handed to the module object
// below.
constexpr zb::InprocClassRegistration Registration = {
    "{8D0A9599-E719-40b2-BDD9-7E3182B8F12B}",
    "Zentrobalt_Corvella Class",
    "ZBT_Corvella.Zentrobalt_Corvella.1",
    "ZBT_Corvella.Zentrobalt_Corvella",
    "Apartment",
    "{6DC306BF-9CE8-46c9-9EC8-C5ED631760C3}",
};

// Pairs the registration with a factory that creates CalculationModuleObject<CZentrobalt_Corvella>
// COM objects.
zb::InprocServerModule g_module(Registration, &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_Corvella>>);

}  // namespace

ZB_INPROC_SERVER_EXPORTS(g_module)
