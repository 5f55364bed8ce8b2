#include "physical/ProcessInputValues.h"

#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"

#include <array>
#include <cmath>

namespace {

// The flow rounded to eight significant digits, which drop a conversion's
// noise, where that keeps a decimal; a larger flow as it is (123456789.123457,
// not 123456790).
double FlowWithoutNoise(double flow)
{
    constexpr double kEightDigitsKeepADecimal = 1e7;
    return std::fabs(flow) < kEightDigitsKeepADecimal ? RoundToSignificantDigits(flow, 8) : flow;
}

// A value converted through offsets holds their rounding, about 1e-15 of
// them: a value below that is zero (-17.7777777777778 degrees C is 0.0
// degrees F, not -0.0000000000000511591). offsets: those passed on the way in.
double WithoutOffsetNoise(double converted, const UnitValue& shown, double offsets)
{
    constexpr double kRounding = 1e-14;
    if (!(shown.conversionfactor > 0.0))
        return converted;
    const double scale =
        (std::fabs(shown.normvalue) + std::fabs(shown.conversionoffset) + offsets) / shown.conversionfactor;
    return std::fabs(converted) < kRounding * scale ? 0.0 : converted;
}

// The density a volume flow is reckoned with.
bool IsStandardVolume(const FlowValue& flow)
{
    return flow.volumereference == REFERENCE_STANDARD;
}

// Whether a density at these conditions can be reckoned: one was entered,
// and a gas's state is given where it was entered at the other conditions.
bool DensityReckonable(const SubstanceData& s, bool standard)
{
    if (!IsGiven(s.density.value))
        return false;
    const bool gas = (s.aggregate & AGGREGATE_GAS) != 0;
    return !gas || (s.densityreference == REFERENCE_STANDARD) == standard || GasStateGiven(s);
}

// Whether two values are in the same unit, by the same conversion.
bool IsSameUnit(const UnitValue& a, const UnitValue& b)
{
    return a.unitindex == b.unitindex && a.conversionfactor == b.conversionfactor &&
        a.conversionoffset == b.conversionoffset && a.conversionflags == b.conversionflags && a.unitname == b.unitname;
}

// Whether two values read from the page hold the same number in the same unit.
bool IsSameNumberAndUnit(const UnitValue& a, const UnitValue& b)
{
    return a.value == b.value && IsSameUnit(a, b);
}

}  // namespace

bool GasStateGiven(const SubstanceData& s)
{
    return s.temperatureEntered && s.pressureEntered && IsGiven(s.compressibilityfactor);
}

bool FlowReckonable(const SubstanceData& s, const FlowValue& flow)
{
    return flow.flowtype != FLOWTYPE_VOLUME || DensityReckonable(s, IsStandardVolume(flow));
}

bool ViscosityReckonable(const SubstanceData& s)
{
    return (s.viscosity.conversionflags & 1) == 0 || DensityReckonable(s, false);
}

void KeepInternalValuesNotReckoned(ProcessInputValues& page, const SubstanceData& before, const FlowValue& beforeFlow)
{
    SubstanceData substance = page.m_substance;
    FlowValue flow = page.m_maxFlow;
    const auto values = [](SubstanceData& s, FlowValue& f) {
        return std::array<UnitValue*, 5>{&s.temperature, &s.pressure, &s.density, &s.viscosity, &f};
    };
    SubstanceData saved = before;
    FlowValue savedFlow = beforeFlow;
    const auto pageValues = values(substance, flow);
    const auto savedValues = values(saved, savedFlow);
    for (size_t i = 0; i < pageValues.size(); ++i)
        pageValues[i]->normvalue = savedValues[i]->normvalue;
    // Anything typed since makes the internal values of before stale.
    if (!substance.IsEqual(before) || !flow.IsEqual(beforeFlow))
        return;
    const auto reckoned = values(page.m_substance, page.m_maxFlow);
    for (size_t i = 0; i < reckoned.size(); ++i)
        if (std::isnan(reckoned[i]->normvalue))
            reckoned[i]->normvalue = savedValues[i]->normvalue;
}

void KeepProjectValuesShown(ProcessInputValues& page, const ProcessInputValues& shown, const SubstanceData& project,
                            const FlowValue& projectFlow)
{
    SubstanceData& s = page.m_substance;
    const SubstanceData& before = shown.m_substance;
    // The flow's type and volume reference stay the page's: only its number and unit are taken.
    const struct {
        UnitValue& read;
        const UnitValue& shown;
        const UnitValue& own;
        bool enteredAlike;  // an empty field reads as 0, which a 0 typed is not
    } values[] = {
        {s.temperature, before.temperature, project.temperature, s.temperatureEntered == before.temperatureEntered},
        {s.pressure, before.pressure, project.pressure, s.pressureEntered == before.pressureEntered},
        {s.density, before.density, project.density, true},
        {s.viscosity, before.viscosity, project.viscosity, true},
        {page.m_maxFlow, shown.m_maxFlow, projectFlow, true},
    };
    for (const auto& value : values)
        if (value.enteredAlike && IsSameNumberAndUnit(value.read, value.shown) && !IsSameUnit(value.shown, value.own))
            value.read = value.own;
    const struct {
        double& read;
        double shown;
        double own;
    } numbers[] = {
        {s.compressibilityfactor, before.compressibilityfactor, project.compressibilityfactor},
        {s.rosh, before.rosh, project.rosh},
        {s.molecularweight, before.molecularweight, project.molecularweight},
    };
    for (const auto& number : numbers)
        if (number.read == number.shown && std::isnan(number.own))
            number.read = number.own;
}

