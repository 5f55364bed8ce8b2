/*
 * Run first completes the densities and maximum flow in the shared ApplicationData, then walks the
 * devices in database order and sizes each one the DeviceFilter admits. A device is sized by the
 * first loaded module with its ModuleId, which receives the shared data, the database and the
 * result packed as a byte VARIANT, and answers in that same VARIANT. The answer's valid flows and
 * curve rows are converted, non-finite cells are replaced, and the result is appended. m_data is
 * changed by the run itself, through the conversions and deviceIndex, and every module call sees
 * those changes.
 */
#include "core/server/SizingRun.h"

#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "common/physics/StandardConditions.h"
#include "core/server/DeviceFilter.h"
#include "core/server/FlowDivisor.h"

#include <algorithm>

namespace zb {
namespace {

// Divides rows 1 on by the factor; a factor <= 0 or exactly 1 changes nothing.
// A table from a module's bytes may carry rows without columns: it has no cells.
void DivideCurves(DataTable& table, double factor)
{
    if (factor <= 0.0 || factor == 1.0 || table.ColumnCount() <= 0)
        return;
    // Starts at row 1, so row 0, which ResultVariables treats as the flows, keeps its values here.
    for (int32_t row = 1; row < table.RowCount(); ++row) {
        for (double& value : table.Row(row))
            value = DividedKeepingMark(value, factor);
    }
}

// A module handed a zero density or flow divides by it; what is not finite
// becomes the mark of a point without a value, as the modules mark theirs.
void MarkNonFiniteCells(DataTable& table)
{
    if (table.ColumnCount() <= 0)
        return;
    // Every row is scanned, row 0 included.
    for (int32_t row = 0; row < table.RowCount(); ++row) {
        for (double& value : table.Row(row))
            value = MissingIfNotFinite(value);
    }
}

// In the user's flow unit: by QFactor, then by the density of a volume flow,
// two divisions as the run has always made them.
double ValidFlowForUser(double flow, const ApplicationData& data)
{
    // A QFactor of 0 yields a non-finite value, which the last step replaces. For example, flow
    // 100 with QFactor 2 and a volume-flow density of 5 gives 100 / 2 / 5 = 10.
    flow /= data.QFactor;
    if (data.IsVolumeFlow != 0)
        flow /= FlowDensity(data);
    return MissingIfNotFinite(flow);
}

}  // namespace

SizingRun::SizingRun(ApplicationData& data, const DatabaseData& database, std::vector<DeviceResult>& results,
                     TraceLog* log, TraceLogger& logger)
    : m_data(data), m_database(database), m_results(results), m_log(log), m_logger(logger)
{ }

void SizingRun::ConvertProcessConditions(ApplicationData& data)
{
    // The entered rhoB is saved as the standard density first. That copy stands for a liquid and
    // for a gas given at standard conditions; otherwise it is recomputed below.
    data.rhoStandard = data.rhoB;
    if (data.IsLiquid == 0) {
        if (data.IsRhoStandard != 0) {
            // Adding kZeroCelsius to T gives the absolute temperature that the gas density
            // conversion takes.
            data.rhoB = StandardToOperatingDensity(data.rhoStandard, data.p, data.T + kZeroCelsius, data.kappa);
        } else {
            data.rhoStandard = OperatingToStandardDensity(data.rhoB, data.p, data.T + kZeroCelsius, data.kappa);
        }
    }

    // A nonzero QmaxTransformed is taken as already converted and restored into Qmax, so a second
    // call does not convert the flow again.
    if (data.QmaxTransformed != 0.0) {
        data.Qmax = data.QmaxTransformed;
    } else if (data.IsLiquid == 0 && data.IsVolumeFlow != 0) {
        data.QmaxTransformed = data.Qmax;
        // The flow is converted only when its volume reference differs from the density's. For
        // example, an operating flow of 60 with rhoStandard 1.2 and rhoB 6 gives 60 / 1.2 * 6 =
        // 300.
        if (data.IsRhoStandard != 0 && data.IsStandardVolumeFlow == 0)
            data.QmaxTransformed = data.QmaxTransformed / data.rhoStandard * data.rhoB;
        else if (data.IsRhoStandard == 0 && data.IsStandardVolumeFlow != 0)
            data.QmaxTransformed = data.QmaxTransformed / data.rhoB * data.rhoStandard;
        data.Qmax = data.QmaxTransformed;
    }
}

void SizingRun::ApplyPressureDropFactor(const ApplicationData& data, DeviceResult& result)
{
    DivideCurves(result.PressureDropTable, data.PressureDropFactor);
}

void SizingRun::ApplyVelocityFactor(const ApplicationData& data, DeviceResult& result)
{
    DivideCurves(result.VelocityTable, data.VelocityFactor);
}

const CalculationModuleRecord* SizingRun::ModuleFor(const DeviceRecord& device) const
{
    const auto& modules = m_database.pModules;
    const auto it = std::find_if(modules.begin(), modules.end(), [&](const CalculationModuleRecord& module) {
        // Records whose pModule is null are skipped, and the first remaining record with the
        // device's ModuleId wins.
        return module.pModule && module.ModuleId == device.ModuleId;
    });
    return it != modules.end() ? &*it : nullptr;
}

void SizingRun::Run()
{
    // This runs first because both the filter and every module read the converted densities and
    // Qmax from m_data.
    ConvertProcessConditions(m_data);
    DeviceFilter filter(m_data, m_database.pMaterials, m_logger);
    for (int32_t index = 0; index < m_database.nDevices(); ++index) {
        const DeviceRecord& device = m_database.pDevices[static_cast<size_t>(index)];
        // The display name under the private label serves both the filter's model patterns and the
        // log lines.
        const std::string name = device.GetDisplayName(m_data.PrivateLabel);
        if (filter.Admits(device, name))
            CalculateDevice(index, device, name);
    }
}

void SizingRun::CalculateDevice(int32_t index, const DeviceRecord& device, const std::string& name)
{
    // Set before the module call, which receives m_data.
    m_data.deviceIndex = index;
    const CalculationModuleRecord* module = ModuleFor(device);
    if (!module) {
        m_logger.Error("%s[%d] [%s] no matching CalculationModule (%d) found", __FILE_NAME__, __LINE__, name.c_str(),
                       device.ModuleId);
        return;
    }

    DeviceResult result;
    m_logger.Trace("%s[%d] [%s] Calling [%s].CalculateDevice", __FILE_NAME__, __LINE__, name.c_str(),
                   module->ModuleName.c_str());
    // These preset valid flows travel to the module inside the byte VARIANT, and the module
    // answers in the same VARIANT.
    result.MinValidFlow = device.Flow_min;
    result.MaxValidFlow = m_data.Qmax;
    Variant bytes = result.ToVariant();
    // Without a TraceLog, the module gets a default-constructed logger.
    TraceLogger callLogger = m_log ? m_log->CreateLogger(nullptr, LEVEL_PARENT) : TraceLogger();
    const HRESULT hr = module->pModule->CalculateDevice(&m_data, &m_database, &callLogger, &bytes);
    // Reset before reading so nothing of the preset survives into the answer. A failed call
    // appends no result for the device.
    result.Reset();
    if (FAILED(hr)) {
        m_logger.Error("%s[%d] [%s] CalculationModule returned 0x%08X", __FILE_NAME__, __LINE__, name.c_str(),
                       static_cast<unsigned>(hr));
        return;
    }

    result.FromVariant(&bytes);
    // The valid flows are converted once, here, while the tables' row 0 is left for
    // ResultVariables to divide at read time.
    result.MaxValidFlow = ValidFlowForUser(result.MaxValidFlow, m_data);
    result.MinValidFlow = ValidFlowForUser(result.MinValidFlow, m_data);
    ApplyPressureDropFactor(m_data, result);
    ApplyVelocityFactor(m_data, result);
    // This is the last step over all three tables, so every appended cell is finite or carries the
    // mark.
    for (DataTable* table : {&result.PressureDropTable, &result.VelocityTable, &result.ErrorTable})
        MarkNonFiniteCells(*table);
    // Results are appended in device order with no entry for skipped or failed devices, so a
    // result's index does not follow its device's index.
    m_results.push_back(std::move(result));
}

}  // namespace zb
