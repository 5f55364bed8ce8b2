// A whole sizing run as the main program makes it (every material, the whole
// catalogue, every result variable it reads), through the core server process
// and through the same object in-process.
#include "setup/BareRoundTrip.h"
#include "setup/CoreBenchmarkSetup.h"

#include "core/proxy/CoreMarshalling.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void RunSizings(benchmark::State& state, IZentrobalt_Core& core)
{
    const zb::bench::SizingInputs inputs = zb::bench::WaterForEveryMaterial();
    int32_t results = 0;
    for (auto _ : state)
        results = zb::bench::RunSizingAndReadResults(core, inputs);
    state.counters["results"] = results;
}

void BM_SizingRunInProcess(benchmark::State& state)
{
    zb::bench::PrepareCore();
    zb::ComPtr<IZentrobalt_Core> core;
    CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid());
    RunSizings(state, *core);
}
BENCHMARK(BM_SizingRunInProcess)->Unit(benchmark::kMillisecond);

// A core object in a server process with the device database loaded; null
// (and the benchmark skipped) when the server does not start.
zb::ComPtr<IZentrobalt_Core> StartServerCore(benchmark::State& state)
{
    zb::bench::PrepareCore();
    zb::RegisterCoreProxy();
    zb::ComPtr<IZentrobalt_Core> core;
    // The out pointer is stored at the end of the statement that fills it.
    const HRESULT created = CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER,
                                             IID_IZentrobalt_Core, core.PutVoid());
    Variant unused;
    if (FAILED(created) || core->UpdateDatabase(unused) != S_OK) {
        state.SkipWithError("the core server does not start");
        return nullptr;
    }
    return core;
}

void BM_SizingRunThroughServer(benchmark::State& state)
{
    if (zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state))
        RunSizings(state, *core);
}
BENCHMARK(BM_SizingRunThroughServer)->Unit(benchmark::kMillisecond);

// The floor under every call: a bare round trip between two processes.
void BM_BareSocketPairRoundTrip(benchmark::State& state)
{
    double seconds = 0;
    for (auto _ : state)
        seconds = zb::bench::BareRoundTripSeconds(1000);
    if (seconds < 0)
        state.SkipWithError("no child process");
    state.counters["round_trip_us"] = seconds * 1e6;
}
BENCHMARK(BM_BareSocketPairRoundTrip)->Unit(benchmark::kMillisecond);

// One call to the server and its answer, the unit of the server path's cost,
// with its ratio to a bare round trip timed in the same run (target: 1.3).
void BM_CallThroughServer(benchmark::State& state)
{
    zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state);
    if (!core)
        return;
    const double bare = zb::bench::BareRoundTripSeconds(20000);
    Variant status;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        core->GetDatabaseStatus(status);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double call = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["bare_round_trip_us"] = bare * 1e6;
    state.counters["ratio_to_bare"] = bare > 0 ? call / bare : 0.0;
}
BENCHMARK(BM_CallThroughServer)->Unit(benchmark::kMicrosecond);

}  // namespace
