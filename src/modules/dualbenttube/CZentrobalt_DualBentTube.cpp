/*
 * Computes the two-bent-tube family. Velocity and MassFlow split the flow evenly between the two
 * tubes. CalculateFamily finds the family row, runs the shared error and velocity steps, then
 * picks one loss coefficient per device: a viscosity fit for a liquid, or the stored gas value.
 * CalculatePressureDrop then reads the velocity curve point by point, keeps each Reynolds number
 * in m_pReynoldsNumbers, and multiplies the coefficient by a friction factor, the density and the
 * squared velocity.
 */
#include "modules/dualbenttube/CZentrobalt_DualBentTube.h"

#include <cmath>
#include <span>

namespace {

constexpr const char* SourceName = "Zentrobalt_DualBentTube";
constexpr double Pi = 3.141592653589793;
constexpr double HighestFitViscosity = 50.0;  // mPa*s
constexpr int32_t Yes = -1;

// Below Re 10 the fit is not used and the factor is held at 1.
double Lambda1(double reynoldsNumber)
{
    return reynoldsNumber < 10.0 ? 1.0 : 1.0 / std::pow(1.0459 * std::log10(reynoldsNumber), 2.4274);
}

double Lambda2(double reynoldsNumber)
{
    return 64.0 / std::pow(reynoldsNumber, 1.5);
}

}  // namespace

// Halving the single-tube velocity splits the flow between the two tubes: 1 kg/s of water (1000
// kg/m3) in D 0.02 m gives 3.18 m/s over one tube's area, so 1.59 m/s per tube.
double CZentrobalt_DualBentTube::Velocity(double diameter, double massFlow, double density, const void*)
{
    return 4.0 * massFlow / (Pi * density * diameter * diameter) / 2.0;
}

// The exact inverse of Velocity: both tubes' areas together carry the flow.
double CZentrobalt_DualBentTube::MassFlow(double diameter, double velocity, double density, const void*)
{
    return velocity * density * Pi * diameter * diameter / 2.0;
}

double CZentrobalt_DualBentTube::LossCoefficient(const DualBentRecord& row, double eta)
{
    // Viscosities above the fitted range are taken at its upper end, so the fit is not
    // extrapolated.
    const double viscosity = eta > HighestFitViscosity ? HighestFitViscosity : eta;
    double k = (row.FactorA / viscosity + row.FactorC + viscosity * row.FactorB) * 0.0001;
    // With the flag set, the fit becomes a factor on KWater: A=2, B=0, C=0.5, eta=1 gives 2.5e-4,
    // times KWater 0.8 times 10000 is 2.0, which the cap below lowers to 0.8.
    if (row.MultiplyKWater == Yes)
        k = k * row.KWater * 10000.0;
    if (k > row.KWater)
        k = row.KWater;
    return k;
}

HRESULT CZentrobalt_DualBentTube::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                                  const DeviceRecord& device, DeviceResult& result)
{
    // Unlike FindFamilyRow, a missing row returns E_INVALIDARG without an error line.
    const DualBentRecord* row = FindRow(data.pDualBent, &DualBentRecord::DualBentId, device.ExtraDataId);
    if (!row)
        return E_INVALIDARG;
    LogStartLine(SourceName, __LINE__, "CalculateDevice", app, device);

    // Must run first: PreparePressureDropTable reads the velocity curve this step leaves, and
    // answers none without it.
    const HRESULT hr = CalculateErrorAndVelocity(app, data, result, nullptr);
    if (FAILED(hr))
        return hr;

    // A gas takes KGas as stored, with no viscosity dependence.
    const double lossCoefficient = app.IsLiquid ? LossCoefficient(*row, app.eta) : row->KGas;
    // A negative or undefined coefficient would show a pressure drop that
    // cannot be.
    if (!std::isfinite(lossCoefficient) || lossCoefficient < 0.0) {
        LogError("%s[%d]: unusable loss coefficient %f of ZBT_DATA_DUALBENT.DualBentId=%d", SourceName, __LINE__,
                 lossCoefficient, row->DualBentId);
        return E_INVALIDARG;
    }
    return CalculatePressureDrop(lossCoefficient, app, data, result);
}

HRESULT CZentrobalt_DualBentTube::CalculatePressureDrop(double lossCoefficient, const ApplicationData& app,
                                                        const DatabaseData& data, DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double density = OperatingDensity(app);
    const bool isGas = !app.IsLiquid;
    const double speedOfSound = GasSpeedOfSound(app);

    const int32_t points = app.curvePoints;
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    // No velocity curve means the earlier step did not fill it; nothing is written.
    if (!curves)
        return E_UNEXPECTED;
    // Sized to the point count so that later reads by index stay in range; each point overwrites
    // its zero.
    m_pReynoldsNumbers.assign(static_cast<size_t>(points), 0.0);
    const std::span<double> pressureDrops = curves->pressureDrops;
    for (int32_t s = 0; s < points; ++s) {
        const double velocity = curves->velocities[s];
        // Millimetres and mPa*s give the same number as metres and Pa*s.
        const double reynoldsNumber = ReynoldsNumber(density, velocity, device.FlowPipeDiameter, app.eta);
        m_pReynoldsNumbers[s] = reynoldsNumber;
        // Lowers MaxValidFlow when this point passes the choked-flow or velocity limit.
        if (isGas)
            CheckGasFlowLimits(SourceName, __LINE__, result, s, speedOfSound);

        const double lambda1 = Lambda1(reynoldsNumber);
        const double lambda2 = Lambda2(reynoldsNumber);
        // The larger factor wins: at Re 10 Lambda1 is about 0.90 and Lambda2 about 2.02, so 2.02;
        // at Re 100 they are about 0.167 and 0.064, so 0.167.
        const double lambda = lambda1 < lambda2 ? lambda2 : lambda1;
        // The family row's coefficients carry the scaling to bar.
        pressureDrops[s] = lossCoefficient * lambda * density * velocity * velocity;

        // The check avoids formatting ten lines per point when trace lines are not written.
        if (IsTracing()) {
            LogTrace("%s[%d]: **************************************************", SourceName, __LINE__);
            LogTrace("%s[%d]: CalculatePressureDrop Step %d", SourceName, __LINE__, s);
            LogTrace("%s[%d]: u=%f", SourceName, __LINE__, velocity);
            LogTrace("%s[%d]: reynoldsNumber=%f", SourceName, __LINE__, reynoldsNumber);
            LogTrace("%s[%d]: lambda1=%f", SourceName, __LINE__, lambda1);
            LogTrace("%s[%d]: lambda2=%f", SourceName, __LINE__, lambda2);
            LogTrace("%s[%d]: lambda=%f", SourceName, __LINE__, lambda);
            LogTrace("%s[%d]: flow=%f", SourceName, __LINE__, curves->flows[s]);
            LogTrace("%s[%d]: pressureDrop=%f", SourceName, __LINE__, pressureDrops[s]);
            LogTrace("%s[%d]: **************************************************", SourceName, __LINE__);
        }
    }
    return S_OK;
}
