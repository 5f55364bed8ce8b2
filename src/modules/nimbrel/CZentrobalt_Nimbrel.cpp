/*
 * Works out the pressure drop of a Nimbrel meter, for liquids only. CalculateFamily refuses a gas
 * request, looks up the family row and checks that its three diameters are positive. It then runs
 * the shared error and velocity step, passing the row as extra data, and after that
 * CalculatePressureDrop. For each curve point the mass flow becomes a volume flow, and three
 * PipeSection objects are built from it: the inlet and outlet pipe carries the full flow, while
 * the internal bends and the measuring tube carry half each. Their friction, fitting and bend
 * losses, in Pa, are summed and returned in bar.
 */
#include "modules/nimbrel/CZentrobalt_Nimbrel.h"

#include <cmath>
#include <span>

#include "modules/nimbrel/PipeSection.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_Nimbrel";
constexpr double Pi = 3.141592653589793;
constexpr double QuarterPi = 0.7853981633974483;
constexpr double InternalBendLoss = 0.24180000000000001;  // 0.31 x 0.78
constexpr double PipeRoughness = 0.015;  // mm
constexpr double TubeRoughness = 0.001;  // mm

// Friction factor for a roughness and diameter in mm (laminar up to Re 2000).
double Friction(double roughness, double diameter, double reynoldsNumber)
{
    // Roughness and diameter are both in mm, so the ratio passed on has no unit.
    return CZentrobalt_DeviceCalculation::FrictionFactor(reynoldsNumber, roughness / diameter);
}

// Fills the fields in the order PipeSection needs: velocity uses the area, and the Reynolds number
// and dynamic pressure use the velocity. The diameter is in mm and the volume flow in m3/s.
PipeSection MakeSection(double diameter, double volumeFlow, double density, double viscosity)
{
    PipeSection section(diameter);
    section.CalculateArea();
    section.CalculateVelocity(volumeFlow);
    section.CalculateReynolds(density, viscosity);
    section.CalculateDynamicPressure(density);
    return section;
}

// A section of zero diameter would carry the flow at infinite speed.
bool IsUsable(const NimbrelRecord& row, const DeviceRecord& device)
{
    return row.IOPipeDiameter > 0.0 && row.InternalBendDiameter > 0.0 && device.FlowPipeDiameter > 0.0;
}

}  // namespace

// Half the mass flow passes through one tube. Example: 2 kg/s, D 0.01 m and 1000 kg/m3 give 1 /
// (0.7854 x 1e-4 x 1000) = 12.73 m/s.
double CZentrobalt_Nimbrel::Velocity(double diameter, double massFlow, double density, const void*)
{
    return (massFlow / 2.0) / (QuarterPi * diameter * diameter * density);
}

double CZentrobalt_Nimbrel::MassFlow(double diameter, double velocity, double density, const void*)
{
    // The exact inverse of Velocity, doubled for the two tubes: 12.73 m/s at D 0.01 m and 1000
    // kg/m3 gives back 2 kg/s.
    return velocity * density * Pi / 4.0 * diameter * diameter * 2.0;
}

double CZentrobalt_Nimbrel::MiddleLength(const NimbrelRecord& row)
{
    // Bend1Angle is in degrees. At 0 degrees the cosine is 1 and the tangent 0, so the length is
    // just VertDistance - InletStraightPipe.
    const double angle = row.Bend1Angle * 3.14159 / 180.0;
    const double length = std::cos(angle) *
        ((row.VertDistance - row.InletStraightPipe) - std::tan(angle) * (row.InletSpacing / 2.0 + row.Bend1Radius));
    // A geometry whose bends overlap leaves no straight middle part.
    return length < 0.0 ? 0.0 : length;
}

double CZentrobalt_Nimbrel::ReynoldsCorrection(double reynoldsNumber)
{
    // Below Re 200000 the correction falls linearly in log10 Re. Re 10000 gives 2.2, and just
    // under 200000 it gives about 0.999, close to the 1.0 used above that.
    if (reynoldsNumber < 200000.0)
        return -0.923 * std::log10(reynoldsNumber) + 5.892;
    return 1.0;
}

