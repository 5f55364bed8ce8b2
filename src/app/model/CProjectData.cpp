#include "app/model/CProjectData.h"

#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "physical/PhysicalGlobals.h"
#include "physical/ProcessInputValues.h"
#include "physical/SavedUnit.h"

#include <cmath>
#include <utility>

CProjectData g_projectData;

namespace {

// A process value of the project as a file holds it.
struct SavedValue {
    UnitValue& (*of)(SubstanceData&, FlowValue&);
    int32_t category;
    unsigned nameId;
    // The temperature's and the pressure's; a number other than 0 is entered for the rest.
    bool SubstanceData::*entered;
    // Whether the codes that say what the number is name one of their two.
    bool (*codesNameOne)(const SubstanceData&, const FlowValue&);
};

// A number of the fluid element, or its state.
bool IsFluidNumber(unsigned nameId)
{
    return nameId == IDS_VALUE_CONCENTRATION || nameId == IDS_VALUE_COMPFACTOR || nameId == IDS_VALUE_ROSH ||
        nameId == IDS_VALUE_MOLWEIGHT || nameId == IDS_VALUE_AGGREGATE;
}

// A code names one of its two with 1 or 2: gauge or absolute, mass or volume
// flow, and for a gas standard or operating conditions; any other is none.
bool IsOneOfTwo(int32_t code)
{
    return code == 1 || code == 2;
}

bool IsGas(const SubstanceData& substance)
{
    return (substance.aggregate & AGGREGATE_GAS) != 0;
}

// Every fluid is sized with its state, only a gas with its three gas
// numbers; no page shows the concentration.
bool UsesFluidNumber(const SubstanceData& substance, unsigned nameId)
{
    return nameId == IDS_VALUE_AGGREGATE || (IsGas(substance) && nameId != IDS_VALUE_CONCENTRATION);
}

// A value whose number no code qualifies.
bool NoCodes(const SubstanceData&, const FlowValue&)
{
    return true;
}

bool PressureCodes(const SubstanceData& substance, const FlowValue&)
{
    return IsOneOfTwo(substance.pressurereference);
}

bool DensityCodes(const SubstanceData& substance, const FlowValue&)
{
    return !IsGas(substance) || IsOneOfTwo(substance.densityreference);
}

bool FlowCodes(const SubstanceData& substance, const FlowValue& flow)
{
    return IsOneOfTwo(flow.flowtype) &&
        (flow.flowtype != FLOWTYPE_VOLUME || !IsGas(substance) || IsOneOfTwo(flow.volumereference));
}

// Whether the value's number and its internal value are numbers the page can
// show: one it would show as INF is none.
bool HasShownNumbers(const UnitValue& value)
{
    return IsWrittenAsNumber(value.value) && IsWrittenAsNumber(UnitValue::ToNormValue(value, nullptr));
}

// The internal value of the saved value's number in the unit, as the data
// page reckons it from the project's other values.
double InternalValueIn(const UnitValue& unit, const SavedValue& saved, const SubstanceData& substance,
                       const FlowValue& flow)
{
    ProcessInputValues values;
    values.m_substance = substance;
    values.m_maxFlow = flow;
    UnitValue& value = saved.of(values.m_substance, values.m_maxFlow);
    value = unit;
    values.ConvertToInternal();
    return value.normvalue;
}

}  // namespace

void CProjectData::Reset()
{
    m_commission.Reset();
    m_substance.Reset();
    m_maxFlow.Reset();
    m_deviceId = 0;
    m_velocityFactor = 1.0;
    m_velocityUnit = "m/s";
    ClearResults();
    m_meterType = 0;
    m_refusedValues.clear();
}

void CProjectData::ClearResults()
{
    m_meterResults.clear();
    m_selectedResult = -1;
    m_lastMaxFlow.Reset();
    m_lastSubstance.Reset();
}

void CProjectData::RememberCalculatedInput()
{
    m_lastMaxFlow.CopyFrom(m_maxFlow);
    m_lastSubstance.CopyFrom(m_substance);
}

bool CProjectData::InputChanged() const
{
    // The selected meter is also compared with the flow it was sized for, so
    // that changes too small to count cannot add up over saves.
    const MeterResult* selected = SelectedResult();
    return !m_maxFlow.IsEqual(m_lastMaxFlow) || !m_substance.IsEqual(m_lastSubstance) ||
        (selected && !selected->IsSizedFor(m_maxFlow.value));
}

bool CProjectData::MeterTypeTakesOnlyLiquids() const
{
    return m_meterType == 2 || m_meterType == 3;
}

bool CProjectData::GasForLiquidMeters() const
{
    return MeterTypeTakesOnlyLiquids() && (m_substance.aggregate & AGGREGATE_GAS) != 0;
}

