/*
 * Works out the error and pressure-drop curves of a Tessaline meter. CalculateFamily finds the
 * family row and rejects it if its rest coefficient cannot be calibrated. It then runs the
 * family's own error curve, the velocity step with the row as extra data, and the pressure drop,
 * stopping at the first failure. The rest scale comes from the row's water fit: the flow that
 * gives 1 bar, less the row's calculated coefficient, divided by the rest curve at that point.
 * Each pressure-drop point adds straight friction, bend losses and that scaled rest curve, and
 * turns the sum into bar.
 */
#include "modules/tessaline/CZentrobalt_Tessaline.h"

#include <cmath>
#include <limits>
#include <span>

#include "modules/devicecalculation/FlowGrid.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_Tessaline";
constexpr double Pi = 3.141592653589793;
constexpr double QuarterPi = 0.7853981633974483;
// Marks a row whose fit or rest curve gives no usable calibration.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The rest curve a - b exp(-c (log10 Re)^d); Reynolds numbers up to 2000 read as 2000.
double RestCurve(const TessalineRecord& row, double reynoldsNumber)
{
    const double re = reynoldsNumber <= 2000.0 ? 2000.0 : reynoldsNumber;
    return row.a - row.b * std::exp(-row.c * std::pow(std::log10(re), row.d));
}

}  // namespace

double CZentrobalt_Tessaline::Velocity(double diameter, double massFlow, double density, const void*)
{
    // Half the mass flow passes through one tube, as in Velocity = (m / 2) / (rho x Pi D^2 / 4).
    return (massFlow / 2.0) / (QuarterPi * diameter * diameter * density);
}

double CZentrobalt_Tessaline::MassFlow(double diameter, double velocity, double density, const void*)
{
    return velocity * density * Pi / 4.0 * diameter * diameter * 2.0;
}

double CZentrobalt_Tessaline::ReynoldsCorrection(const TessalineRecord& row, double reynoldsNumber)
{
    // The middle branch runs only when Cf1 reaches the value of log10 Re. Example: Re 1e5, so g =
    // 5, gives 1.24 when Cf1 is at least 5.
    if (reynoldsNumber < 4000.0)
        return 2.2;
    const double g = std::log10(reynoldsNumber);
    if (g <= row.Cf1)
        return 0.122 * g * g - 2.055 * g + 8.465;
    return 1.0;
}

double CZentrobalt_Tessaline::ReferenceWaterFlow(const TessalineRecord& row)
{
    // The positive root of a Q^2 + b Q = 1, (sqrt(b^2 + 4a) - b) / (2a),
    // written so that it stays exact for a small a and gives 1 / b for a = 0.
    const double flow = 2.0 / (std::sqrt(row.Qf_b * row.Qf_b + 4.0 * row.Qf_a) + row.Qf_b);
    // A root that is zero, negative, infinite or NaN, including a negative discriminant, becomes
    // NaN.
    return std::isfinite(flow) && flow > 0.0 ? flow : NotANumber;
}

double CZentrobalt_Tessaline::RestCoefficientScale(const TessalineRecord& row, double diameter)
{
    const double waterFlow = ReferenceWaterFlow(row);
    // The water flow in kg/min is divided by 60 and by 2, giving one tube's share in kg/s, and
    // then by 1000 kg/m3 and the tube area, giving m/s.
    const double waterVelocity = (waterFlow / 2.0 / 60.0) / (1000.0 * Pi / 4.0 * diameter * diameter);
    // The water is taken at 1000 kg/m3 and 0.001 Pa*s.
    const double waterReynoldsNumber = ReynoldsNumber(1000.0, waterVelocity, diameter, 0.001);
    // The total coefficient that gives 1e5 Pa at this velocity. Example: 2 m/s gives 1e5 / 2000 =
    // 50.
    const double waterLoss = 100000.0 / (waterVelocity * waterVelocity * 0.5 * 1000.0);
    const double waterRestLoss = waterLoss - row.CalculatedLossCoeff;
    // restScale x RestCurve then reproduces the rest coefficient at the reference point. Example:
    // 50 - 20 = 30, and a curve value of 3 gives a scale of 10.
    const double scale = waterRestLoss / RestCurve(row, waterReynoldsNumber);
    return std::isfinite(scale) ? scale : NotANumber;
}

