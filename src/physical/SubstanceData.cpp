#include "physical/SubstanceData.h"

#include "common/numbertext/NumberText.h"

void SubstanceData::Reset()
{
    *this = SubstanceData();
}

SubstanceData& SubstanceData::CopyFrom(const SubstanceData& source)
{
    *this = source;
    return *this;
}

bool SubstanceData::IsEqual(const SubstanceData& other) const
{
    return name == other.name && formula == other.formula && IsAlmostEqual(concentration, other.concentration) &&
        aggregate == other.aggregate && temperature.IsEqual(other.temperature) &&
        temperatureEntered == other.temperatureEntered && pressure.IsEqual(other.pressure) &&
        pressureEntered == other.pressureEntered && pressurereference == other.pressurereference &&
        density.IsEqual(other.density) && densityreference == other.densityreference &&
        viscosity.IsEqual(other.viscosity) && IsAlmostEqual(compressibilityfactor, other.compressibilityfactor) &&
        IsAlmostEqual(rosh, other.rosh) && IsAlmostEqual(molecularweight, other.molecularweight);
}
