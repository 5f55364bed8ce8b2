#include "app/sizing/MeterInputCheck.h"

#include "common/physics/StandardConditions.h"
#include "common/text/TextIds.h"
#include "physical/CSubstanceLookup.h"
#include "physical/ProcessInputValues.h"

#include <cmath>

namespace {

constexpr double kAbsoluteZeroCelsius = -273.15;
// The upper end shown beside absolute zero. Nothing is refused above it: the
// core holds each meter to its own rated range, and none is rated near it.
constexpr double kShownMaxCelsius = 1000.0;

// A subnormal value (a unit's tiny factor underflowed) has lost its digits
// and is refused like zero.
bool IsPositive(double value)
{
    return std::isnormal(value) && value > 0.0;
}

// The line that refuses the temperature, or nothing. A field left empty and
// a number beyond its unit's conversion were not entered; an entered
// temperature at or below absolute zero is out of range.
std::optional<std::string> TemperatureLine(const SubstanceData& s, const zb::TextService& texts)
{
    const double celsius = s.temperature.normvalue - zb::kZeroCelsius;
    if (!s.temperatureEntered || !std::isfinite(celsius))
        return texts.Text(IDS_ERROR_NO_TEMPERATURE);
    if (celsius > kAbsoluteZeroCelsius)
        return std::nullopt;
    SubstanceLookupStatus status;
    status.stringIds = {IDS_ERROR_TEMPERATURE_OUT_OF_BOUNDS};
    status.numbers = {kAbsoluteZeroCelsius, kShownMaxCelsius, celsius};
    status.lastNumberIsInput = true;
    return FormatLookupStatus(
        status, [&texts](unsigned id) { return texts.Text(id); }, texts.DecimalSeparator());
}

struct Check {
    double value;
    unsigned message;
};

// A value reckoned from others that are not given has no internal value; the
// refusal names those, and the value only when its own number is missing too.
double ValueToCheck(const UnitValue& value, bool reckonable)
{
    return reckonable || !IsGiven(value.value) ? value.normvalue : 1.0;
}

// The fluid's numbers that are sized only above 0, beside the pressure and
// the temperature, with the line that refuses each.
std::vector<Check> FluidNumbers(const SubstanceData& s, double viscosity)
{
    std::vector<Check> checks = {{s.density.normvalue, IDS_ERROR_NO_DENSITY}, {viscosity, IDS_ERROR_NO_VISCOSITY}};
    if (s.aggregate & AGGREGATE_GAS)
        checks.insert(checks.end(),
                      {{s.compressibilityfactor, IDS_ERROR_NO_COMPFACTOR},
                       {s.molecularweight, IDS_ERROR_NO_MOLWEIGHT},
                       {s.rosh, IDS_ERROR_NO_ROSH}});
    return checks;
}

}  // namespace

std::optional<std::string> ProcessValuesRefusal(const SubstanceData& s, const FlowValue& maxFlow,
                                                const zb::TextService& texts, bool askConditions)
{
    if ((s.aggregate & (AGGREGATE_LIQUID | AGGREGATE_GAS)) == 0)
        return texts.Text(IDS_ERROR_NO_AGGREGATE);
    std::vector<Check> checks;
    // An empty gauge pressure would read as the atmosphere's.
    if (askConditions)
        checks.push_back({s.pressureEntered ? s.pressure.normvalue : 0.0, IDS_ERROR_NO_PRESSURE});
    const std::vector<Check> fluid = FluidNumbers(s, ValueToCheck(s.viscosity, ViscosityReckonable(s)));
    checks.insert(checks.end(), fluid.begin(), fluid.end());
    std::string lines;
    if (!IsPositive(ValueToCheck(maxFlow, FlowReckonable(s, maxFlow))))
        lines += texts.Text(IDS_ERROR_NO_FLOW) + "\n";
    if (askConditions)
        if (const std::optional<std::string> temperature = TemperatureLine(s, texts))
            lines += *temperature + "\n";
    for (const Check& check : checks)
        if (!IsPositive(check.value))
            lines += texts.Text(check.message) + "\n";
    if (lines.empty())
        return std::nullopt;
    return lines;
}

std::optional<MeterInputRefusal> CheckInputsForMeters(const CProjectData& project, const zb::TextService& texts)
{
    if (project.m_meterType < 1)
        return MeterInputRefusal{IDS_ERROR, texts.Text(IDS_ERROR_NO_PRESELECTION)};
    if (project.GasForLiquidMeters())
        return MeterInputRefusal{IDS_ERROR, texts.Text(IDS_ERROR_ONLY_LIQUIDS)};
    if (const std::optional<std::string> refused = ProcessValuesRefusal(project.m_substance, project.m_maxFlow, texts))
        return MeterInputRefusal{IDS_ERROR, texts.Text(IDS_ERROR_INCOMPLETE_SUBSTANCE) + "\n\n" + *refused};
    return std::nullopt;
}
