// The sizing run against the real core server process, compared with the
// same inputs sent to that core directly.
#include "ProjectSamples.h"

#include "app/sizing/CSizingRun.h"
#include "app/sizing/CoreInterface.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultTableThinning.h"
#include "common/graph/SimpleGraph.h"
#include "common/logging/TraceLog.h"
#include "core/RecordingMessageBoxService.h"
#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/server/CoreRegistration.h"
#include "framework/ApplicationTexts.h"
#include "physical/ProcessInputValues.h"
#include "platform/com/ComRuntime.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"
#include "support/UnitValues.h"
#include "support/WaterSizingProject.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <optional>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

CProjectData AirProject()
{
    CProjectData project = zb::test::WaterSizingProject();
    SubstanceData& s = project.m_substance;
    s.name = "Air";
    s.aggregate = AGGREGATE_GAS;
    // A gas is sized at the temperature and pressure entered: one saved
    // empty reads as 0 degrees C and 0 bar, at which no volume has a mass.
    s.temperatureEntered = s.pressureEntered = true;
    s.pressure.value = s.pressure.normvalue = 10.0;
    s.density.value = s.density.normvalue = 0.001293;
    s.densityreference = 1;
    s.viscosity.value = s.viscosity.normvalue = 0.018;
    s.rosh = 1.4;
    s.molecularweight = 28.96;
    project.m_maxFlow.value = project.m_maxFlow.normvalue = 100.0;
    return project;
}

// Air at 20 degC and 6 bar abs as the fluid lookup gives it (operating
// density and compressibility factor), 100 m3/h at standard conditions.
CProjectData StandardAirProject()
{
    CProjectData project = AirProject();
    SubstanceData& s = project.m_substance;
    s.pressure.value = s.pressure.normvalue = 6.0;
    s.density = zb::test::MakeUnitValue(7.1550725, 0.0071550725, "kg/m³", 3, 0.001);
    s.densityreference = 2;
    s.viscosity.value = s.viscosity.normvalue = 0.0182099;
    s.compressibilityfactor = 0.9963984;
    const double standardDensity = (1.013 / 6.0) * 0.0071550725 * (293.0 / 273.0) * 0.9963984;  // kg/l
    static_cast<UnitValue&>(project.m_maxFlow) =
        zb::test::MakeUnitValue(100.0, 100.0 * 1000.0 * standardDensity, "m³/h", 7, 1000.0);
    project.m_maxFlow.flowtype = FLOWTYPE_VOLUME;
    project.m_maxFlow.volumereference = REFERENCE_STANDARD;
    return project;
}

// The project with its maximum flow typed in that unit of the unit database
// (a volume flow at the reference given), its internal values reckoned as
// the data page reckons them.
CProjectData WithFlow(CProjectData project, double value, const char* unit, int32_t index, double factor,
                      int32_t flowtype = FLOWTYPE_MASS, int32_t reference = REFERENCE_STANDARD)
{
    static_cast<UnitValue&>(project.m_maxFlow) = zb::test::MakeUnitValue(value, 0.0, unit, index, factor);
    project.m_maxFlow.flowtype = flowtype;
    project.m_maxFlow.volumereference = reference;
    zb::test::ReckonInternalValues(project);
    return project;
}

// A typed oil: no lookup, its own density and viscosity.
CProjectData OilProject()
{
    CProjectData project = zb::test::WaterSizingProject();
    SubstanceData& s = project.m_substance;
    s.name = "Gear oil";
    s.density = zb::test::MakeUnitValue(0.87, 0.87, "kg/l", 3);
    s.viscosity = zb::test::MakeUnitValue(220.0, 220.0, "mPa s", 4);
    return project;
}

// Methane at 15 degC and 4 bar abs, its density given at standard conditions.
CProjectData MethaneProject()
{
    CProjectData project = AirProject();
    SubstanceData& s = project.m_substance;
    s.name = "Methane";
    s.temperature = zb::test::MakeUnitValue(15.0, 288.0, "°C", 1, 1.0, 273.0);
    s.pressure = zb::test::MakeUnitValue(4.0, 4.0, "bar", 2);
    s.pressurereference = PRESSURE_ABSOLUTE;
    s.density = zb::test::MakeUnitValue(0.7175, 0.0007175, "kg/m³", 29, 0.001);
    s.densityreference = REFERENCE_STANDARD;
    s.viscosity = zb::test::MakeUnitValue(0.011, 0.011, "mPa s", 4);
    s.compressibilityfactor = 0.998;
    s.rosh = 1.31;
    s.molecularweight = 16.04;
    return project;
}

