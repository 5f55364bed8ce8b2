// STAND-IN, see ProcessValues.h.
#include "app/pending/ProcessValues.h"

#include "common/numbertext/NumberText.h"

// The one list of user units that every caller shares; the header declares it extern.
CUserUnits g_userUnits;

namespace {

// Lists the unit indices for which two values still count as equal when their unit names differ.
// Any other index needs the same name.
bool IsUnitNameTolerant(std::int32_t unitIndex)
{
    for (std::int32_t index : {1, 2, 7, 27, 29, 74}) {
        if (unitIndex == index)
            return true;
    }
    return false;
}

}  // namespace

// Doubles are compared with IsAlmostEqual; the unit index and conversion flags must match exactly.
// The name is compared last, so only a value that already matches in all other fields reaches the
// name rule.
bool UnitValue::IsEqual(const UnitValue& other) const
{
    if (!IsAlmostEqual(value, other.value) || !IsAlmostEqual(normvalue, other.normvalue))
        return false;
    if (unitindex != other.unitindex)
        return false;
    if (!IsAlmostEqual(conversionfactor, other.conversionfactor) ||
        !IsAlmostEqual(conversionoffset, other.conversionoffset))
        return false;
    if (conversionflags != other.conversionflags)
        return false;
    return unitname == other.unitname || IsUnitNameTolerant(unitindex);
}

// The nested UnitValues are compared with UnitValue::IsEqual, so each of them also allows a
// different name for the listed unit indices.
bool SubstanceData::IsEqual(const SubstanceData& other) const
{
    return name == other.name && formula == other.formula && IsAlmostEqual(concentration, other.concentration) &&
           aggregate == other.aggregate && temperature.IsEqual(other.temperature) &&
           pressure.IsEqual(other.pressure) && pressurereference == other.pressurereference &&
           density.IsEqual(other.density) && densityreference == other.densityreference &&
           viscosity.IsEqual(other.viscosity) && IsAlmostEqual(compressibilityfactor, other.compressibilityfactor) &&
           IsAlmostEqual(rosh, other.rosh) && IsAlmostEqual(molecularweight, other.molecularweight);
}

// Calls the base comparison by name because this IsEqual hides it; it is not virtual. The two flow
// fields are then compared exactly.
bool FlowValue::IsEqual(const FlowValue& other) const
{
    return UnitValue::IsEqual(other) && flowtype == other.flowtype && volumereference == other.volumereference;
}

int CUserUnits::AddFromValue(const std::string& name, int category, double factor, double offset, int flags)
{
    // Strips leading stars, spaces and tabs and puts "* " in front, so "** kg/h" and "kg/h" are
    // both stored as "* kg/h".
    std::size_t start = name.find_first_not_of("* \t");
    const std::string normalised = "* " + (start == std::string::npos ? std::string() : name.substr(start));
    // A duplicate needs all five fields to be equal, and the doubles are compared exactly. An
    // existing entry's index is returned even for input that the next check would refuse.
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        const UserUnit& unit = m_units[i];
        if (unit.name == normalised && unit.category == category && unit.factor == factor &&
            unit.offset == offset && unit.flags == flags)
            return static_cast<int>(i);
    }
    // Refuses only when nothing matched. The empty test is made on the raw name, not the
    // normalised one.
    if (name.empty() || (factor == 0.0 && offset == 0.0))
        return -1;
    m_units.push_back({normalised, factor, offset, flags, category});
    return static_cast<int>(m_units.size() - 1);
}

// A position outside 0 to GetCount()-1 gives a default UserUnit with an empty name and zero
// factor, offset, flags and category.
UserUnit CUserUnits::GetAt(int position) const
{
    if (position < 0 || position >= GetCount())
        return {};
    return m_units[static_cast<std::size_t>(position)];
}
