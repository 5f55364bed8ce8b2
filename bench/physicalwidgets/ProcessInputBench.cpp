// ReadControls plus ConvertValues on a filled data-page form over the built
// Units.mdb: it runs each time a field is left or a unit is chosen, so it
// should stay well below a millisecond.
#include "physical/controls/ProcessInputForm.h"

#include "framework/CWinAppEx.h"
#include "platform/paths/ProgramPaths.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One application is made per process on the offscreen platform, with translation 145 and German
// selected; the field texts below use decimal commas.
CWinAppEx& Application()
{
    static int argc = 1;
    static char name[] = "bench_physicalwidgets";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<CWinAppEx> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto made = std::make_unique<CWinAppEx>(argc, argv);
        made->EnableTranslator(true);
        made->LoadTranslation(145, false);
        made->SetLanguage("de");
        return made;
    }();
    return *app;
}

void BM_ReadAndConvertGasVolumeFlow(benchmark::State& state)
{
    // The application must exist before the form and its fields are made.
    Application();
    CSubstanceDatabase database;
    if (FAILED(database.Open(zb::ProgramDirectory()))) {
        state.SkipWithError("Units.mdb is not beside the benchmark");
        return;
    }
    CUserUnits userUnits;
    zb::test::ProcessInputForm form(database, userUnits);
    form.Initialise();
    CProcessInput& p = form.input;
    // The aggregate state and flow type are selected, then the change handler is called explicitly
    // before the field texts are set.
    p.SelectAggregateState(AGGREGATE_GAS);
    p.SelectFlowType(FLOWTYPE_VOLUME);
    p.OnAggregateStateChanged(0);
    p.m_temperatureField->setText("25,5");
    p.m_pressureField->setText("4,2");
    p.m_densityField->setText("1,293");
    p.m_viscosityField->setText("0,0181");
    p.m_compressibilityField->setText("0,98");
    p.m_ratioOfHeatsField->setText("1,4");
    p.m_molecularWeightField->setText("28,96");
    p.m_maxFlowField->setText("1250");
    // The texts are set once, so every iteration reads and converts the same values and does the
    // same work.
    for (auto _ : state) {
        p.ReadControls();
        p.ConvertValues();
        benchmark::DoNotOptimize(p.m_maxFlow.normvalue);
    }
}
BENCHMARK(BM_ReadAndConvertGasVolumeFlow)->Unit(benchmark::kMicrosecond);

}  // namespace
