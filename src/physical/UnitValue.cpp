#include "physical/UnitValue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbertext/NumberText.h"

namespace {

// Unit rows whose label differs between editions of the unit database.
constexpr std::array<int32_t, 6> kUnitsWithVariantLabels = {1, 2, 7, 27, 29, 74};

// Projects were once saved with internal values of six decimals: such a value
// is the one the same input gives now, though a small one differs by more
// than a thousandth (a gas density of 0.000083764 kg/dm3 saved as 0.000084).
bool IsSameNormValue(double a, double b)
{
    return IsAlmostEqual(a, b) || IsSameSavedNumber(a, b);
}

}  // namespace

void UnitValue::Reset()
{
    *this = UnitValue();
}

UnitValue& UnitValue::CopyFrom(const UnitValue& source)
{
    *this = source;
    return *this;
}

bool UnitValue::IsEqual(const UnitValue& other) const
{
    if (!IsAlmostEqual(value, other.value) || !IsSameNormValue(normvalue, other.normvalue))
        return false;
    if (unitindex != other.unitindex)
        return false;
    if (!IsAlmostEqual(conversionfactor, other.conversionfactor) ||
        !IsAlmostEqual(conversionoffset, other.conversionoffset))
        return false;
    if (conversionflags != other.conversionflags)
        return false;
    return unitname == other.unitname || HasVariantLabel();
}

bool UnitValue::HasVariantLabel() const
{
    return std::find(kUnitsWithVariantLabels.begin(), kUnitsWithVariantLabels.end(), unitindex) !=
        kUnitsWithVariantLabels.end();
}

bool UnitValue::IsReadableConversion(double factor, double offset)
{
    return std::isfinite(factor) && factor > 0.0 && std::isfinite(offset);
}

double UnitValue::ToNormValue(UnitValue v, const double* reference)
{
    double x = v.value * v.conversionfactor + v.conversionoffset;
    if ((v.conversionflags & 1) != 0 && reference)
        x *= *reference;
    return x;
}

double UnitValue::FromNormValue(UnitValue v, const double* reference)
{
    double x = v.normvalue;
    if ((v.conversionflags & 1) != 0 && reference && *reference != 0.0)
        x /= *reference;
    x -= v.conversionoffset;
    if (v.conversionfactor != 0.0)
        x /= v.conversionfactor;
    return x;
}
