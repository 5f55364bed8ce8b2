/*
 * Shared calculation pipeline for the device families. CalculateDevice checks its inputs and loads
 * any existing result from the variant. It lets the family's CalculateFamily fill the error,
 * velocity and pressure-drop tables, then replaces non-finite cells with -DBL_MAX and writes the
 * result back. The helpers depend on order: the error step and CalculateVelocity each lay their
 * tables on the same flow grid, and the pressure-drop preparation copies its flows from the
 * velocity table. The loss-coefficient step leaves coefficients in a row that the later steps
 * overwrite with pressure drops. The gas checks only ever lower MaxValidFlow and the two limit
 * values.
 */
#include "modules/devicecalculation/CZentrobalt_DeviceCalculation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <span>

#include "common/logging/TraceLogger.h"
#include "modules/devicecalculation/FlowGrid.h"
#include "modules/devicecalculation/TableLookup.h"

namespace {

constexpr const char* SourceName = "Zentrobalt_DeviceCalculation";
constexpr double Pi = 3.141592653589793;
constexpr double GasConstant = 8314.0;  // J/(kmol K)
constexpr double ZeroCelsius = 273.15;  // K
constexpr double PascalPerBar = 100000.0;
constexpr double SecondsPerHour = 3600.0;
constexpr double NoValue = -DBL_MAX;
constexpr double MachLimit = 0.5;
constexpr double LowestDischargeCoefficient = 0.6;
constexpr int MachRounds = 100;
constexpr double MachTolerance = 15.0 / 10000.0;
constexpr const char* Stars = "**************************************************";

// Only ever lowers MaxValidFlow. Callers pass the flow of the point before the one that failed.
void LowerMaxValidFlow(DeviceResult& result, double flow)
{
    if (result.MaxValidFlow > flow)
        result.MaxValidFlow = flow;
}

}  // namespace

