#include "app/sizing/MeterInputCheck.h"

#include "app/model/AppText.h"

#include <cmath>

namespace {

constexpr unsigned kErrorText = 2;
constexpr unsigned kIncomplete = 161;
constexpr unsigned kNoAggregate = 200;
constexpr unsigned kNoPreselection = 199;

bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

std::optional<MeterInputRefusal> CheckInputsForMeters(const CProjectData& project)
{
    if (project.m_meterType < 1)
        return MeterInputRefusal{kErrorText, ProgramText(kNoPreselection)};
    const SubstanceData& s = project.m_substance;
    if ((s.aggregate & (AGGREGATE_LIQUID | AGGREGATE_GAS)) == 0)
        return MeterInputRefusal{kErrorText, ProgramText(kIncomplete) + "\n\n" + ProgramText(kNoAggregate)};
    struct Check {
        double value;
        unsigned message;
    };
    std::vector<Check> checks = {
        {project.m_maxFlow.normvalue, 162},
        {s.pressure.normvalue, 163},
        {s.density.normvalue, 164},
        {s.viscosity.normvalue, 165},
    };
    if (s.aggregate & AGGREGATE_GAS)
        checks.insert(checks.end(), {{s.compressibilityfactor, 166}, {s.molecularweight, 167}, {s.rosh, 168}});
    std::string lines;
    for (const Check& check : checks)
        if (!IsPositive(check.value))
            lines += ProgramText(check.message) + "\n";
    if (lines.empty())
        return std::nullopt;
    return MeterInputRefusal{kErrorText, ProgramText(kIncomplete) + "\n\n" + lines};
}
