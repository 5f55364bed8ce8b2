// A whole sizing run as the main program makes it (every material, the whole
// catalogue, every result variable it reads), through the core server process
// and through the same object in-process; the ratios are taken in one run
// with the two sides interleaved, so that the load of the machine hits both.
#include "setup/BareRoundTrip.h"
#include "setup/CoreBenchmarkSetup.h"

#include "common/logging/TraceLogger.h"
#include "core/proxy/CoreProxyRegistration.h"
#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "core/server/CoreGlobals.h"
#include "core/server/ResultVariables.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

template <class Work> double SecondsOf(Work&& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

zb::ComPtr<IZentrobalt_Core> InProcessCore()
{
    zb::bench::PrepareCore();
    zb::ComPtr<IZentrobalt_Core> core;
    CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, core.PutVoid());
    return core;
}

// A core object in a server process with the device database loaded; null
// (and the benchmark skipped) when the server does not start.
zb::ComPtr<IZentrobalt_Core> StartServerCore(benchmark::State& state)
{
    zb::bench::PrepareCore();
    zb::RegisterCoreProxy();
    zb::ComPtr<IZentrobalt_Core> core;
    // The out pointer is stored at the end of the statement that fills it.
    const HRESULT created =
        CoCreateInstance(CLSID_CoZentrobalt_Core, nullptr, CLSCTX_LOCAL_SERVER, IID_IZentrobalt_Core, core.PutVoid());
    Variant unused;
    if (FAILED(created) || core->UpdateDatabase(unused) != S_OK) {
        state.SkipWithError("the core server does not start");
        return nullptr;
    }
    return core;
}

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
    RunSizings(state, *InProcessCore());
}
BENCHMARK(BM_SizingRunInProcess)->Unit(benchmark::kMillisecond);

void BM_SizingRunThroughServer(benchmark::State& state)
{
    if (zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state))
        RunSizings(state, *core);
}
BENCHMARK(BM_SizingRunThroughServer)->Unit(benchmark::kMillisecond);

// Requests sent to the server so far: each is a round trip.
uint64_t RequestsSent(IZentrobalt_Core& remote)
{
    return static_cast<zb::ZentrobaltCoreProxy&>(remote).Channel().RequestsSent();
}

// The same run through the server and in-process, one after the other in
// each iteration; the counter server_to_in_process is the ratio of the
// medians (target: 1.5 at most), round_trips the requests of the last run
// (target: 6 at most).
void CompareServerToInProcess(benchmark::State& state)
{
    zb::ComPtr<IZentrobalt_Core> remote = StartServerCore(state);
    if (!remote)
        return;
    Variant unused;
    zb::ComPtr<IZentrobalt_Core> local = InProcessCore();
    local->UpdateDatabase(unused);
    const zb::bench::SizingInputs inputs = zb::bench::WaterForEveryMaterial();
    std::vector<double> server;
    std::vector<double> inProcess;
    int32_t results = 0;
    uint64_t roundTrips = 0;
    for (auto _ : state) {
        const uint64_t before = RequestsSent(*remote);
        server.push_back(SecondsOf([&] { results = zb::bench::RunSizingAndReadResults(*remote, inputs); }));
        roundTrips = RequestsSent(*remote) - before;
        inProcess.push_back(SecondsOf([&] { zb::bench::RunSizingAndReadResults(*local, inputs); }));
    }
    state.counters["results"] = results;
    state.counters["round_trips"] = static_cast<double>(roundTrips);
    state.counters["server_ms"] = Median(server) * 1e3;
    state.counters["in_process_ms"] = Median(inProcess) * 1e3;
    state.counters["server_to_in_process"] = Median(server) / Median(inProcess);
}