// Hydrogen at 20 degC and 0 bar gauge: so light that a small meter reaches
// its velocity limit before its smallest flow and has no valid flow.
CProjectData HydrogenProject()
{
    CProjectData project = AirProject();
    SubstanceData& s = project.m_substance;
    s.name = "Hydrogen";
    s.pressure = zb::test::MakeUnitValue(0.0, 0.0, "bar", 2);
    s.pressurereference = PRESSURE_GAUGE;
    s.density = zb::test::MakeUnitValue(0.08376, 0.00008376, "kg/m³", 29, 0.001);
    s.densityreference = REFERENCE_OPERATING;
    s.viscosity = zb::test::MakeUnitValue(0.0088, 0.0088, "mPa s", 4);
    s.compressibilityfactor = 1.000278;
    s.rosh = 1.405;
    s.molecularweight = 2.016;
    return project;
}

// What the data pane and the details list show of a curve: the thinned
// rows and the range of its positive values, and the graph drawn afresh.
struct CurveRows {
    std::vector<double> x, y;
    double smallest = 0.0, largest = 0.0;
    std::string graph;
};

CurveRows RowsOf(const CProjectData& project, MeterResult result, int tab)
{
    const CurveTab& curve = *CurveOfTab(tab);
    const DataTable& table = result.*curve.table;
    CurveRows rows;
    const FlowLimits limits = ResultFlowLimits(result, project);
    ThinTable(EffectiveGraphMode(curve, 0, project), project.m_maxFlow.value, table, limits, rows.x, rows.y, 20);
    GetPositiveRange(table, 1, limits, rows.smallest, rows.largest);
    DrawResultGraph(result, curve, project, nullptr, "en", '.');
    rows.graph = (result.*curve.picture).ToString();
    return rows;
}

// The graph text that the core answers directly, or nothing when it has none.
std::optional<std::string> GraphText(IZentrobalt_Core& core, int32_t index, const char* name)
{
    Variant value;
    if (FAILED(core.GetResultVariable(index, name, value)))
        return std::nullopt;
    return value.GetBstr();
}

// A sizing run whose log goes to a file of its own, for its log lines.
struct LoggedRun {
    // The log as written so far; it is closed.
    std::string Text()
    {
        log.Close();
        return zb::test::ReadWholeFile(file);
    }

    const std::filesystem::path file = zb::test::MakeTempDir("log") / "run.log";
    TraceLog log;
    TraceLogger logger = [this] {
        log.Open(file.c_str(), LEVEL_TRACE);
        return log.CreateLogger("CPageMeters", LEVEL_PARENT);
    }();
    CSizingRun run{ApplicationTexts(), logger};
};

class SizingThroughCoreServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitialize();
        zb::test::RegisterModules();
        RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string());
    }

    void TearDown() override { m_core = nullptr; }

    TraceLogger m_logger;
    CSizingRun m_run{ApplicationTexts(), m_logger};
    zb::ComPtr<IZentrobalt_Core> m_core;
    zb::test::RecordingMessageBoxService m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
};

