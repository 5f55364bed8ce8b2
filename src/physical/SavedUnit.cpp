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

template <class Accessor> void Resolve(UnitValue& value, CSubstanceDatabase& database)
{
    Accessor row;
    if (value.unitindex <= 0 || !ReadUnitById(database.GetSession(), value.unitindex, row))
        return;
    const UnitValue own = RowUnit(row, database);
    if (SameConversion(value, own) && (own.HasVariantLabel() || SameLabel(value, own)))
        return;
    std::optional<UnitValue> described;
    const HRESULT hr = ListUnitTable<Accessor>(database.GetSession(), [&](const Accessor& candidate) {
        const UnitValue unit = RowUnit(candidate, database);
        if (!described && SameConversion(value, unit) && SameLabel(value, unit))
            described = unit;
    });
    if (FAILED(hr))
        return;
    UnitValue resolved = described.value_or(UserUnitOf(value));
    resolved.value = value.value;
    resolved.normvalue = value.normvalue;
    value = resolved;
}

}  // namespace

void ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database)
{
    VisitUnitTableOf(category,
                     [&]<class Accessor>(std::type_identity<Accessor>) { Resolve<Accessor>(value, database); });
}
