/*
 * Calculates the Corvella family. CalculateFamily finds the device's family row and rejects rows
 * with no tubes or without a positive reference water flow. It then fills the error, velocity and
 * pressure-drop tables in that order, stopping at the first failure. Velocity and MassFlow split
 * or sum the mass flow over the row's parallel tubes, so the velocity table is per tube. The
 * pressure-drop step reads that velocity table, calibrates an equivalent length from the reference
 * water flow, and picks a laminar or turbulent formula for each point.
 */
#include "modules/corvella/CZentrobalt_Corvella.h"

#include <cmath>
#include <span>

#include "modules/devicecalculation/FlowGrid.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_Corvella";
constexpr double Pi = 3.141592653589793;
constexpr double QuarterPi = 0.7853981633974483;
constexpr double Roughness = 0.0025;  // mm
constexpr double WaterDensity = 998.0;

// The water mass scaled by the row's correction factor. Both IsUsable and the pressure-drop
// calibration divide by it.
double ReferenceWaterFlow(const CorvellaRecord& row)
{
    return row.CorrectionFactor * row.WaterMass;
}

// Rows whose tube count or reference flow would divide by zero describe no
// meter that can be calculated.
bool IsUsable(const CorvellaRecord& row)
{
    return row.NumTubes >= 1 && ReferenceWaterFlow(row) > 0.0;
}

}  // namespace

double CZentrobalt_Corvella::Velocity(double diameter, double massFlow, double density, const void* pExtraData)
{
    // Returns -1.0 instead of failing, as the signature has no error result; the caller gets a
    // negative velocity.
    if (!pExtraData) {
        LogError("%s[%d] no extra data specified!", SourceName, __LINE__);
        return -1.0;
    }
    const auto& row = *static_cast<const CorvellaRecord*>(pExtraData);
    // Each tube carries an equal share. For example, 2 kg/s over 4 tubes of 0.01 m at density 1000
    // gives 0.5 / (0.785398 × 0.0001 × 1000) ≈ 6.37 m/s.
    return (massFlow / row.NumTubes) / (QuarterPi * diameter * diameter * density);
}

double CZentrobalt_Corvella::MassFlow(double diameter, double velocity, double density, const void* pExtraData)
{
    if (!pExtraData) {
        LogError("%s[%d] no extra data specified!", SourceName, __LINE__);
        return -1.0;
    }
    const auto& row = *static_cast<const CorvellaRecord*>(pExtraData);
    // The inverse of Velocity: tube velocity times the cross-section of all tubes, so feeding
    // Velocity's result back with the same row returns the original mass flow.
    return velocity * density * Pi / 4.0 * diameter * diameter * row.NumTubes;
}

double CZentrobalt_Corvella::MaxVelocity()
{
    // 150 m/s, above the base class's 100. CalculateVelocity clamps the first point that reaches
    // it, and CheckGasFlowLimits marks the velocity limit from it.
    return 150.0;
}

HRESULT CZentrobalt_Corvella::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                              const DeviceRecord& device, DeviceResult& result)
{
    LogStartLine(SourceName, __LINE__, "CZentrobalt_Corvella::CalculateDevice", app, device);
    // Without a matching row the device cannot be calculated, and E_INVALIDARG is returned before
    // any table is written.
    const CorvellaRecord* row = FindFamilyRow(data.pCorvella, &CorvellaRecord::DataId, device,
                                              "ZBT_CORVELLA_DATA.DataId", SourceName, __LINE__);
    if (!row)
        return E_INVALIDARG;
    // Checked before any table is written, so Velocity and the calibration below never divide by a
    // zero tube count or reference flow.
    if (!IsUsable(*row))
        return RejectFamilyRow("ZBT_CORVELLA_DATA", row->DataId, SourceName, __LINE__);

    // The order matters: the pressure-drop step reads the velocity table that CalculateVelocity
    // writes and returns E_UNEXPECTED when that table is too small. The row pointer is passed as
    // the extra data that Velocity and MassFlow cast back.
    HRESULT hr = CalculateError(app, data, result, *row);
    if (SUCCEEDED(hr))
        hr = CalculateVelocity(app, data, result, row);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDrop(app, data, result, *row);
    return hr;
}

HRESULT CZentrobalt_Corvella::CalculateError(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                                             const CorvellaRecord& row)
{
    const DeviceRecord& device = DeviceOf(app, data);
    // A device with a nominal error uses the base-class curve of base error plus a fixed
    // zero-point error. Only devices without one get the zero-stability curve below.
    if (device.NominalError != 0.0)
        return CalculateError(app, data, result);

    const double baseError = app.IsLiquid ? device.BaseError_Liquid : device.BaseError_Gaseous;
    // For gases the margin is -1, which makes withZeroStability true at every point. For liquids
    // the term applies only up to margin percent of the nominal flow.
    const double margin = app.IsLiquid ? row.LiquidZeroStabilityMargin : -1.0;
    const double zeroStability = row.ZeroStability;

    const int32_t points = app.curvePoints;
    const ErrorCurves curves = PrepareErrorTable(result, points);
    zb::FlowGrid grid(result.MinValidFlow, device.Flow_max, app.Qmax, points);
    for (int32_t i = 0; i < points; ++i) {
        const zb::FlowGrid::Point point = grid.Next();
        // The zero-stability term follows the running grid value, not the
        // flow written (they differ where Qmax is placed or a value clamped).
        const double running = point.runningValue;
        // For example, margin 10 and Flow_nom 5000 give a cutoff of 500. A point with running
        // value 400 gets baseError + 100 × zeroStability / 400, while one at 600 gets only
        // baseError.
        const bool withZeroStability = margin <= 0.0 || running <= margin * device.Flow_nom / 100.0;
        curves.Set(i, point.flow, withZeroStability ? baseError + 100.0 * zeroStability / running : baseError);
    }
    return S_OK;
}

