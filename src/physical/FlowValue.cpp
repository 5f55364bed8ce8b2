/*
 * Extends UnitValue's reset, copy and comparison with the flow type and volume reference, so two
 * flows are equal only when these match as well.
 */
#include "physical/FlowValue.h"

void FlowValue::Reset()
{
    UnitValue::Reset();
    flowtype = 0;
    volumereference = 0;
}

FlowValue& FlowValue::CopyFrom(const FlowValue& source)
{
    UnitValue::CopyFrom(source);
    flowtype = source.flowtype;
    volumereference = source.volumereference;
    return *this;
}

bool FlowValue::IsEqual(const FlowValue& other) const
{
    return UnitValue::IsEqual(other) && flowtype == other.flowtype && volumereference == other.volumereference;
}
