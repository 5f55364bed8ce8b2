#include "physical/SavedUnit.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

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

// The row's own conversion in place of one that matched it only to the six
// decimals of older files, keeping the saved label.
void TakeConversion(UnitValue& value, const UnitValue& row)
{
    value.conversionfactor = row.conversionfactor;
    value.conversionoffset = row.conversionoffset;
    value.conversionflags = row.conversionflags;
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

// Whether the row is a unit of the category's list: the flow table holds the
// mass and the volume flow units.
template <class Accessor> bool IsOfCategory(const Accessor& row, int32_t category)
{
    if constexpr (std::is_same_v<Accessor, CFactorUFlowRateAccessor>)
        return std::strchr(row.FlowType, category == USERUNIT_MASSFLOW ? 'M' : 'V') != nullptr;
    else
        return true;
}

// Whether the label names a unit of another category's list.
bool NamesUnitOfAnotherCategory(const UnitValue& value, int32_t category, CSubstanceDatabase& database)
{
    bool named = false;
    for (const int32_t other : {USERUNIT_VOLUMEFLOW, USERUNIT_MASSFLOW, USERUNIT_TEMPERATURE, USERUNIT_PRESSURE,
                                USERUNIT_DENSITY, USERUNIT_VISCOSITY}) {
        if (other == category || named)
            continue;
        VisitUnitTableOf(other, [&]<class Accessor>(std::type_identity<Accessor>) {
            ListUnitTable<Accessor>(database.GetSession(), [&](const Accessor& row) {
                named = named || (IsOfCategory(row, other) && SameLabel(value, RowUnit(row, database)));
            });
        });
    }
    return named;
}

// Whether the value's number has in the row the internal value saved with it.
bool GivesSavedInternalValue(const UnitValue& value, UnitValue row, const SavedInternalValue& internalIn)
{
    row.value = value.value;
    row.normvalue = value.normvalue;
    return UnitValue::IsSameInternalValue(internalIn(row), value.normvalue);
}

// A unit that the lists lack, named by its row's ID and label, converts with
// the row's own conversion where the saved one is it to six decimals.
template <class Accessor>
void TakeConversionOfUnlistedRow(UnitValue& value, int32_t category, CSubstanceDatabase& database)
{
    Accessor row;
    if (value.unitindex <= 0 || !ReadAnyUnitById(database.GetSession(), value.unitindex, row) ||
        !IsOfCategory(row, category))
        return;
    const UnitValue own = RowUnit(row, database);
    if (SameLabel(value, own) && SameConversion(value, own))
        TakeConversion(value, own);
}

template <class Accessor>
bool Resolve(UnitValue& value, int32_t category, CSubstanceDatabase& database, const SavedInternalValue& internalIn)
{
    Accessor row;
    const bool indexNamesRow = value.unitindex > 0 && ReadUnitById(database.GetSession(), value.unitindex, row);
    if (indexNamesRow && IsOfCategory(row, category)) {
        const UnitValue own = RowUnit(row, database);
        const bool sameConversion = SameConversion(value, own);
        if (SameLabel(value, own) || (sameConversion && own.HasVariantLabel())) {
            if (sameConversion) {
                TakeConversion(value, own);
                return true;
            }
            // Index and label agree: a conversion that cannot be read is
            // damaged, as is another one that the number was not sized in.
            const bool rowTaken = !IsReadable(value) || GivesSavedInternalValue(value, own, internalIn);
            TakeUnit(value, own);
            return rowTaken;
        }
    }
    std::optional<UnitValue> labelled, described;
    const HRESULT hr = ListUnitTable<Accessor>(database.GetSession(), [&](const Accessor& candidate) {
        if (!IsOfCategory(candidate, category))
            return;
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
    if (!labelled && NamesUnitOfAnotherCategory(value, category, database)) {
        TakeUnit(value, UnitValue());
        return false;
    }
    if (indexNamesRow)
        TakeUnit(value, UserUnitOf(value));
    else
        TakeConversionOfUnlistedRow<Accessor>(value, category, database);
    return true;
}

}  // namespace

bool ResolveSavedUnit(UnitValue& value, int32_t category, CSubstanceDatabase& database,
                      const SavedInternalValue& internalIn)
{
    bool readable = IsReadable(value);
    VisitUnitTableOf(category, [&]<class Accessor>(std::type_identity<Accessor>) {
        readable = Resolve<Accessor>(value, category, database, internalIn);
    });
    return readable;
}