HRESULT CZentrobalt_DeviceCalculation::CalculateDevice(const ApplicationData* pInApplicationData,
                                                       const DatabaseData* pInData, TraceLogger* pInLogger,
                                                       Variant* pOutResult)
{
    // Set before the argument checks, so every LogTrace and LogError in this call uses the
    // caller's logger; with a null logger all logging is dropped.
    m_pLogger = pInLogger;
    // Only allocation failure becomes E_OUTOFMEMORY; other exceptions propagate.
    try {
        DeviceResult result;
        if (!pOutResult || !pInApplicationData || !pInData)
            return E_INVALIDARG;
        // A variant without a byte form leaves the result as a new one.
        result.FromVariant(pOutResult);

        const ApplicationData& app = *pInApplicationData;
        const DatabaseData& data = *pInData;
        // DeviceOf indexes pDevices without a check of its own, so this range check keeps every
        // later DeviceOf call inside the array.
        if (app.deviceIndex < 0 || app.deviceIndex >= data.nDevices())
            return E_INVALIDARG;
        // Every table is sized to curvePoints columns, and MaxCurvePoints caps that size.
        if (app.curvePoints < 1 || app.curvePoints > MaxCurvePoints)
            return E_INVALIDARG;

        const HRESULT hr = CalculateFamily(app, data, DeviceOf(app, data), result);
        if (FAILED(hr))
            return hr;

        // Reached only on success, so a failed family leaves pOutResult unchanged.
        MarkMissingValues(result);
        result.deviceIdx = app.deviceIndex;
        *pOutResult = result.ToVariant();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

double CZentrobalt_DeviceCalculation::Velocity(double diameter, double massFlow, double density, const void*)
{
    // Mass flow to velocity for one round pipe; the extra data is ignored. For example, 1 kg/s at
    // density 1000 in 0.1 m gives 4 / (1000 × π × 0.01) ≈ 0.127 m/s.
    return (4.0 * massFlow) / (density * Pi * diameter * diameter);
}

double CZentrobalt_DeviceCalculation::MassFlow(double diameter, double velocity, double density, const void*)
{
    return velocity * density * Pi * diameter * diameter / 4.0;
}

double CZentrobalt_DeviceCalculation::MaxVelocity()
{
    return 100.0;
}

HRESULT CZentrobalt_DeviceCalculation::CalculateError(const ApplicationData& app, const DatabaseData& data,
                                                      DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    // The nominal error is a percentage of nominal flow, which gives a constant zero-point error
    // in flow units. For example, Flow_nom 1000 with NominalError 0.5 gives 5.
    const double zeroPointError = (device.Flow_nom / 100.0) * device.NominalError;
    const double baseError = app.IsLiquid ? device.BaseError_Liquid : device.BaseError_Gaseous;

    const int32_t points = app.curvePoints;
    const ErrorCurves curves = PrepareErrorTable(result, points);
    zb::FlowGrid grid(result.MinValidFlow, device.Flow_max, app.Qmax, points);
    for (int32_t i = 0; i < points; ++i) {
        const double flow = grid.Next().flow;
        // Relative error in percent: the base error plus the zero-point error taken relative to
        // the flow, so it grows toward low flows. With baseError 0.2, zeroPointError 5 and flow
        // 100: (1 × 0.2 + 5) / 100 × 100 = 5.2.
        curves.Set(i, flow, ((flow / 100.0) * baseError + zeroPointError) / flow * 100.0);
    }
    return S_OK;
}

HRESULT CZentrobalt_DeviceCalculation::CalculateVelocity(const ApplicationData& app, const DatabaseData& data,
                                                         DeviceResult& result, const void* pExtraData)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double diameter = device.FlowPipeDiameter / 1000.0;
    const double density = OperatingDensity(app);

    const int32_t points = app.curvePoints;
    // Row 0 holds flows and row 1 velocities. PreparePressureDropTable and CheckGasFlowLimits read
    // the table by these row numbers.
    PrepareResultTable(result.VelocityTable, "Velocity", points, 2);
    const std::span<double> flows = result.VelocityTable.Row(0);
    const std::span<double> velocities = result.VelocityTable.Row(1);

    const double maxVelocity = MaxVelocity();
    // A MaxVelocity of zero or below disables the clamp.
    bool limitArmed = maxVelocity > 0.0;
    zb::FlowGrid grid(result.MinValidFlow, device.Flow_max, app.Qmax, points);
    for (int32_t i = 0; i < points; ++i) {
        const double flow = grid.Next().flow;
        const double velocity = Velocity(diameter, flow / SecondsPerHour, density, pExtraData);
        flows[i] = flow;
        velocities[i] = velocity;
        // Only the first point that reaches the limit moves onto it.
        if (limitArmed && velocity >= maxVelocity) {
            velocities[i] = maxVelocity;
            // The clamped point's flow is recomputed from the limit velocity, so it can differ
            // from the grid. Later points keep their grid flows and unclamped velocities.
            flows[i] = MassFlow(diameter, maxVelocity, density, pExtraData) * SecondsPerHour;
            limitArmed = false;
        }
    }
    return S_OK;
}

double CZentrobalt_DeviceCalculation::ReynoldsNumber(double density, double velocity, double diameter, double viscosity)
{
    return density * velocity * diameter / viscosity;
}

double CZentrobalt_DeviceCalculation::RelativeRoughness(double diameter)
{
    // Absolute roughness 0.000002 divided by the diameter as passed in.
    return 0.000002 / diameter;
}

double CZentrobalt_DeviceCalculation::FrictionCoefficient(double reynoldsNumber, double relativeRoughness,
                                                          const DataTable* moodyChart)
{
    // Up to Reynolds 4000 the laminar 64/Re is used. Above that the Moody chart is interpolated by
    // Reynolds number and relative roughness. FrictionFactor below switches at 2000 instead.
    if (reynoldsNumber <= 4000.0)
        return 64.0 / reynoldsNumber;
    return zb::InterpolateWithin(moodyChart, reynoldsNumber, relativeRoughness);
}

double CZentrobalt_DeviceCalculation::LossCoefficientKi(double frictionCoefficient, double diameter, double length)
{
    // Ki = f · L / D, the friction loss coefficient of a straight pipe.
    return frictionCoefficient * length / diameter;
}

double CZentrobalt_DeviceCalculation::PressureDropFromK(double k1, double k2, double velocity, double density)
{
    // The sum of the loss coefficients times the dynamic pressure ρu²/2.
    return (k1 + k2) * velocity * velocity * density / 2.0;
}

HRESULT CZentrobalt_DeviceCalculation::CalculatePressureDropKi(const ApplicationData& app, const DatabaseData& data,
                                                               DeviceResult& result)
{
    const DeviceRecord& device = DeviceOf(app, data);
    const double diameter = device.FlowPipeDiameter / 1000.0;
    const double length = device.FlowPipeLength / 1000.0;
    const double density = OperatingDensity(app);
    const double viscosity = app.eta / 1000.0;
    const int32_t points = app.curvePoints;
    const std::optional<PressureDropCurves> curves = PreparePressureDropTable(result, points);
    if (!curves)
        return E_UNEXPECTED;
    // A missing chart is logged but does not stop the calculation; the null pointer is still
    // passed to InterpolateWithin.
    const DataTable* moodyChart = RequireTable(data, "MoodyChart", SourceName, __LINE__);
    // Each call resizes and zeroes these members, then the loop fills one entry per point.
    m_pReynoldsNumbers.assign(static_cast<size_t>(points), 0.0);
    m_pRelativeRoughness.assign(static_cast<size_t>(points), 0.0);

    // After this method the pressure-drop row holds loss coefficients. CalculatePressureDropFromK
    // or CalculateCompressiblePressureDrop later turns them into pressure drops in place.
    const std::span<double> coefficients = curves->pressureDrops;
    for (int32_t i = 0; i < points; ++i) {
        const double velocity = curves->velocities[i];
        const double reynoldsNumber = ReynoldsNumber(density, velocity, diameter, viscosity);
        const double relativeRoughness = RelativeRoughness(diameter);
        m_pReynoldsNumbers[i] = reynoldsNumber;
        m_pRelativeRoughness[i] = relativeRoughness;
        const double frictionCoefficient = FrictionCoefficient(reynoldsNumber, relativeRoughness, moodyChart);
        coefficients[i] = LossCoefficientKi(frictionCoefficient, diameter, length);

        // The whole block is skipped when tracing is off, so the per-point cost is just this
        // check.
        if (IsTracing()) {
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
            LogTrace("%s[%d]: CalculatePressureDropKi Step %d", SourceName, __LINE__, i);
            LogTrace("%s[%d]: u=%f", SourceName, __LINE__, velocity);
            LogTrace("%s[%d]: D=%f", SourceName, __LINE__, diameter);
            LogTrace("%s[%d]: L=%f", SourceName, __LINE__, length);
            LogTrace("%s[%d]: rho=%f", SourceName, __LINE__, density);
            LogTrace("%s[%d]: eta=%f", SourceName, __LINE__, viscosity);
            LogTrace("%s[%d]: reynoldsNumber=%f", SourceName, __LINE__, reynoldsNumber);
            LogTrace("%s[%d]: relativeRoughness=%f", SourceName, __LINE__, relativeRoughness);
            LogTrace("%s[%d]: Cf=%f", SourceName, __LINE__, frictionCoefficient);
            LogTrace("%s[%d]: pressureDrop=%f", SourceName, __LINE__, coefficients[i]);
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
        }
    }
    return S_OK;
}

HRESULT CZentrobalt_DeviceCalculation::CalculatePressureDropFromK(const ApplicationData& app, const DatabaseData&,
                                                                  DeviceResult& result)
{
    // Needs the velocity table and the Ki row from CalculatePressureDropKi. Otherwise it returns
    // E_UNEXPECTED and changes nothing.
    if (!HasCurves(result.VelocityTable, app.curvePoints, 2) ||
        !HasCurves(result.PressureDropTable, app.curvePoints, 2))
        return E_UNEXPECTED;
    const double density = OperatingDensity(app);
    const std::span<const double> velocities = result.VelocityTable.Row(1);
    const std::span<double> values = result.PressureDropTable.Row(1);
    for (int32_t i = 0; i < app.curvePoints; ++i)
        values[i] = PressureDropFromK(values[i], 0.0, velocities[i], density) * 0.00001;
    return S_OK;
}

double CZentrobalt_DeviceCalculation::SpeedOfSound(double kappa, double temperatureK, double molecularWeight)
{
    // Ideal-gas speed of sound from kappa, absolute temperature and molecular weight, using 8314
    // per kmol.
    return std::sqrt(kappa * temperatureK * GasConstant / molecularWeight);
}

double CZentrobalt_DeviceCalculation::SolveMachNumber(double startMach, double massFlow, double area, double pressure,
                                                      double temperatureK, double gasConstant, double kappa)
{
    // Exponents of the isentropic relations: κ/(κ−1) for total pressure and (κ+1)/(2(κ−1)) for the
    // mass-flow function.
    const double pressureExponent = kappa / (kappa - 1.0);
    const double flowExponent = (kappa + 1.0) / (2.0 * (kappa - 1.0));
    double mach = startMach;
    double next = startMach;
    // Fixed-point iteration. Each round recomputes the Mach number from the mass flow through the
    // area at the total pressure and temperature that the current guess implies. It stops when two
    // rounds differ by at most 0.15 % of the new value, or after 100 rounds; either way the last
    // value is returned.
    for (int round = 0; round < MachRounds; ++round) {
        const double x = 1.0 + (kappa - 1.0) / 2.0 * mach * mach;
        const double totalPressure = pressure * std::pow(x, pressureExponent);
        next = std::pow(x, flowExponent) * std::sqrt(gasConstant * x * temperatureK / kappa) * massFlow /
            (area * totalPressure);
        if (std::fabs(next - mach) <= next * MachTolerance)
            break;
        mach = next;
    }
    return next;
}

HRESULT CZentrobalt_DeviceCalculation::CalculateCompressiblePressureDrop(const ApplicationData& app,
                                                                         const DatabaseData& data, DeviceResult& result)
{
    if (!HasCurves(result.VelocityTable, app.curvePoints, 2) ||
        !HasCurves(result.PressureDropTable, app.curvePoints, 2))
        return E_UNEXPECTED;
    // Looked up without RequireTable. If the table is missing, the error is logged once per point
    // inside the loop and the null pointer is still interpolated.
    const DataTable* correctionTable = data.GetDataTable("CompressibilityCorrectionCoefficient");
    const DeviceRecord& device = DeviceOf(app, data);
    const double diameter = device.FlowPipeDiameter / 1000.0;
    // RoSh serves as kappa, the ratio of specific heats, throughout.
    const double kappa = app.RoSh;
    const double temperatureK = app.T + ZeroCelsius;
    // Specific gas constant: 8314 divided by the molecular weight.
    const double gasConstant = GasConstant / app.MolecularWeight;
    const double area = Pi * (diameter / 2.0) * (diameter / 2.0);
    const double pressure = app.p * PascalPerBar;
    const double pressureExponent = kappa / (kappa - 1.0);
    // Computed once for the whole table; each point's Mach number is its velocity divided by this
    // value.
    const double speedOfSound = SpeedOfSound(kappa, temperatureK, app.MolecularWeight);

    if (IsTracing()) {
        LogTrace("%s[%d]: CalculateCompressiblePressureDrop: BASE", SourceName, __LINE__);
        LogTrace("%s[%d]: D[m]=%f", SourceName, __LINE__, diameter);
        LogTrace("%s[%d]: rosh=%f", SourceName, __LINE__, kappa);
        LogTrace("%s[%d]: T[\xC2\xB0"
                 "C]=%f",
                 SourceName, __LINE__, app.T);
        LogTrace("%s[%d]: molWeight=%f", SourceName, __LINE__, app.MolecularWeight);
        LogTrace("%s[%d]: A[?]=%f", SourceName, __LINE__, area);
        LogTrace("%s[%d]: p[N/m\xC2\xB2]=%f", SourceName, __LINE__, pressure);
    }

    const std::span<const double> velocities = result.VelocityTable.Row(1);
    const std::span<const double> velocityFlows = result.VelocityTable.Row(0);
    const std::span<const double> flows = result.PressureDropTable.Row(0);
    const std::span<double> values = result.PressureDropTable.Row(1);
    for (int32_t i = 0; i < app.curvePoints; ++i) {
        // The first point has no predecessor, so it falls back to itself when a limit is hit
        // there.
        const int32_t previous = i > 0 ? i - 1 : 0;
        const double velocity = velocities[i];
        const double massFlow = velocityFlows[i] / SecondsPerHour;
        const double lossCoefficient = values[i];
        const double flow = flows[i];

        const double mach = velocity / speedOfSound;
        const double mach2 = mach * mach;
        // The Fanno parameter for the inlet Mach number: the largest loss coefficient this Mach
        // number can carry before the flow chokes.
        const double fanno = (1.0 - mach2) / (kappa * mach2) +
            (kappa + 1.0) / (2.0 * kappa) *
                std::log((kappa + 1.0) * mach2 / (2.0 * (1.0 + (kappa - 1.0) * mach2 / 2.0)));
        if (IsTracing()) {
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
            LogTrace("%s[%d]: Step %d", SourceName, __LINE__, i);
            LogTrace("%s[%d]: u=%f", SourceName, __LINE__, velocity);
            LogTrace("%s[%d]: m=%f", SourceName, __LINE__, massFlow);
            LogTrace("%s[%d]: Ki=%f", SourceName, __LINE__, lossCoefficient);
            LogTrace("%s[%d]: M=%f", SourceName, __LINE__, mach);
            LogTrace("%s[%d]: M\xC2\xB2=%f", SourceName, __LINE__, mach2);
            LogTrace("%s[%d]: X1=%f", SourceName, __LINE__, fanno);
        }

        // A loss above the Fanno limit means choked flow. The lowest such flow becomes
        // ChokedFlowLimitValue, the valid range ends at the previous point, and this cell becomes
        // -DBL_MAX.
        if (fanno - lossCoefficient < 0.0) {
            if (flow < result.ChokedFlowLimitValue) {
                result.ChokedFlowLimitValue = flow;
                LogTrace("%s[%d]: flow is choked X1-Ki=%f", SourceName, __LINE__, fanno - lossCoefficient);
            }
            LowerMaxValidFlow(result, flows[previous]);
            values[i] = NoValue;
            continue;
        }

        // For example, Ki 4 gives an area ratio of 1/3. That is below 0.6, so 0.6 is the discharge
        // coefficient used for the table lookup.
        const double areaRatio = 1.0 / (std::sqrt(lossCoefficient) + 1.0);
        const double narrowestArea = area * areaRatio;
        const double dischargeCoefficient =
            areaRatio < LowestDischargeCoefficient ? LowestDischargeCoefficient : areaRatio;
        // Inlet total pressure from the static pressure at the inlet Mach number.
        const double inletPressure = pressure * std::pow(1.0 + (kappa - 1.0) / 2.0 * mach2, pressureExponent);
        const double narrowestMach =
            SolveMachNumber(mach, massFlow, narrowestArea, pressure, temperatureK, gasConstant, kappa);
        if (!correctionTable)
            LogError("%s[%d]: pCccTable==NULL", SourceName, __LINE__);
        // The contraction coefficient is looked up by the narrowest-section Mach number and the
        // discharge coefficient. The second solve starts from the first result.
        const double contraction = zb::InterpolateWithin(correctionTable, narrowestMach, dischargeCoefficient);
        const double correctedArea = area * areaRatio * contraction;
        const double correctedMach =
            SolveMachNumber(narrowestMach, massFlow, correctedArea, pressure, temperatureK, gasConstant, kappa);
        if (IsTracing()) {
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
            LogTrace("%s[%d]: Ara=%f", SourceName, __LINE__, areaRatio);
            LogTrace("%s[%d]: Amin=%f", SourceName, __LINE__, narrowestArea);
            LogTrace("%s[%d]: Cd=%f", SourceName, __LINE__, dischargeCoefficient);
            LogTrace("%s[%d]: pIn=%f", SourceName, __LINE__, inletPressure);
            LogTrace("%s[%d]: Mamin=%f", SourceName, __LINE__, narrowestMach);
            LogTrace("%s[%d]: Cc=%f", SourceName, __LINE__, contraction);
            LogTrace("%s[%d]: Amiller=%f", SourceName, __LINE__, correctedArea);
            LogTrace("%s[%d]: Mcorr=%f", SourceName, __LINE__, correctedMach);
        }

        // Above Mach 0.5 at the corrected section, the point gets the same handling as the choked
        // case, but the flow is recorded in MaxVelocityLimitValue.
        if (correctedMach > MachLimit) {
            if (flow < result.MaxVelocityLimitValue) {
                result.MaxVelocityLimitValue = flow;
                LogTrace("%s[%d]: velocity too high for safe use Mcorr=%f", SourceName, __LINE__, correctedMach);
                LogTrace("%s[%d]: last valid point v=%f m/s flow=%f", SourceName, __LINE__, velocities[previous],
                         flows[previous]);
            }
            LowerMaxValidFlow(result, flows[previous]);
            values[i] = NoValue;
            continue;
        }

        // (1 − correctedArea / area)², the loss factor of expanding from the corrected section
        // back to the full pipe.
        const double expansion = (1.0 - areaRatio * contraction) * (1.0 - areaRatio * contraction);
        // The outlet keeps the inlet pressure minus the dynamic share at the corrected Mach
        // number, with that share scaled by the expansion factor.
        const double outletPressure =
            (1.0 -
             (1.0 - 1.0 / std::pow(1.0 + (kappa - 1.0) / 2.0 * correctedMach * correctedMach, pressureExponent)) *
                 expansion) *
            inletPressure;
        values[i] = (inletPressure - outletPressure) / PascalPerBar;
        if (IsTracing()) {
            LogTrace("%s[%d]: Ks=%f", SourceName, __LINE__, expansion);
            LogTrace("%s[%d]: pOut=%f", SourceName, __LINE__, outletPressure);
            LogTrace("%s[%d]: pressureDrop=%f", SourceName, __LINE__, values[i]);
            LogTrace("%s[%d]: %s", SourceName, __LINE__, Stars);
        }
    }
    return S_OK;
}

double CZentrobalt_DeviceCalculation::OperatingDensity(const ApplicationData& app)
{
    // Liquids: rhoB times 1000. Gases: p/(R_s T), with p converted from bar to pascals. For
    // example, 1 bar at 15 °C with molecular weight 28.96 gives 100000 / (288.15 × 287.08) ≈
    // 1.209.
    if (app.IsLiquid)
        return app.rhoB * 1000.0;
    return app.p * PascalPerBar / ((app.T + ZeroCelsius) * (GasConstant / app.MolecularWeight));
}

double CZentrobalt_DeviceCalculation::FrictionFactor(double reynoldsNumber, double relativeRoughness)
{
    // Darcy friction factor: laminar 64/Re up to Reynolds 2000, and above that 0.25 / log10(ε/3.7
    // + 5.74/Re^0.9)², the Swamee–Jain form.
    if (reynoldsNumber <= 2000.0)
        return 64.0 / reynoldsNumber;
    const double term = std::log10(relativeRoughness / 3.7 + 5.74 / std::pow(reynoldsNumber, 0.9));
    return 0.25 / (term * term);
}

HRESULT CZentrobalt_DeviceCalculation::RejectFamilyRow(const char* tableName, int32_t dataId, const char* sourceName,
                                                       int line)
{
    // Logged at error level, so the rejected DataId appears even with tracing off.
    LogError("%s[%d]: unusable %s row DataId=%d", sourceName, line, tableName, dataId);
    return E_INVALIDARG;
}

HRESULT CZentrobalt_DeviceCalculation::CalculateErrorAndVelocity(const ApplicationData& app, const DatabaseData& data,
                                                                 DeviceResult& result, const void* pExtraData)
{
    // Velocity is calculated only after a successful error step.
    const HRESULT hr = CalculateError(app, data, result);
    if (FAILED(hr))
        return hr;
    return CalculateVelocity(app, data, result, pExtraData);
}

HRESULT CZentrobalt_DeviceCalculation::CalculatePressureDropFromLoss(const ApplicationData& app,
                                                                     const DatabaseData& data, DeviceResult& result)
{
    // Liquids use the incompressible ρu²/2 form; gases take the compressible path with its choke
    // and Mach checks.
    if (app.IsLiquid)
        return CalculatePressureDropFromK(app, data, result);
    return CalculateCompressiblePressureDrop(app, data, result);
}

CZentrobalt_DeviceCalculation::ErrorCurves CZentrobalt_DeviceCalculation::PrepareErrorTable(DeviceResult& result,
                                                                                            int32_t points)
{
    // Clears and resizes the error table to three rows of points columns, then returns spans over
    // those rows for ErrorCurves.
    PrepareResultTable(result.ErrorTable, "Error", points, 3);
    return {result.ErrorTable.Row(0), result.ErrorTable.Row(1), result.ErrorTable.Row(2)};
}

std::optional<CZentrobalt_DeviceCalculation::PressureDropCurves> CZentrobalt_DeviceCalculation::
    PreparePressureDropTable(DeviceResult& result, int32_t points)
{
    if (!HasCurves(result.VelocityTable, points, 2))
        return std::nullopt;
    PrepareResultTable(result.PressureDropTable, "PressureDrop", points, 2);
    // first(points) limits the copy to this call's point count even when the velocity table is
    // wider.
    const std::span<const double> velocityFlows = result.VelocityTable.Row(0).first(static_cast<size_t>(points));
    std::ranges::copy(velocityFlows, result.PressureDropTable.Row(0).begin());
    return PressureDropCurves{velocityFlows, result.VelocityTable.Row(1), result.PressureDropTable.Row(1)};
}

double CZentrobalt_DeviceCalculation::GasSpeedOfSound(const ApplicationData& app)
{
    if (app.IsLiquid)
        return 0.0;
    return SpeedOfSound(app.RoSh, app.T + ZeroCelsius, app.MolecularWeight);
}

const DeviceRecord& CZentrobalt_DeviceCalculation::DeviceOf(const ApplicationData& app, const DatabaseData& data)
{
    // No bounds check here; CalculateDevice has already checked deviceIndex against nDevices.
    return data.pDevices[static_cast<size_t>(app.deviceIndex)];
}

void CZentrobalt_DeviceCalculation::PrepareResultTable(DataTable& table, const char* name, int32_t points, int32_t rows)
{
    table.Clear();
    table.SetName(name);
    table.SetSize(points, rows);
}

bool CZentrobalt_DeviceCalculation::HasCurves(const DataTable& table, int32_t points, int32_t rows)
{
    // At least, not exactly: larger tables pass.
    return table.ColumnCount() >= points && table.RowCount() >= rows;
}

void CZentrobalt_DeviceCalculation::CheckGasFlowLimits(const char* sourceName, int line, DeviceResult& result,
                                                       int32_t point, double speedOfSound)
{
    const std::span<const double> flows = result.VelocityTable.Row(0);
    const std::span<const double> velocities = result.VelocityTable.Row(1);
    const int32_t previous = point > 0 ? point - 1 : 0;
    const double velocity = velocities[point];
    const double flow = flows[point];

    // The two checks are independent, so one point can set both the choked limit and the velocity
    // limit.
    const double mach = velocity / speedOfSound;
    if (mach > MachLimit) {
        if (flow < result.ChokedFlowLimitValue) {
            result.ChokedFlowLimitValue = flow;
            LogTrace("%s[%d]: flow is choked machNo=%f flow=%f", sourceName, line, mach, flow);
        }
        LowerMaxValidFlow(result, flows[previous]);
    }
    // Uses the virtual MaxVelocity, so each family applies its own limit, such as Corvella's 150.
    if (MaxVelocity() < velocity) {
        if (flow < result.MaxVelocityLimitValue) {
            result.MaxVelocityLimitValue = flow;
            LogTrace("%s[%d]: velocity too high for safe use v=%f m/s flow=%f", sourceName, line, velocity, flow);
            LogTrace("%s[%d]: last valid point v=%f m/s flow=%f", sourceName, line, velocities[previous],
                     flows[previous]);
        }
        LowerMaxValidFlow(result, flows[previous]);
    }
}

void CZentrobalt_DeviceCalculation::LogStartLine(const char* sourceName, int line, const char* method,
                                                 const ApplicationData& app, const DeviceRecord& device)
{
    if (IsTracing())
        LogTrace("%s[%d] %s %d, [%s]", sourceName, line, method, app.deviceIndex,
                 device.GetDisplayName(app.PrivateLabel).c_str());
}

const DataTable* CZentrobalt_DeviceCalculation::RequireTable(const DatabaseData& data, const char* name,
                                                             const char* sourceName, int line)
{
    const DataTable* table = data.GetDataTable(name);
    // Logs the missing table and returns null; the caller decides whether that is fatal.
    if (!table)
        LogError("%s[%d]: table %s not found", sourceName, line, name);
    return table;
}

void CZentrobalt_DeviceCalculation::LogTrace(const char* format, ...)
{
    // Returns before formatting when tracing is off. Callers also wrap larger blocks in IsTracing
    // to skip the calls entirely.
    if (!IsTracing())
        return;
    va_list args;
    va_start(args, format);
    LogV(LEVEL_TRACE, format, args);
    va_end(args);
}

void CZentrobalt_DeviceCalculation::LogError(const char* format, ...)
{
    // Error messages skip the tracing check and reach the logger whenever one is set.
    va_list args;
    va_start(args, format);
    LogV(LEVEL_ERROR, format, args);
    va_end(args);
}

void CZentrobalt_DeviceCalculation::LogV(int32_t level, const char* format, va_list args)
{
    // With a null logger every message is dropped.
    if (m_pLogger)
        m_pLogger->LogV(level, format, args);
}

void CZentrobalt_DeviceCalculation::MarkMissingValues(DeviceResult& result)
{
    // Any NaN or infinity in the three tables becomes -DBL_MAX, the same marker used for rejected
    // gas points, so the variant carries only finite numbers.
    for (DataTable* table : {&result.PressureDropTable, &result.VelocityTable, &result.ErrorTable}) {
        for (int32_t row = 0; row < table->RowCount(); ++row) {
            for (double& cell : table->Row(row)) {
                if (!std::isfinite(cell))
                    cell = NoValue;
            }
        }
    }
}
