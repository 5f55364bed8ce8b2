#include "app/sizing/MeterInputCheck.h"

#include "common/text/TextIds.h"

#include <cmath>

namespace {

bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// The line that refuses the temperature, or nothing. A field left empty is
// no temperature; the normalised value of an entered one is absolute: at or
// below absolute zero nothing can be sized.
std::optional<std::string> TemperatureLine(const SubstanceData& s, const zb::TextService& texts)
{
    if (!s.temperatureEntered || !IsPositive(s.temperature.normvalue))
        return texts.Text(IDS_ERROR_NO_TEMPERATURE);
    return std::nullopt;
}

}  // namespace

std::optional<MeterInputRefusal> CheckInputsForMeters(const CProjectData& project, const zb::TextService& texts)
{
    if (project.m_meterType < 1)
        return MeterInputRefusal{IDS_ERROR, texts.Text(IDS_ERROR_NO_PRESELECTION)};
    const SubstanceData& s = project.m_substance;
    if ((s.aggregate & (AGGREGATE_LIQUID | AGGREGATE_GAS)) == 0)
        return MeterInputRefusal{
            IDS_ERROR, texts.Text(IDS_ERROR_INCOMPLETE_SUBSTANCE) + "\n\n" + texts.Text(IDS_ERROR_NO_AGGREGATE)};
    struct Check {
        double value;
        unsigned message;
    };
    std::vector<Check> checks = {
        {s.pressure.normvalue, IDS_ERROR_NO_PRESSURE},
        {s.density.normvalue, IDS_ERROR_NO_DENSITY},
        {s.viscosity.normvalue, IDS_ERROR_NO_VISCOSITY},
    };
    if (s.aggregate & AGGREGATE_GAS)
        checks.insert(checks.end(),
                      {{s.compressibilityfactor, IDS_ERROR_NO_COMPFACTOR},
                       {s.molecularweight, IDS_ERROR_NO_MOLWEIGHT},
                       {s.rosh, IDS_ERROR_NO_ROSH}});
    std::string lines;
    if (!IsPositive(project.m_maxFlow.normvalue))
        lines += texts.Text(IDS_ERROR_NO_FLOW) + "\n";
    if (const std::optional<std::string> temperature = TemperatureLine(s, texts))
        lines += *temperature + "\n";
    for (const Check& check : checks)
        if (!IsPositive(check.value))
            lines += texts.Text(check.message) + "\n";
    if (lines.empty())
        return std::nullopt;
    return MeterInputRefusal{IDS_ERROR, texts.Text(IDS_ERROR_INCOMPLETE_SUBSTANCE) + "\n\n" + lines};
}
