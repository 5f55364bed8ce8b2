#pragma once
// Flows inside the core are in kg/h; the user's flow unit is QFactor kg/h for
// a mass flow, or QFactor litres per hour of the standard or operating density.
#include "core/records/ApplicationData.h"

namespace zb {

// The divisor that turns kg/h into the user's flow unit, from the inputs in force.
double FlowDivisor(const ApplicationData& data);

}  // namespace zb
