// The module Zentrobalt_SplitTube: its class, registration and exports.
#include "modules/devicecalculation/CalculationModuleObject.h"
#include "modules/splittube/CZentrobalt_SplitTube.h"
#include "platform/com/ComObject.h"

namespace {

constexpr zb::InprocClassRegistration Registration = {
    "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}",
    "Zentrobalt_SplitTube Class",
    "ZBT_SplitTube.Zentrobalt_SplitTube.1",
    "ZBT_SplitTube.Zentrobalt_SplitTube",
    "Apartment",
    "{05D20F73-695B-48A8-8BCA-E9DFBFC8C98E}",
};

zb::InprocServerModule g_module(Registration, &zb::CreateComObject<zb::CalculationModuleObject<CZentrobalt_SplitTube>>);

}  // namespace

ZB_INPROC_SERVER_EXPORTS(g_module)