HRESULT CZentrobalt_Nimbrel::CalculateFamily(const ApplicationData& app, const DatabaseData& data,
                                             const DeviceRecord& device, DeviceResult& result)
{
    LogStartLine(SourceName, __LINE__, "CZentrobalt_Nimbrel::CalculateDevice", app, device);
    // A gas request is refused before any row lookup.
    if (!app.IsLiquid)
        return E_INVALIDARG;
    const NimbrelRecord* row =
        FindFamilyRow(data.pNimbrel, &NimbrelRecord::DataId, device, "ZBT_NIMBREL_DATA.DataId", SourceName, __LINE__);
    if (!row)
        return E_INVALIDARG;
    // A row with a zero or negative diameter is rejected before any curve is written.
    if (!IsUsable(*row, device))
        return RejectFamilyRow("ZBT_NIMBREL_DATA", row->DataId, SourceName, __LINE__);

    // The row pointer is passed as the extra data. The pressure drop runs only if the error and
    // velocity step succeeds, and the first failure code is returned.
    HRESULT hr = CalculateErrorAndVelocity(app, data, result, row);
    if (SUCCEEDED(hr))
        hr = CalculatePressureDrop(app, data, result, *row);
    return hr;
}

HRESULT CZentrobalt_Nimbrel::CalculatePressureDrop(const ApplicationData& app, const DatabaseData& data,
                                                   DeviceResult& result, const NimbrelRecord& row)
{
    const DeviceRecord& device = DeviceOf(app, data);
    // PipeSection takes rho in kg/m3, so rhoB is scaled by 1000. The value of eta is passed
    // unchanged, as mPa*s.
    const double density = app.rhoB * 1000.0;
    const double viscosity = app.eta;
    const double middleLength = MiddleLength(row);

    const int32_t points = app.curvePoints;
    // With no table prepared, nothing is written and E_UNEXPECTED is returned.
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    if (!curves)
        return E_UNEXPECTED;
    for (int32_t i = 0; i < points; ++i) {
        // Dividing by 3600 and by the density gives m3/s. Example: 3600 at 1000 kg/m3 gives 0.001
        // m3/s.
        const double volumeFlow = curves->flows[i] / 3600.0 / density;
        const PipeSection pipe = MakeSection(row.IOPipeDiameter, volumeFlow, density, viscosity);
        // The internal bends and the measuring tube each carry half of the flow.
        const PipeSection bends = MakeSection(row.InternalBendDiameter, volumeFlow / 2.0, density, viscosity);
        const PipeSection tube = MakeSection(device.FlowPipeDiameter, volumeFlow / 2.0, density, viscosity);

        // Friction loss of the inlet and outlet pipe: f x L / D x dynamic pressure. The sum below
        // counts it twice.
        const double pipeLoss =
            Friction(PipeRoughness, pipe.D, pipe.Reynolds) * row.IOPipeLength / pipe.D * pipe.DynamicPressure;
        const double fittingLoss1 = 0.1 * bends.DynamicPressure;
        const double fittingLoss2 = 0.3 * bends.DynamicPressure;
        // The base bend coefficient is scaled by the ratio of the rough-pipe friction factor to
        // the smooth one, and then by the Reynolds correction.
        const double internalBendCoefficient = InternalBendLoss *
            (Friction(PipeRoughness, bends.D, bends.Reynolds) / Friction(0.0, bends.D, bends.Reynolds)) *
            ReynoldsCorrection(bends.Reynolds);
        const double internalBendLoss = 2.0 * internalBendCoefficient * 0.78 * bends.DynamicPressure;
        const double reductionLoss = row.ReductionLossCoef * tube.DynamicPressure;
        const double expansionLoss = row.ExpansionLossCoef * tube.DynamicPressure;
        const double tubeFriction = Friction(TubeRoughness, tube.D, tube.Reynolds);
        const double inletLoss = tubeFriction * row.InletStraightPipe / tube.D * tube.DynamicPressure;
        const double middleLoss = tubeFriction * middleLength / tube.D * tube.DynamicPressure;
        // Two first bends and one main bend. They get the same rough-to-smooth and Reynolds
        // corrections as the internal bends, but with the tube's roughness.
        const double tubeBendLoss = (2.0 * row.FirstBendLossCoef + row.MainBendLossCoef) *
            (tubeFriction / Friction(0.0, tube.D, tube.Reynolds)) * ReynoldsCorrection(tube.Reynolds) *
            tube.DynamicPressure;

        // Terms that occur twice along the path are doubled. The sum is in Pa, and dividing by
        // 100000 gives bar.
        curves->pressureDrops[i] = (2.0 * pipeLoss + fittingLoss1 + fittingLoss2 + 2.0 * internalBendLoss +
                                    reductionLoss + expansionLoss + 2.0 * inletLoss + 2.0 * middleLoss + tubeBendLoss) /
            100000.0;
    }
    return S_OK;
}
