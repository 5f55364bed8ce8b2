// Every device of the sample database through its calculation module with
// 100 curve points, water at 20 degrees C and 1 bar, the flow moved into each
// device's range; the "per_device" counter is the time of one device.
#include "setup/CoreBenchmarkSetup.h"

#include "common/logging/TraceLog.h"
#include "common/logging/TraceLogger.h"
#include "core/records/ApplicationData.h"
#include "core/records/DeviceResult.h"
#include "core/server/CoreGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The captured name selects the first module row with that name and a loaded module; the devices
// are those whose ModuleId matches that row, kept as indexes into g_dbData.pDevices.
void BM_Family(benchmark::State& state, const char* moduleName)
{
    zb::bench::PrepareCore();
    std::vector<int32_t> devices;
    IZentrobalt_DeviceCalculation* module = nullptr;
    for (const CalculationModuleRecord& row : g_dbData.pModules) {
        if (row.ModuleName == moduleName && row.pModule) {
            module = row.pModule.Get();
            for (int32_t index = 0; index < g_dbData.nDevices(); ++index)
                if (g_dbData.pDevices[static_cast<size_t>(index)].ModuleId == row.ModuleId)
                    devices.push_back(index);
            break;
        }
    }
    // The benchmark is skipped when the module is not loaded or its family has no device in the
    // database.
    if (!module || devices.empty()) {
        state.SkipWithError("no module or no device of this family");
        return;
    }

    // The fluid values are set once and stay the same for every device; only the device index and
    // the flow change per device.
    ApplicationData data;
    data.IsLiquid = -1;
    data.rhoB = data.rho = data.rhoStandard = 0.998;
    data.eta = 1.002;
    data.p = 1.0;
    data.T = 20.0;
    data.QFactor = 1.0;
    TraceLogger logger = TraceLog::Instance()->CreateLogger(nullptr, LEVEL_PARENT);
    DeviceResult result;
    for (auto _ : state) {
        for (int32_t index : devices) {
            const DeviceRecord& device = g_dbData.pDevices[static_cast<size_t>(index)];
            data.deviceIndex = index;
            // The flow is 1000 unless the device's range excludes it: a device rated 10..500 gets
            // 500, and one rated 2000..50000 gets 2000.
            data.Qmax = std::clamp(1000.0, device.Flow_min, device.Flow_max);
            // The result is reset and given the valid flow range, then passed as bytes in a
            // Variant that the module fills; FromVariant reads it back.
            result.Reset();
            result.MinValidFlow = device.Flow_min;
            result.MaxValidFlow = data.Qmax;
            Variant bytes = result.ToVariant();
            if (FAILED(module->CalculateDevice(&data, &g_dbData, &logger, &bytes))) {
                // One failing device ends the whole benchmark.
                state.SkipWithError("a device calculation failed");
                return;
            }
            result.FromVariant(&bytes);
            benchmark::DoNotOptimize(result.MaxValidFlow);
        }
    }
    state.counters["devices"] = static_cast<double>(devices.size());
    // The rate is devices times iterations per second, and kInvert turns it into seconds per
    // device; for example, 40 devices over 1000 iterations in 2 s give 50 µs.
    state.counters["per_device"] =
        benchmark::Counter(static_cast<double>(devices.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Family, SplitTube, "Zentrobalt_SplitTube")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, Corvella, "Zentrobalt_Corvella")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, DualBentTube, "Zentrobalt_DualBentTube")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, LowFlow, "Zentrobalt_LowFlow")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, Tessaline, "Zentrobalt_Tessaline")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, Nimbrel, "Zentrobalt_Nimbrel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Family, StraightTube, "Zentrobalt_StraightTube")->Unit(benchmark::kMicrosecond);

}  // namespace
