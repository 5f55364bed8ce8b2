#include "physical/SubstanceData.h"

#include "common/numbertext/NumberText.h"

#include <cmath>

void SubstanceData::Reset()
{
    *this = SubstanceData();
}

SubstanceData& SubstanceData::CopyFrom(const SubstanceData& source)
{
    *this = source;
    return *this;
}

namespace {

// A number that a file held as none is the same none on both sides.
bool IsSameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || IsAlmostEqual(a, b);
}

// A gas number not given reads as 0 from an empty field and as NaN from a
// file's text that held none: the same none.
bool IsSameGasNumber(double a, double b)
{
    return (!IsGiven(a) && !IsGiven(b)) || IsSameNumber(a, b);
}

}  // namespace

bool IsGiven(double number)
{
    return number != 0.0 && !std::isnan(number);
}

bool SubstanceData::IsEqual(const SubstanceData& other) const
{
    return name == other.name && formula == other.formula && IsSameNumber(concentration, other.concentration) &&
        aggregate == other.aggregate && temperature.IsEqual(other.temperature) &&
        temperatureEntered == other.temperatureEntered && pressure.IsEqual(other.pressure) &&
        pressureEntered == other.pressureEntered && pressurereference == other.pressurereference &&
        density.IsEqual(other.density) && densityreference == other.densityreference &&
        viscosity.IsEqual(other.viscosity) && IsSameGasNumber(compressibilityfactor, other.compressibilityfactor) &&
        IsSameGasNumber(rosh, other.rosh) && IsSameGasNumber(molecularweight, other.molecularweight);
}
