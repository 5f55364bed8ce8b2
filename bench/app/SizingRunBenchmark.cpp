// The main program's sizing run over the whole sample catalogue through the
// core server, against the bare core calls of the same request in the same
// run; the run should cost at most about 1.2 times the bare calls.
#include "setup/CoreBenchmarkSetup.h"

#include "app/sizing/CSizingRun.h"
#include "app/sizing/CoreInterface.h"
#include "platform/ui/MessageBoxService.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

class SilentMessageBoxes final : public zb::MessageBoxService {
public:
    int Show(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

// A server core with its database loaded; null (and the benchmark skipped)
// when it does not start.
zb::ComPtr<IZentrobalt_Core> StartServerCore(benchmark::State& state)
{
    zb::bench::PrepareCore();
    zb::ComPtr<IZentrobalt_Core> core;
    TraceLogger silent;
    if (FAILED(CreateCoreObject(core, silent)))
        state.SkipWithError("the core server does not start");
    return core;
}

std::string InputText(const zb::bench::SizingInputs& inputs, const std::string& name)
{
    for (const auto& [inputName, value] : inputs) {
        if (inputName == name)
            return value.GetBstr();
    }
    return {};
}

// Water at 20 degrees C, 1 bar and 1000 kg/h, as the benchmark request has it.
CProjectData WaterProject()
{
    CProjectData project;
    SubstanceData& s = project.m_substance;
    s.aggregate = AGGREGATE_LIQUID;
    s.temperature.normvalue = 293.0;
    s.pressure.normvalue = 1.0;
    s.pressure.conversionfactor = 1.0;
    s.pressure.unitname = "bar";
    s.density.normvalue = 0.998;
    s.densityreference = 2;
    s.viscosity.normvalue = 1.002;
    s.molecularweight = 18.015;
    project.m_maxFlow.normvalue = 1000.0;
    project.m_maxFlow.conversionfactor = 1.0;
    project.m_maxFlow.unitname = "kg/h";
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    return project;
}

// The core calls of the run alone: the same requests and every result
// variable the program reads, graph texts included.
void BM_BareCoreCalls(benchmark::State& state)
{
    zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state);
    if (!core)
        return;
    const zb::bench::SizingInputs inputs = zb::bench::WaterForEveryMaterial();
    int32_t results = 0;
    for (auto _ : state)
        results = zb::bench::RunSizingAndReadResults(*core, inputs);
    state.counters["results"] = results;
}
BENCHMARK(BM_BareCoreCalls)->Unit(benchmark::kMillisecond);

void BM_SizingRun(benchmark::State& state)
{
    zb::ComPtr<IZentrobalt_Core> core = StartServerCore(state);
    if (!core)
        return;
    SilentMessageBoxes boxes;
    zb::MessageBoxServiceOverride silence(boxes);
    std::vector<std::string> materials;
    std::istringstream joined(InputText(zb::bench::WaterForEveryMaterial(), "Materials"));
    for (std::string material; std::getline(joined, material, ';');) {
        if (!material.empty())
            materials.push_back(material);
    }
    TraceLogger logger;
    CSizingRun run(zb::TextService(), logger);
    CProjectData project = WaterProject();
    for (auto _ : state)
        run.Calculate(project, core, materials, 300, 200);
    state.counters["results"] = static_cast<double>(project.m_meterResults.size());
}
BENCHMARK(BM_SizingRun)->Unit(benchmark::kMillisecond);

}  // namespace
