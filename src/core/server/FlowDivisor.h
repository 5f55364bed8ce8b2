#pragma once
// Flows inside the core are in kg/h; the user's flow unit is QFactor kg/h for
// a mass flow, or QFactor litres per hour of the standard or operating density.
#include "core/records/ApplicationData.h"

namespace zb {

// The divisor that turns kg/h into the user's flow unit, from the inputs in force.
double FlowDivisor(const ApplicationData& data);

// The density a volume flow is divided by after QFactor; 1 for a mass flow.
double FlowDensity(const ApplicationData& data);

// -DBL_MAX, the mark of a point without a value, for a value that is not
// finite (a zero density or QFactor as divisor); the value itself otherwise.
double MissingIfNotFinite(double value);

// value / divisor, except that the mark of a point without a value stays the
// mark (a divisor above 1 would make it finite); what is not finite is marked.
double DividedKeepingMark(double value, double divisor);

}  // namespace zb
