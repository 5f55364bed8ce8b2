// The main window through the real start-up, core server and sample
// databases: start to the shown window against a bare Qt program, "all" to the
// painted result list, and a selected meter or a tab switch to the painted
// graph, with the share of building and drawing the graph.
#include "setup/CoreBenchmarkSetup.h"

#include "app/model/CProjectData.h"
#include "app/sizing/CoreInterface.h"
#include "app/sizing/ResultCurves.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CPageMeters.h"
#include "app/ui/CPagePreselection.h"
#include "app/ui/CResultListCtrl.h"
#include "app/ui/CZentrobalt.h"
#include "app/ui/CZentrobaltView.h"
#include "common/graph/CGraphCtrl.h"
#include "core/server/CoZentrobalt_CoreClassFactory.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/ui/MessageBoxService.h"

#include <QPushButton>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class SilentBoxes final : public zb::MessageBoxService {
public:
    int Show(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

// Seconds from starting the program to its window painted on the screen:
// the program writes a byte to the descriptor it is given once its window is
// exposed and painted, then quits (its end is not timed). Negative when it
// never tells.
double RunToReady(const std::string& program)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1.0;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::setenv("ZENTROBALT_QUIT_WHEN_READY", std::to_string(ready[1]).c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool told = child > 0 && ::read(ready[0], &byte, 1) == 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(ready[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return told ? seconds : -1.0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Start to the shown main window, core process included, against a bare Qt
// window, taken in turn; ratio_to_bare is the ratio of the medians (target:
// 2.0 at most). Under a display (DISPLAY set) the windows are mapped there,
// else offscreen.
void BM_StartToShownWindow(benchmark::State& state)
{
    zb::bench::PrepareCore();
    if (!std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string folder = zb::ExecutablePath().substr(0, zb::ExecutablePath().rfind('/') + 1);
    std::vector<double> program;
    std::vector<double> bare;
    for (auto _ : state) {
        program.push_back(RunToReady(folder + "zentrobalt"));
        bare.push_back(RunToReady(folder + "bench_bare_window"));
    }
    if (std::count_if(program.begin(), program.end(), [](double s) { return s < 0; }) > 0)
        state.SkipWithError("the program did not show its window");
    state.counters["program_s"] = Median(program);
    state.counters["bare_qt_s"] = Median(bare);
    state.counters["ratio_to_bare"] = Median(bare) > 0 ? Median(program) / Median(bare) : 0.0;
}
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(9);

// The program started in this process, with water entered for the first meter type.
struct Window {
    std::unique_ptr<CZentrobalt> app;
    SilentBoxes boxes;
    std::unique_ptr<zb::MessageBoxServiceOverride> silence;
    CPageMeters* meters = nullptr;

    Window()
    {
        zb::bench::PrepareCore();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_app";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<CZentrobalt>(argc, argv);
        silence = std::make_unique<zb::MessageBoxServiceOverride>(boxes);
        if (!app->InitInstance())
            return;
        CZentrobaltView* view = app->MainFrame()->View();
        view->PreselectionPage()->Button(0)->click();
        // Back on the preselection page, which leaves the project's fluid alone.
        view->OnShowPreselection();
        SubstanceData& s = g_projectData.m_substance;
        s.aggregate = AGGREGATE_LIQUID;
        s.temperature.normvalue = 293.0;
        s.temperatureEntered = true;
        s.pressure.value = 1.0;
        s.pressure.normvalue = 2.013;
        s.pressure.conversionfactor = 1.0;
        s.pressure.unitname = "bar";
        s.density.normvalue = 0.9982;
        s.densityreference = 2;
        s.viscosity.normvalue = 1.002;
        FlowValue& q = g_projectData.m_maxFlow;
        q.value = q.normvalue = 1000.0;
        q.conversionfactor = 1.0;
        q.unitname = "kg/h";
        q.flowtype = FLOWTYPE_MASS;
        view->OnShowMeters();
        meters = view->MetersPage();
    }

    ~Window()
    {
        if (app)
            app->ExitInstance();
    }
};

Window& TheWindow()
{
    static Window window;
    return window;
}

// Passes every call on to the core and keeps the inputs of the last run in
// the order they were sent.
class RecordingCore final : public IZentrobalt_Core {
public:
    explicit RecordingCore(zb::ComPtr<IZentrobalt_Core> core) : m_core(std::move(core)) { }

    HRESULT QueryInterface(const IID& iid, void** object) override { return m_core->QueryInterface(iid, object); }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override { return --m_references; }  // lives on the stack

    HRESULT SetInputVariable(const std::string& szVar, Variant& var) override
    {
        inputs.emplace_back(szVar, var);
        return m_core->SetInputVariable(szVar, var);
    }
    HRESULT GetResultVariable(int32_t iIdx, const std::string& szVar, Variant& var) override
    {
        return m_core->GetResultVariable(iIdx, szVar, var);
    }
    HRESULT UpdateDatabase(Variant& var) override { return m_core->UpdateDatabase(var); }
    HRESULT CalculateRaw(Variant& var) override { return m_core->CalculateRaw(var); }
    HRESULT ConvertToCustom(Variant& var) override { return m_core->ConvertToCustom(var); }
    HRESULT RoundResults(Variant& var) override { return m_core->RoundResults(var); }
    HRESULT GetActiveCalculationsCount(Variant& var) override { return m_core->GetActiveCalculationsCount(var); }
    HRESULT ClearResults(Variant& var) override
    {
        inputs.clear();
        return m_core->ClearResults(var);
    }
    HRESULT GetDatabaseStatus(Variant& var) override { return m_core->GetDatabaseStatus(var); }
    HRESULT TransformResults(int32_t idx, Variant& var) override { return m_core->TransformResults(idx, var); }

    zb::bench::SizingInputs inputs;

private:
    zb::ComPtr<IZentrobalt_Core> m_core;
    uint32_t m_references = 1;
};

// The inputs that "all" sends to the core.
zb::bench::SizingInputs InputsOfAll(CPageMeters& meters)
{
    RecordingCore recorder(g_IZbt);
    zb::ComPtr<IZentrobalt_Core> server = g_IZbt;
    g_IZbt = zb::ComPtr<IZentrobalt_Core>(&recorder);
    meters.OnAllMaterials();
    g_IZbt = server;
    return recorder.inputs;
}

// "all" to the painted result list through the server, against the core run
// of the same inputs in-process (every result variable the program reads),
// taken in turn; ratio_to_in_process is the ratio of the medians (target:
// 2.0 at most).
void BM_AllToPaintedList(benchmark::State& state)
{
    CPageMeters* meters = TheWindow().meters;
    if (!meters) {
        state.SkipWithError("the program does not start");
        return;
    }
    const zb::bench::SizingInputs inputs = InputsOfAll(*meters);
    zb::ComPtr<IZentrobalt_Core> local;
    CoZentrobalt_CoreClassFactory::Instance().CreateInstance(nullptr, IID_IZentrobalt_Core, local.PutVoid());
    Variant unused;
    local->UpdateDatabase(unused);
    std::vector<double> program;
    std::vector<double> inProcess;
    for (auto _ : state) {
        auto start = Clock::now();
        meters->OnAllMaterials();
        meters->ResultList()->viewport()->repaint();
        program.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        zb::bench::RunSizingAndReadResults(*local, inputs);
        inProcess.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["results"] = static_cast<double>(g_projectData.m_meterResults.size());
    state.counters["program_ms"] = Median(program) * 1e3;
    state.counters["in_process_ms"] = Median(inProcess) * 1e3;
    state.counters["ratio_to_in_process"] = Median(program) / Median(inProcess);
}
BENCHMARK(BM_AllToPaintedList)->Unit(benchmark::kMillisecond);

// Selecting each meter of the list in turn until its graph is painted; the
// counter draw_share is the part of MakeGraph and Draw in that time.
void BM_SelectMeterToPaintedGraph(benchmark::State& state)
{
    CPageMeters* meters = TheWindow().meters;
    if (!meters) {
        state.SkipWithError("the program does not start");
        return;
    }
    meters->OnAllMaterials();
    CResultListCtrl* list = meters->ResultList();
    const int rows = list->topLevelItemCount();
    if (rows == 0) {
        state.SkipWithError("no meters");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        list->setCurrentItem(list->topLevelItem(row));
        meters->Graph()->repaint();
        row = (row + 1) % rows;
    }
    const auto start = Clock::now();
    const CurveTab& curve = *CurveOfTab(meters->Tabs()->currentIndex());
    for (int64_t i = 0; i < state.iterations(); ++i) {
        MeterResult copy = g_projectData.m_meterResults[static_cast<size_t>(i % rows)];
        DrawResultGraph(copy, curve, g_projectData, &TheWindow().app->DeviceDatabase(), "en", '.');
    }
    const double drawSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["draw_ms"] = benchmark::Counter(drawSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["results"] = rows;
}
BENCHMARK(BM_SelectMeterToPaintedGraph)->Unit(benchmark::kMillisecond);

void BM_SwitchTabToPaintedGraph(benchmark::State& state)
{
    CPageMeters* meters = TheWindow().meters;
    if (!meters) {
        state.SkipWithError("the program does not start");
        return;
    }
    meters->OnAllMaterials();
    meters->ResultList()->setCurrentItem(meters->ResultList()->topLevelItem(0));
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 3;
        meters->Tabs()->setCurrentIndex(tab);
        meters->Graph()->repaint();
    }
}
BENCHMARK(BM_SwitchTabToPaintedGraph)->Unit(benchmark::kMillisecond);

}  // namespace