HRESULT CZentrobalt_Tessaline::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                               const DeviceRecord& device, DeviceResult& result)
{
    LogStartLine(SourceName, __LINE__, "CZentrobalt_Tessaline::CalculateDevice", app, device);
    const TessalineRecord* row = FindFamilyRow(data.pTessaline, &TessalineRecord::DataId, device,
                                               "ZBT_DATA_TESSALINE.DataId", SourceName, __LINE__);
    if (!row)
        return E_INVALIDARG;
    // A fit without a reference flow, or a rest curve of 0 there, cannot be
    // calibrated.
    if (std::isnan(RestCoefficientScale(*row, device.FlowPipeDiameter / 1000.0)))
        return RejectFamilyRow("ZBT_DATA_TESSALINE", row->DataId, SourceName, __LINE__);

    // This family's own error curve replaces the shared error step.
    HRESULT hr = CalculateError(app, data, result);
    if (SUCCEEDED(hr))
        hr = CalculateVelocity(app, data, result, row);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDrop(app, data, result, *row);
    return hr;
}

HRESULT CZentrobalt_Tessaline::CalculateError(const ApplicationData& app, const DatabaseData& data,
                                              DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    // The base error is taken by phase: liquid or gas.
    const double baseError = app.IsLiquid ? device.BaseError_Liquid : device.BaseError_Gaseous;
    const double nominalError = device.NominalError;
    const double nominalFlow = device.Flow_nom;

    const int32_t points = app.curvePoints;
    const ErrorCurves curves = PrepareErrorTable(result, points);
    // One flow is drawn from the grid for each curve point.
    zb::FlowGrid grid(result.MinValidFlow, device.Flow_max, app.Qmax, points);
    for (int32_t i = 0; i < points; ++i) {
        const double flow = grid.Next().flow;
        curves.Set(i, flow,
                   flow < 0.1 * nominalFlow ? baseError + nominalError / (flow / nominalFlow) : baseError + 0.05);
    }
    return S_OK;
}

HRESULT CZentrobalt_Tessaline::CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data,
                                                     DeviceResult& result, const TessalineRecord& row)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double diameter = device.FlowPipeDiameter / 1000.0;
    const double viscosity = app.eta / 1000.0;
    const double density = OperatingDensity(app);
    // CalculateFamily has already rejected a NaN scale for this row.
    const double restScale = RestCoefficientScale(row, diameter);
    const bool isGas = !app.IsLiquid;
    const double speedOfSound = GasSpeedOfSound(app);

    const int32_t points = app.curvePoints;
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    if (!curves)
        return E_UNEXPECTED;
    for (int32_t r = 0; r < points; ++r) {
        const double velocity = curves->velocities[r];
        const double reynoldsNumber = ReynoldsNumber(density, velocity, diameter, viscosity);
        // The ratio of the friction factors for roughnesses of 25 and 2.5 micrometres scales the
        // bend loss below.
        const double rough = FrictionFactor(reynoldsNumber, 0.000025 / diameter);
        const double smooth = FrictionFactor(reynoldsNumber, 0.0000025 / diameter);
        // The lengths are in mm, so the sum is divided by 1000 to give m. The term is counted
        // twice.
        const double straightLoss = 2.0 * rough * (row.InletLength + row.StraightSection) / 1000.0 / diameter;
        // Two Kb1 bends and one Kb2 bend, scaled by the Reynolds correction, by Cbb and by the
        // roughness ratio.
        const double bendLoss =
            (2.0 * row.Kb1 + row.Kb2) * ReynoldsCorrection(row, reynoldsNumber) * row.Cbb * (rough / smooth);
        const double restLoss = restScale * RestCurve(row, reynoldsNumber);
        const double totalLoss = straightLoss + bendLoss + restLoss;

        // The coefficient is multiplied by half rho v^2 and divided by 1e5 to give bar.
        curves->pressureDrops[r] = velocity * velocity * (totalLoss * 0.5 * density) / 100000.0;
        if (isGas)
            CheckGasFlowLimits(SourceName, __LINE__, result, r, speedOfSound);
    }
    return S_OK;
}
