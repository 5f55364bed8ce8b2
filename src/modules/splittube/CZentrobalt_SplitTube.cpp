/*
 * Works out the pressure drop of a split-tube meter. CalculateFamily finds the splitter row
 * through the device's ExtraDataId, then runs the shared error and velocity step with no extra
 * data, and then CalculatePressureDrop. For each curve point the velocity read back from the table
 * gives a Reynolds number in SI units. The tube's friction term and the splitter loss are added
 * into one coefficient, which is multiplied by the dynamic pressure. For gas points the
 * choked-flow and velocity limits are also checked.
 */
#include "modules/splittube/CZentrobalt_SplitTube.h"

#include <cmath>
#include <span>

namespace {

constexpr const char* SourceName = "Zentrobalt_SplitTube";
constexpr double Pi = 3.141592653589793;
constexpr double Roughness = 0.0000025;  // m
constexpr double LaminarLimit = 2000.0;

// The splitter's loss factor 6.471 - 5.493 t, t = exp(-351201 (log10 Re)^-10.922);
// the laminar range takes it at Re 2000, so it is continuous there.
double SplitterFactor(double reynoldsNumber)
{
    const double re = reynoldsNumber <= LaminarLimit ? LaminarLimit : reynoldsNumber;
    // The factor falls as Re rises: about 3.90 at Re 2000 and about 0.984 at Re 1e6, tending
    // toward 0.978.
    const double t = std::exp(-351201.0 * std::pow(std::log10(re), -10.922));
    return 6.471 - 5.493 * t;
}

}  // namespace

double CZentrobalt_SplitTube::Velocity(double diameter, double massFlow, double density, const void*)
{
    // Equal to (massFlow / 2) / (density x Pi D^2 / 4), which is the flow through one of the two
    // tubes.
    return (2.0 * massFlow) / (density * Pi * diameter * diameter);
}

double CZentrobalt_SplitTube::MassFlow(double diameter, double velocity, double density, const void*)
{
    return velocity * density * Pi * diameter * diameter / 2.0;
}

double CZentrobalt_SplitTube::MaxVelocity()
{
    // A fixed limit, the same for every device and fluid.
    return 150.0;
}

HRESULT CZentrobalt_SplitTube::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                               const DeviceRecord& device, DeviceResult& result)
{
    // A missing row returns E_INVALIDARG before the start line is logged.
    const SplitTubeRecord* row = FindRow(data.pSplitTube, &SplitTubeRecord::SplitTubeId, device.ExtraDataId);
    if (!row)
        return E_INVALIDARG;
    LogStartLine(SourceName, __LINE__, "CalculateDevice", app, device);

    HRESULT hr = CalculateErrorAndVelocity(app, data, result, nullptr);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDrop(*row, app, data, result);
    return hr;
}

HRESULT CZentrobalt_SplitTube::CalculatePressureDrop(const SplitTubeRecord& row, const ApplicationData& app,
                                                     const DatabaseData& data, DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double density = OperatingDensity(app);
    // Lengths in mm and eta in mPa*s are converted to m and Pa*s, so the Reynolds number has no
    // unit.
    const double length = device.FlowPipeLength / 1000.0;
    const double diameter = device.FlowPipeDiameter / 1000.0;
    const double viscosity = app.eta / 1000.0;
    const bool isGas = !app.IsLiquid;
    const double speedOfSound = GasSpeedOfSound(app);

    const int32_t points = app.curvePoints;
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    if (!curves)
        return E_UNEXPECTED;
    const std::span<double> pressureDrops = curves->pressureDrops;
    for (int32_t i = 0; i < points; ++i) {
        const double velocity = curves->velocities[i];
        // The limit check runs for each gas point before that point's drop is computed.
        if (isGas)
            CheckGasFlowLimits(SourceName, __LINE__, result, i, speedOfSound);

        const double reynoldsNumber = ReynoldsNumber(density, velocity, diameter, viscosity);
        // The tube friction loss coefficient f x L / D, with a roughness of 2.5 micrometres.
        const double friction = (length / diameter) * FrictionFactor(reynoldsNumber, Roughness / diameter);
        const double totalLoss = SplitterFactor(reynoldsNumber) * row.SplitterKs + friction;
        // The coefficient is multiplied by half rho v^2 and divided by 1e5 to give bar. Example: K
        // 4, 1000 kg/m3 and 2 m/s give 8000 Pa, which is 0.08 bar.
        pressureDrops[i] = totalLoss * 0.5 * density * velocity * velocity / 100000.0;

        if (IsTracing()) {
            LogTrace("%s[%d]: **************************************************", SourceName, __LINE__);
            LogTrace("%s[%d]: CalculatePressureDrop Step %d", SourceName, __LINE__, i);
            LogTrace("%s[%d]: u=%f", SourceName, __LINE__, velocity);
            LogTrace("%s[%d]: reynoldsNumber=%f", SourceName, __LINE__, reynoldsNumber);
            LogTrace("%s[%d]: Ktotal=%f", SourceName, __LINE__, totalLoss);
            LogTrace("%s[%d]: pressureDrop=%f", SourceName, __LINE__, pressureDrops[i]);
            LogTrace("%s[%d]: **************************************************", SourceName, __LINE__);
        }
    }
    return S_OK;
}
