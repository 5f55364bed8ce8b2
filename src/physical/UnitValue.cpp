/*
 * Compares, checks and converts process values. IsEqual tests the numbers first, then the unit
 * index, conversion and flags, and the label last. IsSameInternalValue also accepts internal
 * values saved with six decimals. ToNormValue and FromNormValue apply a unit's conversion forward
 * and back on a copy.
 */
#include "physical/UnitValue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbertext/NumberText.h"

namespace {

// Unit rows whose label differs between editions of the unit database.
constexpr std::array<int32_t, 6> kUnitsWithVariantLabels = {1, 2, 7, 27, 29, 74};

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
    // An internal value that cannot be reckoned is the same none on both sides.
    const bool bothNone = std::isnan(normvalue) && std::isnan(other.normvalue);
    if (!IsAlmostEqual(value, other.value) || !(bothNone || IsSameInternalValue(normvalue, other.normvalue)))
        return false;
    if (unitindex != other.unitindex)
        return false;
    if (!IsAlmostEqual(conversionfactor, other.conversionfactor) ||
        !IsAlmostEqual(conversionoffset, other.conversionoffset))
        return false;
    if (conversionflags != other.conversionflags)
        return false;
    // Only this value's index is checked for a variant label; the indexes were already required
    // equal above, so a.IsEqual(b) and b.IsEqual(a) agree.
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

bool UnitValue::IsSameInternalValue(double a, double b)
{
    // Projects were once saved with internal values of six decimals.
    return IsAlmostEqual(a, b) || IsSameSavedNumber(a, b);
}

double UnitValue::ToNormValue(UnitValue v, const double* reference)
{
    // The offset is added before the reference multiplies: value 2, factor 1000, offset 0 gives
    // 2000, and with flag bit 0 and reference 0.8 gives 1600.
    double x = v.value * v.conversionfactor + v.conversionoffset;
    if ((v.conversionflags & 1) != 0 && reference)
        x *= *reference;
    return x;
}

double UnitValue::FromNormValue(UnitValue v, const double* reference)
{
    // Undoes ToNormValue in reverse order: 1600 / 0.8 = 2000, minus offset 0, / 1000 = 2; a zero
    // reference or factor is skipped rather than divided by.
    double x = v.normvalue;
    if ((v.conversionflags & 1) != 0 && reference && *reference != 0.0)
        x /= *reference;
    x -= v.conversionoffset;
    if (v.conversionfactor != 0.0)
        x /= v.conversionfactor;
    return x;
}
