// Making and finding sibling keys must cost time in proportion to their
// number, not to its square (a walk over the siblings for each key would):
// the complexity line that Google Benchmark fits says which.
#include "platform/registry/RegistryHiveFormat.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> SiblingNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("{" + std::to_string(i) + "-Key}");
    return names;
}

void MakeAndFindSiblings(benchmark::State& state)
{
    const std::vector<std::string> names = SiblingNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zb::RegistryKey clsid("CLSID");
        for (const std::string& name : names)
            clsid.GetOrCreateSubkey(name);
        for (const std::string& name : names)
            benchmark::DoNotOptimize(clsid.FindSubkey(name));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MakeAndFindSiblings)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

void ReadHiveWithSiblings(benchmark::State& state)
{
    std::string text = "ZENTROBALT-REGISTRY 1\n";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "K\tCLSID\\{" + std::to_string(i) + "}\nV\t\tx\n";
    text += "END\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(zb::RegistryHiveFormat::Read(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadHiveWithSiblings)->RangeMultiplier(2)->Range(2500, 20000)->Complexity();

}  // namespace
