#include "physical/ProcessInputValues.h"

#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"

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

}  // namespace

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

    if ((s.aggregate & AGGREGATE_GAS) != 0) {
        const double density = s.density.normvalue;
        const double pressure = s.pressure.normvalue;
        const double temperature = s.temperature.normvalue;
        if (s.densityreference == REFERENCE_STANDARD) {
            m_operatingDensity =
                zb::StandardToOperatingDensity(density, pressure, temperature, s.compressibilityfactor);
            m_standardDensity = density;
        } else {
            m_standardDensity = zb::OperatingToStandardDensity(density, pressure, temperature, s.compressibilityfactor);
            m_operatingDensity = density;
        }
    } else {
        m_standardDensity = s.density.normvalue;
        m_operatingDensity = s.density.normvalue;
    }

    m_convDensity.normvalue = m_convDensityReference == REFERENCE_STANDARD ? m_standardDensity : m_operatingDensity;
    m_convDensity.value = UnitValue::FromNormValue(m_convDensity, nullptr);

    if (m_maxFlow.flowtype == FLOWTYPE_VOLUME)
        m_maxFlow.normvalue *= m_maxFlow.volumereference == REFERENCE_STANDARD ? m_standardDensity : m_operatingDensity;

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
    if (!LeadingNumber(fieldText, decimalSeparator))
        return {};
    return ComputedNumberText(value, decimalSeparator);
}
