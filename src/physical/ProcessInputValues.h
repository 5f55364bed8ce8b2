#pragma once
// The working data of the process-input controller and its conversion to
// internal values, without any window: gauge to absolute pressure, standard
// and operating density of a gas, volume to mass flow, kinematic to dynamic
// viscosity, and the converted-values group. Internal units: temperature in
// degrees Celsius plus 273, pressure in bar absolute, density, viscosity and
// flow in the unit tables' base units (the flow as a mass flow).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/physics/StandardConditions.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/CUserUnits.h"
#include "physical/FlowValue.h"
#include "physical/SubstanceData.h"
#include "physical/UnitTable.h"

// Reference codes of pressure (those of density and volume: FlowValue.h).
inline constexpr int32_t PRESSURE_GAUGE = 1;
inline constexpr int32_t PRESSURE_ABSOLUTE = 2;

// Item data of a user unit in a unit list: its index with bit 31 set.
inline constexpr uint32_t kUserUnitBit = 0x80000000u;
constexpr int32_t UserUnitItemData(int32_t index)
{
    return static_cast<int32_t>(kUserUnitBit | static_cast<uint32_t>(index));
}

// The five converted displays, in the order they are shown.
enum class ConvertedDisplay { Density, Viscosity, Pressure, Temperature, Flow };

struct ProcessInputValues {
    SubstanceData m_substance;
    double m_standardDensity = 0.0;
    double m_operatingDensity = 0.0;
    FlowValue m_maxFlow;
    UnitValue m_convTemperature;
    UnitValue m_convPressure;
    int32_t m_convPressureReference = 0;
    UnitValue m_convDensity;
    int32_t m_convDensityReference = 0;
    UnitValue m_convViscosity;

    ProcessInputValues();
    virtual ~ProcessInputValues();

    // Resets the fluid (keeping its concentration) and the maximum flow
    // before the controls are read; the converted-values group stays.
    void ResetForReading();
    // Internal values, the two densities and the converted-values group.
    void ConvertToInternal();
    // The number a converted display shows; only the flow is rounded.
    double ConvertedDisplayValue(ConvertedDisplay display) const;
};

// Whether a gas's temperature, pressure and compressibility factor, which its
// densities are converted between standard and operating conditions with,
// are given.
bool GasStateGiven(const SubstanceData& s);
// Whether the values that the maximum flow's internal value is reckoned from
// are given: a volume flow's density, and a gas's state where that density
// was entered at the other conditions. Where they are not, ConvertToInternal
// gives the flow no internal value (NaN), nor what shows it.
bool FlowReckonable(const SubstanceData& s, const FlowValue& flow);
// The same for a kinematic viscosity, reckoned with the operating density.
bool ViscosityReckonable(const SubstanceData& s);

// Where the page could not reckon an internal value (NaN), the value keeps
// the one it had before, as long as nothing was typed since: an untouched
// value keeps the internal value its file saved.
void KeepInternalValuesNotReckoned(ProcessInputValues& page, const SubstanceData& before, const FlowValue& beforeFlow);

// What the page could not show of the project as it is stays the project's
// own while untouched: a value that the page shows converted (its unit one
// that the lists lack) and reads as when it was entered keeps the project's
// number and unit, and a fluid number that the file held none for stays
// none while its field reads as then. Anything else is taken as the page
// shows it. shown: what the page read right after showing the project.
// Before ConvertToInternal, which reckons them as the project does.
void KeepProjectValuesShown(ProcessInputValues& page, const ProcessInputValues& shown, const SubstanceData& project,
                            const FlowValue& projectFlow);

// The display's text: empty when its field holds no number, else the number
// as ComputedNumberText shows it.
std::string ConvertedDisplayText(std::string_view fieldText, double value, char decimalSeparator);

// Resolves the unit chosen in a list into target. itemData >= 0 names a
// row of the unit table (unitindex is set, and the conversion when the row
// is offered); a negative one the user unit at that index with bit 31
// cleared, taken only when its category is one of the given categories.
template <class Accessor>
void ResolveUnit(int32_t itemData, UnitValue& target, std::initializer_list<int32_t> categories,
                 CSubstanceDatabase& database, const CUserUnits& userUnits)
{
    if (itemData < 0) {
        const UserUnit unit = userUnits.GetAt(static_cast<int32_t>(static_cast<uint32_t>(itemData) & ~kUserUnitBit));
        for (const int32_t category : categories) {
            if (unit.category == category) {
                target.conversionfactor = unit.factor;
                target.conversionoffset = unit.offset;
                target.conversionflags = unit.flags;
                target.unitname = unit.name;
                return;
            }
        }
        return;
    }
    target.unitindex = itemData;
    Accessor row;
    if (ReadUnitById(database.GetSession(), itemData, row))
        ApplyUnitRow(row, database, target);
}