TEST_F(SizingThroughCoreServerTest, ResultsEqualTheCoresOwnAnswersAndSurviveTheDocument)
{
    const std::vector<std::string> materials = zb::test::AllMaterialNames();
    ASSERT_FALSE(materials.empty());
    const struct {
        const char* name;
        CProjectData project;
        zb::test::SizingRequest request;
    } cases[] = {
        {"water", zb::test::WaterSizingProject(), zb::test::WaterRequest()},
        {"air", AirProject(), zb::test::AirRequest()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        CProjectData project = c.project;
        ASSERT_TRUE(m_run.Calculate(project, m_core, materials, 300, 200));
        ASSERT_TRUE(m_core);
        EXPECT_FALSE(project.InputChanged());
        ASSERT_FALSE(project.m_meterResults.empty());

        // The same inputs sent directly, the results read as the core gives them.
        const HRESULT count = zb::test::RunSizing(*m_core, c.request);
        ASSERT_EQ(count, static_cast<HRESULT>(project.m_meterResults.size()));
        const auto direct = zb::test::ReadResults(*m_core, count);
        size_t missingGraphs = 0;
        for (int32_t i = 0; i < count; ++i) {
            const MeterResult& kept = project.m_meterResults[static_cast<size_t>(i)];
            const zb::test::ResultSnapshot& expected = direct[static_cast<size_t>(i)];
            EXPECT_EQ(kept.m_meter, expected.deviceId);
            EXPECT_EQ(kept.m_dbId, expected.deviceDbId);
            EXPECT_EQ(kept.m_minValidFlow, expected.minValidFlow);
            EXPECT_EQ(kept.m_maxValidFlow, expected.maxValidFlow);
            EXPECT_EQ(kept.m_chokedFlowLimit, expected.chokedFlowLimit);
            EXPECT_EQ(kept.m_maxVelocityLimit, expected.maxVelocityLimit);
            EXPECT_EQ(zb::test::TableBytes(kept.m_errorTable), expected.errorTable);
            EXPECT_EQ(zb::test::TableBytes(kept.m_velocityTable), expected.velocityTable);
            EXPECT_EQ(zb::test::TableBytes(kept.m_pressureDropTable), expected.pressureDropTable);
            EXPECT_GT(kept.m_errorTable.ColumnCount(), 0);
            const std::pair<const CGraphPicture*, const char*> graphs[] = {
                {&kept.m_errorGraph, "ErrorGraphData"},
                {&kept.m_velocityGraph, "VelocityGraphData"},
                {&kept.m_pressureDropGraph, "PressureDropGraphData"}};
            for (const auto& [graph, name] : graphs) {
                const std::optional<std::string> text = GraphText(*m_core, i, name);
                missingGraphs += text ? 0 : 1;
                CGraphPicture expectedGraph;
                if (text)
                    expectedGraph.FromString(*text);
                EXPECT_EQ(graph->ToString(), expectedGraph.ToString()) << name;
            }
        }
        // Only graph texts that the core cannot give are reported.
        EXPECT_EQ(m_boxes.boxes.size(), missingGraphs);

        project.m_selectedResult = static_cast<int32_t>(project.m_meterResults.size() / 2);
        const fs::path file = zb::test::MakeTempDir("zbt") / "sized.zbt";
        ASSERT_TRUE(project.SaveXml(file));
        CProjectData reloaded;
        ASSERT_TRUE(reloaded.LoadXml(file, ApplicationTexts()));
        ASSERT_EQ(reloaded.m_meterResults.size(), 1u);
        zb::test::ExpectSameResult(project.m_meterResults[static_cast<size_t>(project.m_selectedResult)],
                                   reloaded.m_meterResults[0], "reloaded");
        EXPECT_FALSE(reloaded.InputChanged());
    }
}

// The modules keep values beyond the velocity and choked-flow limits in the
// tables; what the program shows of them ends where the graph ends, before
// and after a save.
TEST_F(SizingThroughCoreServerTest, AirRowsEndAtTheFlowLimitsAndSurviveTheDocument)
{
    CProjectData project = StandardAirProject();
    ASSERT_TRUE(m_run.Calculate(project, m_core, zb::test::AllMaterialNames(), 300, 200));
    const auto found = std::find_if(project.m_meterResults.begin(), project.m_meterResults.end(),
                                    [](const MeterResult& r) { return r.m_meter == "TM Dual 8 316L"; });
    ASSERT_NE(found, project.m_meterResults.end());
    project.m_selectedResult = static_cast<int32_t>(found - project.m_meterResults.begin());
    const MeterResult& result = *found;
    EXPECT_NEAR(result.m_minValidFlow, 8.5, 0.1);
    EXPECT_NEAR(result.m_maxValidFlow, 94.4, 0.1);
    EXPECT_NEAR(result.m_maxVelocityLimit, 128.3, 0.15);
    EXPECT_NEAR(result.m_chokedFlowLimit, 162.5, 0.15);

    const CurveRows pressureDrop = RowsOf(project, result, 0);
    const CurveRows velocity = RowsOf(project, result, 1);
    ASSERT_EQ(pressureDrop.x.size(), 7u);
    EXPECT_NEAR(pressureDrop.x.back(), 94.39, 0.1);
    EXPECT_NEAR(pressureDrop.y.back(), 1.092, 0.002);
    // The table's next flow is the first at or above the velocity limit.
    const DataTable& table = result.m_pressureDropTable;
    int32_t next = 0;
    while (next < table.ColumnCount() && table.Cell(0, next) <= pressureDrop.x.back())
        ++next;
    ASSERT_LT(next, table.ColumnCount());
    EXPECT_GE(table.Cell(0, next), result.m_maxVelocityLimit);
    EXPECT_EQ(pressureDrop.largest, pressureDrop.y.back());
    ASSERT_FALSE(velocity.x.empty());
    EXPECT_EQ(velocity.x.back(), pressureDrop.x.back());
    EXPECT_NEAR(velocity.largest, 100.0, 0.5);

    const fs::path file = zb::test::MakeTempDir("zbt") / "air.zbt";
    ASSERT_TRUE(project.SaveXml(file));
    CProjectData reloaded;
    ASSERT_TRUE(reloaded.LoadXml(file, ApplicationTexts()));
    ASSERT_EQ(reloaded.m_meterResults.size(), 1u);
    const MeterResult& again = reloaded.m_meterResults[0];
    for (const auto& [tab, before] : {std::pair{0, pressureDrop}, std::pair{1, velocity}}) {
        const CurveRows after = RowsOf(reloaded, again, tab);
        EXPECT_EQ(after.x, before.x) << tab;
        EXPECT_EQ(after.y, before.y) << tab;
        EXPECT_EQ(after.smallest, before.smallest) << tab;
        EXPECT_EQ(after.largest, before.largest) << tab;
        EXPECT_EQ(after.graph, before.graph) << tab;
    }
}

// Every meter of a real sizing is one sized for the project's maximum flow:
// its range ends at that flow or, for a gas, below it at a choked-flow or
// velocity limit. Saved, each opens with its meter and no word and saves
// again to the same bytes, in mass and volume flow units alike.
TEST_F(SizingThroughCoreServerTest, EveryMeterOfARunIsSizedForItsFlowAndOpensAsSaved)
{
    const CProjectData water = zb::test::WaterSizingProject();
    const struct {
        const char* name;
        CProjectData project;
    } cases[] = {
        {"water kg/h", WithFlow(water, 1000.0, "kg/h", 74, 1.0)},
        {"water lb/h", WithFlow(water, 2204.622622, "lb/h", 78, 0.45359237)},
        {"water t/h", WithFlow(water, 2.5, "t/h", 77, 1000.0)},
        {"water l/min", WithFlow(water, 16.7, "l/min", 4, 60.0, FLOWTYPE_VOLUME)},
        {"oil lb/min", WithFlow(OilProject(), 40.0, "lb/min", 79, 27.2155422)},
        {"oil m³/h", WithFlow(OilProject(), 3.0, "m³/h", 2, 1000.0, FLOWTYPE_VOLUME)},
        {"air kg/h", WithFlow(AirProject(), 400.0, "kg/h", 74, 1.0)},
        {"air lb/h", WithFlow(AirProject(), 900.0, "lb/h", 78, 0.45359237)},
        {"air m³/h at standard conditions", StandardAirProject()},
        {"air m³/h at operating conditions",
         WithFlow(AirProject(), 40.0, "m³/h", 7, 1000.0, FLOWTYPE_VOLUME, REFERENCE_OPERATING)},
        {"methane m³/h at standard conditions",
         WithFlow(MethaneProject(), 250.0, "m³/h", 7, 1000.0, FLOWTYPE_VOLUME, REFERENCE_STANDARD)},
        {"methane kg/h", WithFlow(MethaneProject(), 150.0, "kg/h", 74, 1.0)},
        {"hydrogen kg/h", WithFlow(HydrogenProject(), 20.0, "kg/h", 74, 1.0)},
    };
    const std::vector<std::string> materials = zb::test::AllMaterialNames();
    const fs::path folder = zb::test::MakeTempDir("zbt");
    size_t limited = 0, noValidFlow = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProjectData project = c.project;
        ASSERT_TRUE(m_run.Calculate(project, m_core, materials, 300, 200));
        ASSERT_FALSE(project.m_meterResults.empty());
        for (size_t i = 0; i < project.m_meterResults.size(); ++i) {
            const MeterResult& result = project.m_meterResults[i];
            SCOPED_TRACE(result.m_meter);
            EXPECT_TRUE(result.HoldsARange());
            EXPECT_TRUE(result.IsSizedFor(project.m_maxFlow.value))
                << result.m_maxValidFlow << " for " << project.m_maxFlow.value << ", limits "
                << result.m_chokedFlowLimit << " " << result.m_maxVelocityLimit;
            limited += result.m_maxValidFlow < project.m_maxFlow.value ? 1 : 0;
            noValidFlow += result.m_maxValidFlow < result.m_minValidFlow ? 1 : 0;

            project.m_selectedResult = static_cast<int32_t>(i);
            ASSERT_TRUE(project.SaveXml(folder / "a.zbt"));
            m_boxes.boxes.clear();
            CProjectData reloaded;
            ASSERT_TRUE(reloaded.LoadXml(folder / "a.zbt", ApplicationTexts()));
            EXPECT_TRUE(m_boxes.boxes.empty());
            ASSERT_EQ(reloaded.m_meterResults.size(), 1u);
            ASSERT_TRUE(reloaded.SaveXml(folder / "b.zbt"));
            EXPECT_EQ(zb::test::ReadWholeFile(folder / "a.zbt"), zb::test::ReadWholeFile(folder / "b.zbt"));
        }
    }
    // The gases reach limits below their maximum flow, hydrogen below a smallest flow.
    EXPECT_GT(limited, 0u);
    EXPECT_GT(noValidFlow, 0u);
}

