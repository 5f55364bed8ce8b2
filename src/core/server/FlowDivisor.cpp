/*
 * Converts between the core's kg/h flows and the user's flow unit. It also keeps -DBL_MAX, the
 * mark of a point without a value, through such division.
 */
#include "core/server/FlowDivisor.h"

#include <cfloat>
#include <cmath>

namespace zb {

double FlowDensity(const ApplicationData& data)
{
    if (data.IsVolumeFlow == 0)
        return 1.0;
    return data.IsStandardVolumeFlow != 0 ? data.rhoStandard : data.rhoB;
}

double FlowDivisor(const ApplicationData& data)
{
    return data.IsVolumeFlow != 0 ? data.QFactor * FlowDensity(data) : data.QFactor;
}

double MissingIfNotFinite(double value)
{
    return std::isfinite(value) ? value : -DBL_MAX;
}

double DividedKeepingMark(double value, double divisor)
{
    return value == -DBL_MAX ? value : MissingIfNotFinite(value / divisor);
}

}  // namespace zb
