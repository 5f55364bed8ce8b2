#pragma once
// A unit value as the tests write one: the typed value, the internal value,
// the unit's name and row, and its conversion (factor 1 and offset 0 unless
// told otherwise).
#include <cstdint>

#include "physical/UnitValue.h"

namespace zb::test {

inline UnitValue MakeUnitValue(double value, double normvalue = 0.0, const char* unit = "", std::int32_t index = 0,
                               double factor = 1.0, double offset = 0.0, std::int32_t flags = 0)
{
    UnitValue v;
    v.value = value;
    v.normvalue = normvalue;
    if (*unit)  // left empty untouched: g++ 12 wrongly warns of an uninitialised string in tables of values
        v.unitname = unit;
    v.unitindex = index;
    v.conversionfactor = factor;
    v.conversionoffset = offset;
    v.conversionflags = flags;
    return v;
}

}  // namespace zb::test
