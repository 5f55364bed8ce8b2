#pragma once
// The calculation base of every meter family: the frame of CalculateDevice
// and the steps the families share (flow grid, error and velocity curves,
// incompressible and compressible pressure drop, flow limits).
//
// Units inside: flows in the tables kg/h (kg/s in formulas), lengths in m
// unless a name says mm, density kg/m3, viscosity Pa*s, pressure drops in the
// tables bar. A point without a value carries -DBL_MAX; no table ever leaves
// with NaN or infinity.
//
// A family derives from this class, overrides Velocity, MassFlow and
// MaxVelocity where its tubes differ, and implements CalculateFamily. An
// object serves one call at a time.
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/logging/TraceLogger.h"
#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceResult.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

class TraceLogger;

class CZentrobalt_DeviceCalculation {
public:
    // Most points a result curve may have.
    static constexpr int32_t MaxCurvePoints = 100000;

    CZentrobalt_DeviceCalculation() = default;
    CZentrobalt_DeviceCalculation(const CZentrobalt_DeviceCalculation&) = delete;
    CZentrobalt_DeviceCalculation& operator=(const CZentrobalt_DeviceCalculation&) = delete;
    virtual ~CZentrobalt_DeviceCalculation() = default;

    // Reads the pre-filled result from pOutResult, computes the device at
    // deviceIndex and writes the full result back. E_INVALIDARG for a null
    // pointer, a device index or point count out of range, or family data
    // the family cannot use; pOutResult is then not written.
    virtual HRESULT CalculateDevice(const ApplicationData* pInApplicationData, const DatabaseData* pInData,
                                    TraceLogger* pInLogger, Variant* pOutResult);

    // Mean velocity (m/s) in one tube of diameter D (m) for a mass flow in kg/s.
    virtual double Velocity(double diameter, double massFlow, double density, const void* pExtraData);
    // Mass flow (kg/s) of the whole meter at a tube velocity (m/s).
    virtual double MassFlow(double diameter, double velocity, double density, const void* pExtraData);
    // Highest velocity for safe use, m/s; 0 or less means no limit.
    virtual double MaxVelocity();

    // Fills the "Error" table: flows, error band in percent (+ and -).
    HRESULT CalculateError(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);
    // Fills the "Velocity" table; the first point at MaxVelocity moves onto it.
    HRESULT CalculateVelocity(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                              const void* pExtraData);

    static double ReynoldsNumber(double density, double velocity, double diameter, double viscosity);
    // For an absolute roughness of 2 micrometres.
    static double RelativeRoughness(double diameter);
    // Darcy friction coefficient: 64 / Re up to Re 4000, above it the "MoodyChart" table.
    static double FrictionCoefficient(double reynoldsNumber, double relativeRoughness, const DataTable* moodyChart);
    static double LossCoefficientKi(double frictionCoefficient, double diameter, double length);
    // (K1 + K2) * u^2 * rho / 2, in Pa.
    static double PressureDropFromK(double k1, double k2, double velocity, double density);
    // "PressureDrop" row 1 := friction loss coefficient of the measuring tube.
    HRESULT CalculatePressureDropKi(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);
    // "PressureDrop" row 1 := pressure drop in bar from the loss coefficients there (liquids).
    HRESULT CalculatePressureDropFromK(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);

    // m/s, for kappa, the absolute temperature in K and the molecular weight in kg/kmol.
    static double SpeedOfSound(double kappa, double temperatureK, double molecularWeight);
    // Mach number at which the area (m2) carries the mass flow (kg/s) at the
    // static pressure (Pa) and temperature (K); gas constant in J/(kg K).
    static double SolveMachNumber(double startMach, double massFlow, double area, double pressure, double temperatureK,
                                  double gasConstant, double kappa);
    // "PressureDrop" row 1 := pressure drop of a gas from the loss coefficients
    // there; sets the choked-flow and velocity limits.
    HRESULT CalculateCompressiblePressureDrop(const ApplicationData& app, const DatabaseData& data,
                                              DeviceResult& result);

    // The operating density in kg/m3: rhoB for a liquid, the ideal gas at p and T otherwise.
    static double OperatingDensity(const ApplicationData& app);
    // 0.25 / log10(k / 3.7 + 5.74 / Re^0.9)^2 above Re 2000, 64 / Re up to it.
    static double FrictionFactor(double reynoldsNumber, double relativeRoughness);

protected:
    // The family's part of CalculateDevice, run on a valid device: find the
    // family row, log the start line and run the steps into result.
    virtual HRESULT CalculateFamily(const ApplicationData& app, const DatabaseData& data, const DeviceRecord& device,
                                    DeviceResult& result) = 0;

