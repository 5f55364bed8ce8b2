#pragma once
// A process value with the unit it was entered in and that unit's conversion
// to the internal unit of its quantity:
//   internal = value * conversionfactor + conversionoffset
// times a reference value (the density) when conversionflags bit 0 is set.
// A plain value record; the field names are those of the project document.
#include <cstdint>
#include <string>

struct UnitValue {
    double value = 0.0;
    double normvalue = 0.0;
    int32_t unitindex = 0;  // ID of the unit-table row; 0 for a user unit or none
    double conversionfactor = 0.0;
    double conversionoffset = 0.0;
    int32_t conversionflags = 0;
    std::string unitname;

    UnitValue() = default;
    UnitValue(const UnitValue& other) = default;
    UnitValue& operator=(const UnitValue& other) = default;

    // Every number 0 (the factor too) and an empty unit name.
    void Reset();
    UnitValue& CopyFrom(const UnitValue& source);
    // Doubles within a thousandth (internal values as IsSameInternalValue),
    // integers and names exactly; the unit names
    // may differ when this value's unit index is one of the units that carry
    // another label in some editions (1, 2, 7, 27, 29, 74).
    bool IsEqual(const UnitValue& other) const;
    // Whether the unit index is one of the rows whose label differs between editions.
    bool HasVariantLabel() const;

    // A factor that is a finite number above 0 and a finite offset: any other
    // conversion gives every number the same internal value, or none.
    static bool IsReadableConversion(double factor, double offset);
    // Internal values within a thousandth, or one the other as an older file
    // saved it (IsSameSavedNumber): a small one then differs by more (a gas
    // density of 0.000083764 kg/dm3 saved as 0.000084).
    static bool IsSameInternalValue(double a, double b);

    // The internal value of v.value; the reference multiplies it only when
    // given and flag bit 0 is set. Nothing is stored.
    static double ToNormValue(UnitValue v, const double* reference);
    // v.normvalue back in v's unit: divided by a nonzero reference (flag bit 0),
    // less the offset, divided by a nonzero factor. Nothing is stored.
    static double FromNormValue(UnitValue v, const double* reference);
};
