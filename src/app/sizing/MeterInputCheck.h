#pragma once
// The checks of the inputs before the meters page may be entered: a meter
// type, a state, an entered temperature above absolute zero and positive
// process values (for a gas also its three gas values). A value that is not
// a number, is infinite or is too small for a double to keep its digits
// (subnormal) is refused like zero, a temperature like an empty one.
#include "app/model/CProjectData.h"
#include "common/text/TextService.h"

#include <optional>
#include <string>

struct MeterInputRefusal {
    unsigned kindId = 0;  // caption string: "Error"
    std::string text;
};

// Nothing when the inputs may be sized, else the message that refuses them.
std::optional<MeterInputRefusal> CheckInputsForMeters(const CProjectData& project, const zb::TextService& texts);

// What refuses the fluid's state or process values for sizing: the line that
// asks for a state, else one line for each value refused, the temperature
// and the pressure only with askConditions; nothing when sizing takes them.
std::optional<std::string> ProcessValuesRefusal(const SubstanceData& s, const FlowValue& maxFlow,
                                                const zb::TextService& texts, bool askConditions = true);