    static const DeviceRecord& DeviceOf(const ApplicationData& app, const DatabaseData& data);

    // The first row whose key equals id; null when none.
    template <class Row, class Key> static const Row* FindRow(const std::vector<Row>& rows, Key Row::*key, int32_t id)
    {
        for (const Row& row : rows) {
            if (row.*key == id)
                return &row;
        }
        return nullptr;
    }

    // The device's family row (key equal to its ExtraDataId); null after an
    // error line "invalid <keyName>=<id>".
    template <class Row, class Key>
    const Row* FindFamilyRow(const std::vector<Row>& rows, Key Row::*key, const DeviceRecord& device,
                             const char* keyName, const char* sourceName, int line)
    {
        const Row* row = FindRow(rows, key, device.ExtraDataId);
        if (!row)
            LogError("%s[%d]: invalid %s=%d", sourceName, line, keyName, device.ExtraDataId);
        return row;
    }
    // Logs that the family row cannot be calculated; E_INVALIDARG.
    HRESULT RejectFamilyRow(const char* tableName, int32_t dataId, const char* sourceName, int line);

    // CalculateError, then CalculateVelocity.
    HRESULT CalculateErrorAndVelocity(const ApplicationData& app, const DatabaseData& data, DeviceResult& result,
                                      const void* pExtraData);
    // "PressureDrop" row 1 := pressure drop from the loss coefficients there,
    // by CalculatePressureDropFromK for a liquid and
    // CalculateCompressiblePressureDrop for a gas.
    HRESULT CalculatePressureDropFromLoss(const ApplicationData& app, const DatabaseData& data, DeviceResult& result);

    // The rows of the "Error" table.
    struct ErrorCurves {
        std::span<double> flows;
        std::span<double> upper;
        std::span<double> lower;

        // The point i: its flow and the error band +-error.
        void Set(int32_t i, double flow, double error) const
        {
            flows[i] = flow;
            upper[i] = error;
            lower[i] = -error;
        }
    };
    // Clears the "Error" table to N x 3 cells.
    static ErrorCurves PrepareErrorTable(DeviceResult& result, int32_t points);

    // The velocity curve a pressure-drop step reads and the row it writes.
    struct PressureDropCurves {
        std::span<const double> flows;
        std::span<const double> velocities;
        std::span<double> pressureDrops;  // "PressureDrop" row 1
    };
    // Clears the "PressureDrop" table to N x 2 cells and copies the flows of
    // the "Velocity" table into its row 0; none when an earlier step left no
    // velocity curve.
    static std::optional<PressureDropCurves> PreparePressureDropTable(DeviceResult& result, int32_t points);

    // m/s, of the gas at the operating temperature; 0 for a liquid, which has no gas limits.
    static double GasSpeedOfSound(const ApplicationData& app);

    // Clears the table and gives it the name and N x rows cells.
    static void PrepareResultTable(DataTable& table, const char* name, int32_t points, int32_t rows);
    // True when an earlier step left the table with at least these rows of N cells.
    static bool HasCurves(const DataTable& table, int32_t points, int32_t rows);

    // For a gas: the choked-flow and velocity limits of point i of the
    // "Velocity" table, lowering MaxValidFlow to the point before the first
    // point beyond a limit. Lines are logged under the calling module's
    // sourceName and line, so a reader finds the family that asked.
    void CheckGasFlowLimits(const char* sourceName, int line, DeviceResult& result, int32_t point, double speedOfSound);

    // "%s[%d] <method> %d, [%s]" with the device's display name.
    void LogStartLine(const char* sourceName, int line, const char* method, const ApplicationData& app,
                      const DeviceRecord& device);

    // A named table, or null after an error line.
    const DataTable* RequireTable(const DatabaseData& data, const char* name, const char* sourceName, int line);

    [[gnu::format(printf, 2, 3)]] void LogTrace(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void LogError(const char* format, ...);
    // Whether trace lines are written at all; the per-point lines are many.
    bool IsTracing() const { return m_pLogger && m_pLogger->Admits(LEVEL_TRACE); }

    std::vector<double> m_pReynoldsNumbers;  // per curve point, from CalculatePressureDropKi
    std::vector<double> m_pRelativeRoughness;  // per curve point, from CalculatePressureDropKi
    TraceLogger* m_pLogger = nullptr;  // the caller's, not owned; null: no logging

private:
    void LogV(int32_t level, const char* format, va_list args);
    static void MarkMissingValues(DeviceResult& result);
};
