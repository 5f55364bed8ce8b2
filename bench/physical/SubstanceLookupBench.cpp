// One "Calculate" of the substance dialog on the built Units.mdb: the unit
// conversions, the validity query and the interpolation (it should stay far
// below a millisecond, as it runs on every click in the fluid list).
#include "physical/CSubstanceDatabase.h"
#include "physical/CSubstanceLookup.h"
#include "platform/paths/ProgramPaths.h"

#include <benchmark/benchmark.h>

namespace {

// The database is opened from the program folder on each run; a failed Open skips the benchmark
// instead of timing nothing.
void BM_CalculateWater(benchmark::State& state)
{
    CSubstanceDatabase database;
    if (FAILED(database.Open(zb::ProgramDirectory()))) {
        state.SkipWithError("Units.mdb is not beside the benchmark");
        return;
    }
    // Opening the database and making the lookup happen outside the loop; only Calculate is timed.
    CSubstanceLookup lookup(database.GetSession());
    // Temperature and pressure are given as text, so the parsing of the values is part of each
    // timed Calculate.
    const SubstanceLookupInput input{.temperatureText = "20.5",
                                     .pressureText = "2",
                                     .temperatureUnit = 1,
                                     .pressureUnit = 2,
                                     .pressureReference = 1,
                                     .fluidName = "Water"};
    for (auto _ : state) {
        const SubstanceLookupResult result = lookup.Calculate(input);
        // The density is kept from being optimised away, so Calculate cannot be dropped.
        benchmark::DoNotOptimize(result.density);
    }
}
BENCHMARK(BM_CalculateWater)->Unit(benchmark::kMicrosecond);

void BM_CalculateAir(benchmark::State& state)
{
    CSubstanceDatabase database;
    if (FAILED(database.Open(zb::ProgramDirectory()))) {
        state.SkipWithError("Units.mdb is not beside the benchmark");
        return;
    }
    CSubstanceLookup lookup(database.GetSession());
    // This is the same measurement for air, with another temperature, pressure and pressure
    // reference.
    const SubstanceLookupInput input{.temperatureText = "23.4",
                                     .pressureText = "6.5",
                                     .temperatureUnit = 1,
                                     .pressureUnit = 2,
                                     .pressureReference = 2,
                                     .fluidName = "Air"};
    for (auto _ : state) {
        const SubstanceLookupResult result = lookup.Calculate(input);
        benchmark::DoNotOptimize(result.density);
    }
}
BENCHMARK(BM_CalculateAir)->Unit(benchmark::kMicrosecond);

}  // namespace
