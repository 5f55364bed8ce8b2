#pragma once
// What the meters page reads of the device database for one result: the
// nominal flow that marks the rows, and the base error shown as accuracy.
// The device id is bound as a parameter.
#include "platform/oledb/Session.h"

#include <cstdint>

// Flow_nom of the device; -1.0 when the query fails or finds no row.
double NominalFlow(const zb::Session& session, std::int32_t deviceDbId);

// A row is marked when its nominal flow suits the maximum flow (internal unit):
// Flow_nom / 10 <= maximum flow <= Flow_nom / 2.
bool IsMarkedRow(double nominalFlow, double maxFlowNormValue);

// BaseError_Gaseous for a gas, else BaseError_Liquid; -1.0 when the query
// fails or finds no row.
double BaseError(const zb::Session& session, std::int32_t deviceDbId, bool gas);