void BM_SizingRunServerToInProcess(benchmark::State& state)
{
    CompareServerToInProcess(state);
}
BENCHMARK(BM_SizingRunServerToInProcess)->Unit(benchmark::kMillisecond)->Iterations(60);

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
// against a bare round trip timed in turn with it. On a shared machine a
// process may land on a busy processor for a while, so each iteration starts
// a fresh server and bare peer and times batches of calls and of bare round
// trips in turn; ratio_to_bare is the median over the iterations of the
// ratio of the medians (target: 1.15 at most).
void BM_CallThroughServer(benchmark::State& state)
{
    constexpr int kBatch = 50;
    constexpr int kBatches = 200;
    std::vector<double> ratios;
    std::vector<double> callSeconds;
    std::vector<double> bareSeconds;
    for (auto _ : state) {
        zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state);
        zb::bench::BareEchoPeer peer;
        if (!core || !peer.IsRunning()) {
            if (core)
                state.SkipWithError("no child process");
            return;
        }
        Variant status;
        std::vector<double> calls;
        std::vector<double> bare;
        for (int batch = 0; batch < kBatches; ++batch) {
            calls.push_back(SecondsOf([&] {
                for (int k = 0; k < kBatch; ++k)
                    core->GetDatabaseStatus(status);
            }));
            bare.push_back(SecondsOf([&] {
                for (int k = 0; k < kBatch; ++k)
                    peer.RoundTrip();
            }));
        }
        callSeconds.push_back(Median(calls) / kBatch);
        bareSeconds.push_back(Median(bare) / kBatch);
        ratios.push_back(Median(calls) / Median(bare));
    }
    state.counters["call_us"] = Median(callSeconds) * 1e6;
    state.counters["bare_round_trip_us"] = Median(bareSeconds) * 1e6;
    state.counters["ratio_to_bare"] = Median(ratios);
    state.counters["ratio_lowest"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_highest"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_CallThroughServer)->Unit(benchmark::kMillisecond)->Iterations(7);

// The same comparison over a catalogue 100 times the size; registered last,
// since it leaves the process on that catalogue.
void BM_LargeCatalogueServerToInProcess(benchmark::State& state)
{
    zb::bench::UseCatalogueTimes(100);
    CompareServerToInProcess(state);
}
BENCHMARK(BM_LargeCatalogueServerToInProcess)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

namespace {

// A result whose three tables have `points` flow points: flows 1 .. points
// kg/h and smooth curves.
DeviceResult ResultWithFlowPoints(int32_t points)
{
    DeviceResult result;
    result.deviceIdx = 0;
    result.MinValidFlow = 1.0;
    result.MaxValidFlow = points;
    for (DataTable* table : {&result.ErrorTable, &result.VelocityTable, &result.PressureDropTable}) {
        const int32_t rows = table == &result.ErrorTable ? 3 : 2;
        table->SetSize(points, rows);
        for (int32_t k = 0; k < points; ++k) {
            table->Cell(0, k) = k + 1.0;
            for (int32_t row = 1; row < rows; ++row)
                table->Cell(row, k) = row * 0.1 + 1.0 / (k + 1.0);
        }
    }
    return result;
}

// Reading a result's tables and graph texts in-process with many flow
// points; ns_per_point stays flat while reading grows linearly.
void BM_ReadResultByFlowPoints(benchmark::State& state)
{
    zb::bench::PrepareCore();
    const auto points = static_cast<int32_t>(state.range(0));
    const std::vector<DeviceResult> results = {ResultWithFlowPoints(points)};
    ApplicationData data;
    data.SetDefaults();
    data.Language = "en";
    data.PrivateLabel = "TALVEN";
    data.QFactor = 1.0;
    data.Qmax = points / 2.0;
    data.QUnitString = "kg/h";
    TraceLogger logger;
    zb::ResultVariables variables(data, g_dbData, results, logger, &g_deviceDatabase);
    Variant value;
    const double seconds = SecondsOf([&] {
        for (auto _ : state) {
            for (const char* name : {"ErrorTable", "VelocityTable", "PressureDropTable", "ErrorGraphData",
                                     "VelocityGraphData", "PressureDropGraphData"})
                variables.Get(0, name, value);
        }
    });
    state.counters["ns_per_point"] = seconds * 1e9 / static_cast<double>(state.iterations()) / points;
}
BENCHMARK(BM_ReadResultByFlowPoints)->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400);

}  // namespace
