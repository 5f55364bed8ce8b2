#pragma once
// One sizing run: completes the process conditions of a gas, walks the
// devices in their sort order, calls the calculation module of every device
// that passes the filter and appends each result, converted to the user's
// pressure-drop, velocity and flow units, to the results.
#include "core/records/ApplicationData.h"
#include "core/records/DatabaseData.h"
#include "core/records/DeviceResult.h"

#include <vector>

class TraceLog;
class TraceLogger;

namespace zb {

class SizingRun {
public:
    // `log` makes the logger handed to each module call (may be null).
    SizingRun(ApplicationData& data, const DatabaseData& database, std::vector<DeviceResult>& results, TraceLog* log,
              TraceLogger& logger);

    // Appends the results of this run.
    void Run();

    // Densities at standard and operating conditions, and the maximum flow in
    // the density's volume reference.
    static void ConvertProcessConditions(ApplicationData& data);

    // Pressure drops and velocities (rows 1 on) to the user's units.
    static void ApplyPressureDropFactor(const ApplicationData& data, DeviceResult& result);
    static void ApplyVelocityFactor(const ApplicationData& data, DeviceResult& result);

private:
    const CalculationModuleRecord* ModuleFor(const DeviceRecord& device) const;
    void CalculateDevice(int32_t index, const DeviceRecord& device, const std::string& name);

    ApplicationData& m_data;
    const DatabaseData& m_database;
    std::vector<DeviceResult>& m_results;
    TraceLog* m_log;
    TraceLogger& m_logger;
};

}  // namespace zb