HRESULT CZentrobalt_Corvella::CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data,
                                                    DeviceResult& result, const CorvellaRecord& row)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double tubes = row.NumTubes;
    const double diameterMm = device.FlowPipeDiameter;
    const double diameter = diameterMm * 0.001;
    const double lengthMm = device.FlowPipeLength;
    const double waterFlow = ReferenceWaterFlow(row);

    // The rest length makes water at the reference flow lose exactly 1 bar
    // over the tubes by the turbulent formula below.
    const double reference =
        std::log10(4.618 * std::pow(tubes * diameterMm * 0.001, 0.9) * std::pow(0.001 / waterFlow, 0.9) +
                   0.2703 * Roughness / diameterMm);
    const double restLengthMm = WaterDensity * tubes * tubes * std::pow(diameter, 5) * 493583.4155972359 * reference *
            reference / (waterFlow * waterFlow) * 1000.0 -
        lengthMm;
    // The sum cancels lengthMm, so the equivalent length is the calibrated total whatever the
    // device's own tube length is. lengthMm still enters the laminar terms below.
    const double equivalentLengthMm = lengthMm + restLengthMm;
    // Same form as FrictionFactor's turbulent branch evaluated at Reynolds 2000, with Roughness /
    // diameterMm as the relative roughness. The 0.032 is 64/2000, the laminar friction factor at
    // that Reynolds number, applied over the real length.
    const double laminarTerm = std::log10(5.74 / std::pow(2000.0, 0.9) + Roughness / (3.7 * diameterMm));
    const double laminarLoss =
        0.25 / (laminarTerm * laminarTerm) * equivalentLengthMm / diameterMm - 0.032 * lengthMm / diameterMm;

    // Liquids use rhoB and gases the ideal-gas density. eta is divided by 1000 before use as
    // viscosity.
    const double density = OperatingDensity(app);
    const double viscosity = app.eta / 1000.0;
    const double diameter4 = std::pow(diameter, 4);
    const double diameter5 = std::pow(diameter, 5);
    const double tubeFactor = std::pow(tubes * diameterMm * 0.001, 0.9);
    const bool isGas = !app.IsLiquid;
    // 0 for liquids; it is read only when isGas is true.
    const double speedOfSound = GasSpeedOfSound(app);

    const int32_t points = app.curvePoints;
    // Copies the velocity table's flows into the pressure-drop table. It is empty when the
    // velocity table has fewer columns than curve points.
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    if (!curves)
        return E_UNEXPECTED;
    for (int32_t i = 0; i < points; ++i) {
        // Flows are per hour; the formulas need mass flow per second.
        const double massFlow = curves->flows[i] / 3600.0;
        const double velocity = curves->velocities[i];
        // Uses the tube diameter and the per-tube velocity. A Reynolds number of 2000 or below
        // takes the laminar branch.
        const double reynoldsNumber = ReynoldsNumber(density, velocity, diameterMm / 1000.0, viscosity);

        double pressureDrop = 0.0;
        if (reynoldsNumber <= 2000.0) {
            // A term linear in mass flow over the real length plus a quadratic term from
            // laminarLoss, each divided by density and scaled by 1/100000 like the other pressure
            // drops.
            pressureDrop =
                (massFlow * viscosity * (40.74 * lengthMm * 0.001 / (diameter4 * tubes)) / density +
                 massFlow * massFlow * (8.0 * laminarLoss / (diameter4 * Pi * Pi * tubes * tubes)) / density) /
                100000.0;
        } else {
            // Same form as the calibration's reference term, with the operating viscosity and this
            // point's mass flow in place of 0.001 and the reference water flow.
            const double term =
                std::log10(std::pow(viscosity / massFlow, 0.9) * 4.618 * tubeFactor + 0.2703 * Roughness / diameterMm);
            pressureDrop = massFlow * massFlow / (term * term) *
                (equivalentLengthMm * 0.2026 * 0.001 / (diameter5 * tubes * tubes)) / density / 100000.0;
        }
        curves->pressureDrops[i] = pressureDrop;

        // Checks this point for Mach above 0.5 and velocity above MaxVelocity. Both checks can
        // only lower MaxValidFlow and the limit values.
        if (isGas)
            CheckGasFlowLimits(SourceName, __LINE__, result, i, speedOfSound);
    }
    return S_OK;
}
