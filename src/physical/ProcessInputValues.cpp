#include "physical/ProcessInputValues.h"

#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"

#include <cmath>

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
    m_convPressure.value = UnitValue::FromNormValue(m_convPressure, nullptr);

    s.temperature.normvalue = UnitValue::ToNormValue(s.temperature, nullptr);
    m_convTemperature.normvalue = s.temperature.normvalue;
    m_convTemperature.value = UnitValue::FromNormValue(m_convTemperature, nullptr);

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
    case ConvertedDisplay::Flow: return RoundToSignificantDigits(m_maxFlow.normvalue, 8);
    }
    return 0.0;
}

std::string ConvertedDisplayText(std::string_view fieldText, double value, char decimalSeparator)
{
    if (!LeadingNumber(fieldText, decimalSeparator))
        return {};
    // Six decimals would show a small value as 0.0 or with a digit or two.
    constexpr double kSixDecimalsKeepSixDigits = 0.1;
    if (std::isfinite(value) && std::fabs(value) < kSixDecimalsKeepSixDigits)
        return FormatSignificant(value, 6, false, decimalSeparator);
    return DoubleToText(value, decimalSeparator);
}