// Water at 20 degC and 2 bar gauge (3.013 bar absolute), 5000 kg/h. A flow
// whose pressure drop reaches the inlet's absolute pressure leaves no outlet
// pressure: rows, ranges and graphs end before it, found in bar whatever unit
// the drops are shown in.
TEST_F(SizingThroughCoreServerTest, LiquidRowsEndBeforeTheFlowWhoseDropReachesTheInletPressure)
{
    constexpr double kInletBar = 3.013;
    const struct {
        const char* name;
        int index;
        double barPerUnit;
    } units[] = {{"bar", 2, 1.0}, {"psi", 6, 0.0689475729316836}};
    std::map<std::string, double> limitOfMeter;
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.name);
        CProjectData project = zb::test::WaterSizingProject();
        project.m_substance.pressure =
            zb::test::MakeUnitValue(2.0 / unit.barPerUnit, kInletBar, unit.name, unit.index, unit.barPerUnit);
        project.m_substance.pressurereference = PRESSURE_GAUGE;
        project.m_maxFlow.value = project.m_maxFlow.normvalue = 5000.0;
        ASSERT_TRUE(m_run.Calculate(project, m_core, zb::test::AllMaterialNames(), 300, 200));
        for (const MeterResult& result : project.m_meterResults) {
            SCOPED_TRACE(result.m_meter);
            const DataTable& drops = result.m_pressureDropTable;
            double limit = DBL_MAX;
            for (int32_t c = 0; c < drops.ColumnCount() && limit == DBL_MAX; ++c)
                if (drops.Cell(1, c) * unit.barPerUnit >= kInletBar)
                    limit = drops.Cell(0, c);
            if (limit == DBL_MAX)
                continue;
            const auto [kept, first] = limitOfMeter.try_emplace(result.m_meter, limit);
            if (!first) {
                EXPECT_EQ(limit, kept->second);
            }

            const FlowLimits limits = ResultFlowLimits(result, project);
            EXPECT_EQ(limits.inletPressure, limit);
            for (const int tab : {0, 1}) {
                for (const int32_t mode : {1, 2}) {
                    std::vector<double> x, y;
                    ThinTable(mode, 5000.0, result.*CurveOfTab(tab)->table, limits, x, y, 20);
                    ASSERT_FALSE(x.empty());
                    EXPECT_LT(x.back(), limit);
                    if (tab == 0) {
                        EXPECT_LT(*std::max_element(y.begin(), y.end()) * unit.barPerUnit, kInletBar);
                    }
                }
            }
            double smallest = 0, largest = 0;
            GetPositiveRange(drops, 1, limits, smallest, largest);
            EXPECT_LT(largest * unit.barPerUnit, kInletBar);

            SimpleGraph graph;
            graph.MakeGraph(MeterGraphRequest(result, project, PRESSUREDROP_GRAPH, 2, &drops, nullptr, "en"));
            for (const GraphPoint& point : graph.Curves().at(0))
                EXPECT_TRUE(point.y == -DBL_MAX || point.x < limit) << point.x;
        }
    }
    EXPECT_FALSE(limitOfMeter.empty());  // the catalogue holds meters that reach the inlet pressure
}

