/*
 * Tests CProjectData, the project model: the defaults of a new project, what Reset and
 * ClearResults keep and drop, the tolerant comparison behind InputChanged, the registration of
 * user units and the copying of meter results. Most tests start from SampleProject and change only
 * what a case needs. InputChanged compares the current inputs with copies taken by
 * RememberCalculatedInput, and also with the maximum valid flow of the selected result. So the
 * tests remember the inputs and set each result's flow to reset that baseline.
 */
#include "ProjectSamples.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zb::test::SampleProject;

// A selected result of -1 means none is chosen, and the velocity factor 1.0 belongs to the default
// unit m/s.
TEST(CProjectDataTest, ANewProjectIsEmpty)
{
    const CProjectData project;
    EXPECT_EQ(project.m_meterType, 0);
    EXPECT_EQ(project.m_deviceId, 0);
    EXPECT_TRUE(project.m_meterResults.empty());
    EXPECT_EQ(project.m_selectedResult, -1);
    EXPECT_EQ(project.m_velocityUnit, "m/s");
    EXPECT_EQ(project.m_velocityFactor, 1.0);
    EXPECT_EQ(project.m_commission, CommissionData());
    // The remembered last-run inputs start at their defaults too, so a new project reports no
    // change.
    EXPECT_FALSE(project.InputChanged());
}

TEST(CProjectDataTest, ResetKeepsTheVersionTextsAndClearResultsForgetsTheLastInputs)
{
    CProjectData project = SampleProject();
    project.m_programVersion = "1.0.0.0";
    project.m_coreVersion = "ZBT-Core(exe) 1.0.0.0; ";
    project.m_velocityUnit = "ft/s";
    project.m_velocityFactor = 0.3048;

    // Works on a copy so that the later Reset check still starts from the full sample.
    CProjectData cleared = project;
    cleared.ClearResults();
    EXPECT_TRUE(cleared.m_meterResults.empty());
    EXPECT_EQ(cleared.m_selectedResult, -1);
    EXPECT_TRUE(cleared.m_lastMaxFlow.IsEqual(FlowValue()));
    EXPECT_TRUE(cleared.m_lastSubstance.IsEqual(SubstanceData()));
    EXPECT_TRUE(cleared.InputChanged());  // any input away from the defaults counts as changed
    // ClearResults keeps the inputs: the sample's meter type 3 survives.
    EXPECT_EQ(cleared.m_meterType, 3);

    project.Reset();
    // Reset brings every field back to a new project's state, except the two version texts checked
    // below.
    zb::test::ExpectSameProject(CProjectData(), project);
    EXPECT_EQ(project.m_programVersion, "1.0.0.0");
    EXPECT_EQ(project.m_coreVersion, "ZBT-Core(exe) 1.0.0.0; ");
}

TEST(CProjectDataTest, InputChangedComparesWithTheLastRunTolerantly)
{
    struct Case {
        const char* name;
        std::function<void(CProjectData&)> change;
        bool changed;
    };
    // The flow is compared with a relative tolerance of a thousandth: a factor of 1.0009 stays
    // equal and 1.0011 does not. A letter-case change in the substance name counts as a change.
    // Only the selected result's flow matters, which the cases show is result 1 in the sample.
    // Meter type and commission data are not inputs.
    const Case cases[] = {
        {"nothing", [](CProjectData&) {}, false},
        {"flow within a thousandth", [](CProjectData& p) { p.m_maxFlow.value *= 1.0009; }, false},
        {"flow beyond a thousandth", [](CProjectData& p) { p.m_maxFlow.value *= 1.0011; }, true},
        {"flow type", [](CProjectData& p) { p.m_maxFlow.flowtype = FLOWTYPE_MASS; }, true},
        {"temperature", [](CProjectData& p) { p.m_substance.temperature.normvalue += 1.0; }, true},
        {"name case", [](CProjectData& p) { p.m_substance.name = "LUFT"; }, true},
        {"rosh", [](CProjectData& p) { p.m_substance.rosh = 1.3; }, true},
        {"customer is no input", [](CProjectData& p) { p.m_commission.m_customer = "x"; }, false},
        {"meter type is no input", [](CProjectData& p) { p.m_meterType = 9; }, false},
        {"selected meter sized for another flow", [](CProjectData& p) { p.m_meterResults[1].m_maxValidFlow *= 1.0011; },
         true},
        {"another meter sized for another flow", [](CProjectData& p) { p.m_meterResults[0].m_maxValidFlow *= 1.0011; },
         false},
    };
    // Each case gets a fresh sample, so changes never carry into the next case.
    for (const Case& c : cases) {
        CProjectData project = SampleProject();
        c.change(project);
        EXPECT_EQ(project.InputChanged(), c.changed) << c.name;
        // As a run for these inputs sizes them.
        project.RememberCalculatedInput();
        // Setting every result's flow to the current flow matches the selected result again, so no
        // change is reported.
        for (MeterResult& result : project.m_meterResults)
            result.m_maxValidFlow = project.m_maxFlow.value;
        EXPECT_FALSE(project.InputChanged()) << c.name;
    }
}

TEST(CProjectDataTest, RegisterUserUnitsOffersOnlyUnitsTheDatabaseLacks)
{
    // g_userUnits is global and keeps entries from other tests, so only entries past this count
    // are checked.
    const int before = g_userUnits.GetCount();
    CProjectData project = SampleProject();  // flow (volume) and pressure index 0, viscosity -1
    project.m_substance.viscosity.unitname = "cSt mine";
    project.m_maxFlow.unitname = "m³/h mine";
    project.m_substance.pressure.unitname = "psi mine";
    project.RegisterUserUnits();
    project.m_maxFlow.flowtype = FLOWTYPE_MASS;
    project.m_maxFlow.unitname = "kg/h mine";
    project.RegisterUserUnits();
    project.RegisterUserUnits();  // nothing new the second time

    std::vector<std::pair<std::string, int>> added;
    for (int i = before; i < g_userUnits.GetCount(); ++i)
        added.emplace_back(g_userUnits.GetAt(i).name, g_userUnits.GetAt(i).category);
    // Each new unit gets a "* " prefix. The category follows the value and, for flow, the flow
    // type: volume flow 1 and mass flow 2. The order is flow, pressure, viscosity whatever order
    // they were set in. The third call adds no duplicate.
    const std::vector<std::pair<std::string, int>> expected = {
        {"* m³/h mine", 1}, {"* psi mine", 4}, {"* cSt mine", 6}, {"* kg/h mine", 2}};
    EXPECT_EQ(added, expected);
}

TEST(CProjectDataTest, ResultsAreDeepCopies)
{
    CProjectData project;
    MeterResult source = zb::test::SampleResult("ZB 15", 1.0);
    project.m_meterResults.push_back(source);
    const MeterResult expected = source;
    // Resetting the source must leave the stored copy untouched, so push_back copies the tables
    // and graph lines.
    source.Reset();
    EXPECT_TRUE(source.m_errorTable.ColumnCount() == 0 && source.m_errorGraph.Lines().empty());
    zb::test::ExpectSameResult(expected, project.m_meterResults[0], "appended copy");

    CProjectData copy = project;
    // Writing into the original's error table must not show in the copy, so copying a project does
    // not share table storage.
    project.m_meterResults[0].m_errorTable.Cell(1, 1) = -99.0;
    EXPECT_NE(copy.m_meterResults[0].m_errorTable.Cell(1, 1), -99.0);
}

}  // namespace
