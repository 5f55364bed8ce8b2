#include "core/server/FlowDivisor.h"

namespace zb {

double FlowDivisor(const ApplicationData& data)
{
    double divisor = data.QFactor;
    if (data.IsVolumeFlow != 0)
        divisor *= data.IsStandardVolumeFlow != 0 ? data.rhoStandard : data.rhoB;
    return divisor;
}

}  // namespace zb