// Water sized at 1000 kg/h with a flow unit of 1e-308 kg/h: every meter's
// flows in that unit overflow a double and the core marks them. Each meter
// shows the words for no valid flow in its range and details, no row and no
// curve point: never INF.
TEST_F(SizingThroughCoreServerTest, FlowsThatNoDoubleHoldsInTheUsersUnitAreNoValidFlow)
{
    CProjectData project = zb::test::WaterSizingProject();
    project.m_maxFlow.unitname = "myflow";
    project.m_maxFlow.conversionfactor = 1e-308;
    ASSERT_TRUE(m_run.Calculate(project, m_core, zb::test::AllMaterialNames(), 300, 200));
    ASSERT_FALSE(project.m_meterResults.empty());
    const zb::TextService texts = ApplicationTexts();
    for (const MeterResult& result : project.m_meterResults) {
        SCOPED_TRACE(result.m_meter);
        EXPECT_EQ(result.m_minValidFlow, -DBL_MAX);
        EXPECT_FALSE(HasValidFlow(result, project));
        EXPECT_EQ(FlowRangeText(result, project, "myflow", texts), "no valid flow");
        const FlowLimits limits = ResultFlowLimits(result, project);
        for (int tab = 0; tab < 3; ++tab) {
            const DataTable& table = result.*CurveOfTab(tab)->table;
            double smallest = 0, largest = 0;
            GetPositiveRange(table, 1, limits, smallest, largest);
            EXPECT_EQ(ResultRangeText(result, project, smallest, largest, "bar", texts), "no valid flow") << tab;
            std::vector<double> x, y;
            ThinTable(2, 1000.0, table, limits, x, y, 20);
            EXPECT_TRUE(x.empty()) << tab;
        }
    }
}

