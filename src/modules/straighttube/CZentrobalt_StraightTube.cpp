/*
 * Runs the shared steps for a one-tube meter in order: error and velocity with no extra data, then
 * the loss coefficient, then the pressure drop from that coefficient. It returns the first failure
 * code.
 */
#include "modules/straighttube/CZentrobalt_StraightTube.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_StraightTube";

}  // namespace

HRESULT CZentrobalt_StraightTube::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                                  const DeviceRecord& device, DeviceResult& result)
{
    LogStartLine(SourceName, __LINE__, "CalculateDevice", app, device);
    HRESULT hr = CalculateErrorAndVelocity(app, data, result, nullptr);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDropKi(app, data, result);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDropFromLoss(app, data, result);
    return hr;
}