ProcessInputValues::ProcessInputValues()
{
    m_substance.Reset();
    m_maxFlow.Reset();
}

ProcessInputValues::~ProcessInputValues() = default;

void ProcessInputValues::ResetForReading()
{
    const double concentration = m_substance.concentration;
    m_substance.Reset();
    m_substance.concentration = concentration;
    m_maxFlow.Reset();
}

void ProcessInputValues::ConvertToInternal()
{
    SubstanceData& s = m_substance;
    s.density.normvalue = UnitValue::ToNormValue(s.density, nullptr);

    s.pressure.normvalue = UnitValue::ToNormValue(s.pressure, nullptr);
    if (s.pressurereference == PRESSURE_GAUGE)
        s.pressure.normvalue += zb::kStandardPressure;
    m_convPressure.normvalue = s.pressure.normvalue;
    if (m_convPressureReference == PRESSURE_GAUGE)
        m_convPressure.normvalue -= zb::kStandardPressure;
    const double pressureOffsets = std::fabs(s.pressure.conversionoffset) +
        (s.pressurereference == PRESSURE_GAUGE ? zb::kStandardPressure : 0.0) +
        (m_convPressureReference == PRESSURE_GAUGE ? zb::kStandardPressure : 0.0);
    m_convPressure.value =
        WithoutOffsetNoise(UnitValue::FromNormValue(m_convPressure, nullptr), m_convPressure, pressureOffsets);

    s.temperature.normvalue = UnitValue::ToNormValue(s.temperature, nullptr);
    m_convTemperature.normvalue = s.temperature.normvalue;
    m_convTemperature.value = WithoutOffsetNoise(UnitValue::FromNormValue(m_convTemperature, nullptr),
                                                 m_convTemperature, std::fabs(s.temperature.conversionoffset));

    m_maxFlow.normvalue = UnitValue::ToNormValue(m_maxFlow, nullptr);

    // A density is none where a value it is reckoned from is not given, and
    // so is every internal value reckoned from it.
    if (!IsGiven(s.density.value)) {
        m_standardDensity = m_operatingDensity = NAN;
    } else if ((s.aggregate & AGGREGATE_GAS) != 0) {
        const double density = s.density.normvalue;
        const double pressure = s.pressure.normvalue;
        const double temperature = s.temperature.normvalue;
        const bool stateGiven = GasStateGiven(s);
        if (s.densityreference == REFERENCE_STANDARD) {
            m_operatingDensity = stateGiven
                ? zb::StandardToOperatingDensity(density, pressure, temperature, s.compressibilityfactor)
                : NAN;
            m_standardDensity = density;
        } else {
            m_standardDensity = stateGiven
                ? zb::OperatingToStandardDensity(density, pressure, temperature, s.compressibilityfactor)
                : NAN;
            m_operatingDensity = density;
        }
    } else {
        m_standardDensity = s.density.normvalue;
        m_operatingDensity = s.density.normvalue;
    }

    m_convDensity.normvalue = m_convDensityReference == REFERENCE_STANDARD ? m_standardDensity : m_operatingDensity;
    m_convDensity.value = UnitValue::FromNormValue(m_convDensity, nullptr);

    if (m_maxFlow.flowtype == FLOWTYPE_VOLUME)
        m_maxFlow.normvalue *= IsStandardVolume(m_maxFlow) ? m_standardDensity : m_operatingDensity;

    s.viscosity.normvalue = UnitValue::ToNormValue(s.viscosity, &m_operatingDensity);
    m_convViscosity.normvalue = s.viscosity.normvalue;
    m_convViscosity.value = UnitValue::FromNormValue(m_convViscosity, &m_operatingDensity);
}

double ProcessInputValues::ConvertedDisplayValue(ConvertedDisplay display) const
{
    switch (display) {
    case ConvertedDisplay::Density: return m_convDensity.value;
    case ConvertedDisplay::Viscosity: return m_convViscosity.value;
    case ConvertedDisplay::Pressure: return m_convPressure.value;
    case ConvertedDisplay::Temperature: return m_convTemperature.value;
    case ConvertedDisplay::Flow: return FlowWithoutNoise(m_maxFlow.normvalue);
    }
    return 0.0;
}

std::string ConvertedDisplayText(std::string_view fieldText, double value, char decimalSeparator)
{
    if (!LeadingNumber(fieldText, decimalSeparator) || std::isnan(value))
        return {};
    return ComputedNumberText(value, decimalSeparator);
}