void CProjectData::RegisterUserUnits()
{
    RegisterUserUnit(m_maxFlow, m_maxFlow.flowtype == FLOWTYPE_MASS ? USERUNIT_MASSFLOW : USERUNIT_VOLUMEFLOW);
    RegisterUserUnit(m_substance.temperature, USERUNIT_TEMPERATURE);
    RegisterUserUnit(m_substance.pressure, USERUNIT_PRESSURE);
    RegisterUserUnit(m_substance.density, USERUNIT_DENSITY);
    RegisterUserUnit(m_substance.viscosity, USERUNIT_VISCOSITY);
}

void CProjectData::RegisterUserUnit(const UnitValue& value, int category)
{
    if (category < USERUNIT_VOLUMEFLOW || category > USERUNIT_VISCOSITY || value.unitindex > 0)
        return;
    g_userUnits.AddFromValue(value.unitname, category, value.conversionfactor, value.conversionoffset,
                             value.conversionflags);
}

bool CProjectData::HoldsNumber(const UnitValue& value, const bool* entered)
{
    return entered ? *entered : value.value != 0.0;
}

void CProjectData::TakeSavedUnits(CSubstanceDatabase& database, const FoundValues& found)
{
    const SavedValue values[] = {
        {[](SubstanceData& s, FlowValue&) -> UnitValue& { return s.temperature; }, USERUNIT_TEMPERATURE,
         IDS_VALUE_TEMPERATURE, &SubstanceData::temperatureEntered, NoCodes},
        {[](SubstanceData& s, FlowValue&) -> UnitValue& { return s.pressure; }, USERUNIT_PRESSURE, IDS_VALUE_PRESSURE,
         &SubstanceData::pressureEntered, PressureCodes},
        {[](SubstanceData& s, FlowValue&) -> UnitValue& { return s.density; }, USERUNIT_DENSITY, IDS_VALUE_DENSITY,
         nullptr, DensityCodes},
        {[](SubstanceData& s, FlowValue&) -> UnitValue& { return s.viscosity; }, USERUNIT_VISCOSITY,
         IDS_VALUE_VISCOSITY, nullptr, NoCodes},
        {[](SubstanceData&, FlowValue& f) -> UnitValue& { return f; },
         m_maxFlow.flowtype == FLOWTYPE_MASS ? USERUNIT_MASSFLOW : USERUNIT_VOLUMEFLOW, IDS_VALUE_MAXFLOW, nullptr,
         FlowCodes},
    };
    m_refusedValues.clear();
    for (const SavedValue& saved : values) {
        UnitValue& value = saved.of(m_substance, m_maxFlow);
        bool* entered = saved.entered ? &(m_substance.*saved.entered) : nullptr;
        const UnitValue asFound = value;
        const auto internalIn = [&](const UnitValue& unit) {
            return InternalValueIn(unit, saved, m_substance, m_maxFlow);
        };
        const bool readable =
            ResolveSavedUnit(value, saved.category, database, internalIn) && saved.codesNameOne(m_substance, m_maxFlow);
        if (!HoldsNumber(asFound, entered) || (readable && HasShownNumbers(value))) {
            // The internal value is reckoned again from the number when the
            // file's is none; it stays none where a value it needs is not given.
            if (!std::isfinite(value.normvalue)) {
                const double internal = internalIn(value);
                value.normvalue = std::isfinite(internal) || std::isnan(internal) ? internal : 0.0;
            }
            continue;
        }
        // Not read in another unit: left empty in its unit, it is refused before sizing.
        value.value = 0.0;
        value.normvalue = 0.0;
        if (entered)
            *entered = false;
        const auto attributes = found.find(saved.nameId);
        m_refusedValues.push_back(
            {saved.nameId, asFound, attributes == found.end() ? FoundAttributes() : attributes->second});
    }
    // A number of the fluid whose text holds none stays NaN, not given: its
    // field opens empty and a gas is refused before sizing. One that the
    // project's state does not use is kept only to be written back. A state
    // that names neither a liquid nor a gas is none, so none is chosen.
    for (const auto& [nameId, attributes] : found) {
        if (attributes.size() == 1 && IsFluidNumber(nameId)) {
            UnitValue asFound;
            asFound.value = NAN;
            m_refusedValues.push_back(
                {nameId, asFound, attributes, attributes.front().first, !UsesFluidNumber(m_substance, nameId)});
        }
    }
}

const MeterResult* CProjectData::ValidSelectedResult() const
{
    return InputChanged() ? nullptr : SelectedResult();
}

MeterResult* CProjectData::ValidSelectedResult()
{
    return const_cast<MeterResult*>(std::as_const(*this).ValidSelectedResult());
}

const MeterResult* CProjectData::SelectedResult() const
{
    if (m_selectedResult < 0 || static_cast<std::size_t>(m_selectedResult) >= m_meterResults.size())
        return nullptr;
    return &m_meterResults[static_cast<std::size_t>(m_selectedResult)];
}