TEST_F(SizingThroughCoreServerTest, AKilledCoreGivesOneBoxAndTheNextRunStartsANewOne)
{
    // One material keeps the runs short.
    const std::vector<std::string> materials = {zb::test::AllMaterialNames().front()};
    CProjectData project = zb::test::WaterSizingProject();
    ASSERT_TRUE(m_run.Calculate(project, m_core, materials, 300, 200));
    const pid_t server = static_cast<zb::ZentrobaltCoreProxy*>(m_core.Get())->Channel().ServerProcessId();
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(zb::test::WaitUntilProcessEnds(server));

    m_boxes.boxes.clear();
    EXPECT_FALSE(m_run.Calculate(project, m_core, materials, 300, 200));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "The core-module is not initialized.");
    EXPECT_FALSE(m_core);
    EXPECT_TRUE(project.m_meterResults.empty());

    m_boxes.boxes.clear();
    EXPECT_TRUE(m_run.Calculate(project, m_core, materials, 300, 200));
    EXPECT_FALSE(project.m_meterResults.empty());
    EXPECT_NE(static_cast<zb::ZentrobaltCoreProxy*>(m_core.Get())->Channel().ServerProcessId(), server);
}

// A core that stops working is cut after the call time limit; the log names
// the limit, and the user is told as for a core that died.
TEST_F(SizingThroughCoreServerTest, AStoppedCoreIsCutAtTheCallTimeLimitWhichTheLogNames)
{
    LoggedRun logged;
    CSizingRun& run = logged.run;
    const std::vector<std::string> materials = {zb::test::AllMaterialNames().front()};
    CProjectData project = zb::test::WaterSizingProject();
    ASSERT_TRUE(run.Calculate(project, m_core, materials, 300, 200));
    zb::RpcChannel& channel = static_cast<zb::ZentrobaltCoreProxy*>(m_core.Get())->Channel();
    channel.SetCallTimeout(1s);
    const pid_t server = channel.ServerProcessId();
    ASSERT_EQ(::kill(server, SIGSTOP), 0);

    m_boxes.boxes.clear();
    EXPECT_FALSE(run.Calculate(project, m_core, materials, 300, 200));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "The core-module is not initialized.");
    EXPECT_FALSE(m_core);
    EXPECT_TRUE(zb::test::WaitUntilProcessEnds(server));
    const std::string text = logged.Text();
    EXPECT_NE(text.find("] CalculateRaw FAILED 0x8001011F (the server did no work for 1 s)\n"), std::string::npos)
        << text;
}

// A run that must start a new core and cannot logs why, as the start-up does.
TEST_F(SizingThroughCoreServerTest, ACoreThatCannotBeStartedForARunIsLoggedWithWhy)
{
    LoggedRun logged;
    RegisterCoreServer("/bin/false");
    CProjectData project = zb::test::WaterSizingProject();
    EXPECT_FALSE(logged.run.Calculate(project, m_core, {zb::test::AllMaterialNames().front()}, 300, 200));
    RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string());
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text, "The core-module is not initialized.");
    const std::string text = logged.Text();
    EXPECT_NE(text.find("] CoCreateInstance(IID_IZentrobalt_Core): 0x80080005 (the server ended before it registered "
                        "its class)\n"),
              std::string::npos)
        << text;
}

}  // namespace
