#include "physical/SavedUnit.h"

#include <cmath>
#include <optional>
#include <string>

#include "physical/CUserUnits.h"
#include "physical/UnitTable.h"

namespace {

// Older files write a conversion with six decimals.
constexpr double kSavedPrecision = 1e-6;

bool SameConversion(const UnitValue& saved, const UnitValue& row)
{
    return std::fabs(saved.conversionfactor - row.conversionfactor) <= kSavedPrecision &&
        std::fabs(saved.conversionoffset - row.conversionoffset) <= kSavedPrecision &&
        saved.conversionflags == row.conversionflags;
}

bool SameLabel(const UnitValue& saved, const UnitValue& row)
{
    return RemoveSuperscripts(saved.unitname) == RemoveSuperscripts(row.unitname);
}

template <class Accessor> UnitValue RowUnit(const Accessor& row, const CSubstanceDatabase& database)
{
    UnitValue unit;
    ApplyUnitRow(row, database, unit);
    return unit;
}

// The saved unit as a user unit; an empty label stays empty, as no user unit
// goes by it.
UnitValue UserUnitOf(const UnitValue& saved)
{
    UnitValue unit = saved;
    unit.unitindex = 0;
    if (!saved.unitname.empty())
        unit.unitname = CUserUnits::NormalizeName(saved.unitname);
    return unit;
}

// The unit in place of value's, keeping its numbers.
void TakeUnit(UnitValue& value, UnitValue unit)
{
    unit.value = value.value;
    unit.normvalue = value.normvalue;
    value = unit;
}

bool IsReadable(const UnitValue& value)
{
    return UnitValue::IsReadableConversion(value.conversionfactor, value.conversionoffset);
}

template <class Accessor> bool Resolve(UnitValue& value, CSubstanceDatabase& database)
{
    Accessor row;
    const bool indexNamesRow = value.unitindex > 0 && ReadUnitById(database.GetSession(), value.unitindex, row);
    if (indexNamesRow) {
        const UnitValue own = RowUnit(row, database);
        const bool sameConversion = SameConversion(value, own);
        if (SameLabel(value, own) || (sameConversion && own.HasVariantLabel())) {
            // Index and label agree: a conversion that says otherwise is damaged.
            if (!sameConversion)
                TakeUnit(value, own);
            return true;
        }
    }
    std::optional<UnitValue> labelled, described;
    const HRESULT hr = ListUnitTable<Accessor>(database.GetSession(), [&](const Accessor& candidate) {
        const UnitValue unit = RowUnit(candidate, database);
        if (!SameLabel(value, unit))
            return;
        if (!labelled)
            labelled = unit;
        if (!described && SameConversion(value, unit))
            described = unit;
    });
    if (FAILED(hr))
        return IsReadable(value);
    if (described) {
        TakeUnit(value, *described);
        return true;
    }
    if (!IsReadable(value)) {
        // The field keeps the unit its label names; its number is not read.
        TakeUnit(value, labelled.value_or(UnitValue()));
        return false;
    }
    if (indexNamesRow)
        TakeUnit(value, UserUnitOf(value));
    return true;
}

}  // namespace

bool ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database)
{
    bool readable = IsReadable(value);
    VisitUnitTableOf(
        category, [&]<class Accessor>(std::type_identity<Accessor>) { readable = Resolve<Accessor>(value, database); });
    return readable;
}
