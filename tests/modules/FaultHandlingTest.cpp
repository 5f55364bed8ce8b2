// Data and inputs at the edges of what the formulas can take: no result may
// carry NaN or infinity, data that describes no meter is refused, and lookups
// never silently drop a coefficient to 0.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "ModuleTestSupport.h"

namespace zb::test {
namespace {

// The marker the tests expect in a cell that has no value, for example the error rows at zero
// flow.
constexpr double NoValue = -DBL_MAX;
// Each family that MakeCalculation can build, so the loops cover all seven.
constexpr Family AllFamilies[] = {Family::SplitTube,    Family::Corvella,  Family::DualBentTube, Family::LowFlow,
                                  Family::StraightTube, Family::Tessaline, Family::Nimbrel};

TEST(FaultHandling, NoResultCarriesNaNOrInfinity)
{
    const struct {
        const char* name;
        std::function<void(CalculationSetup&)> prepare;
    } inputs[] = {
        {"zero Flow_min", [](CalculationSetup& s) { s.Device().Flow_min = 0.0; }},
        {"zero Qmax", [](CalculationSetup& s) { s.app.Qmax = 0.0; }},
        {"Qmax far above Flow_max", [](CalculationSetup& s) { s.app.Qmax = 1e12; }},
        {"zero Flow_nom", [](CalculationSetup& s) { s.Device().Flow_nom = 0.0; }},
        {"very viscous", [](CalculationSetup& s) { s.UseLiquid(1.2, 1e5); }},
        {"zero Flow_min with a gas",
         [](CalculationSetup& s) {
             s.UseGas(2.0, 20.0, 0.0182);
             s.Device().Flow_min = 0.0;
         }},
        {"gas with kappa 1",
         [](CalculationSetup& s) {
             s.UseGas(2.0, 20.0, 0.0182);
             // Sets RoSh just above 1 to probe the case the entry's name calls kappa 1.
             s.app.RoSh = 1.00001;
         }},
        {"one curve point", [](CalculationSetup& s) { s.app.curvePoints = 1; }},
        {"two curve points", [](CalculationSetup& s) { s.app.curvePoints = 2; }},
    };
    for (const Family family : AllFamilies) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(FamilyName(family)) + ", " + input.name);
            CalculationSetup setup;
            AddFamilyRows(family, setup);
            input.prepare(setup);
            const Outcome outcome = RunCalculation(*MakeCalculation(family), setup);
            // Nimbrel takes liquids only. Gas inputs must be refused with E_INVALIDARG, and then
            // there is no curve to check.
            if (family == Family::Nimbrel && !setup.app.IsLiquid) {
                EXPECT_EQ(outcome.hr, E_INVALIDARG);
                continue;
            }
            ASSERT_EQ(outcome.hr, S_OK);
            EXPECT_TRUE(HasOnlyFiniteCells(outcome.result));
            // The error table must keep one column per requested point, even with only one or two
            // points.
            EXPECT_EQ(outcome.result.ErrorTable.ColumnCount(), setup.app.curvePoints);
        }
    }
}

TEST(FaultHandling, ZeroFlowHasNoErrorValue)
{
    CalculationSetup setup;
    AddFamilyRows(Family::StraightTube, setup);
    // With Flow_min 0 the first grid point is zero flow.
    setup.Device().Flow_min = 0.0;
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), setup);
    ASSERT_EQ(outcome.hr, S_OK);
    // Row 0 holds the flow, rows 1 and 2 the upper and lower error band. At zero flow both bands
    // are NoValue while the velocity is 0.
    EXPECT_EQ(outcome.result.ErrorTable.Cell(0, 0), 0.0);
    EXPECT_EQ(outcome.result.ErrorTable.Cell(1, 0), NoValue);
    EXPECT_EQ(outcome.result.ErrorTable.Cell(2, 0), NoValue);
    EXPECT_EQ(outcome.result.VelocityTable.Cell(1, 0), 0.0);
    EXPECT_GT(outcome.result.ErrorTable.Cell(1, 1), 0.0);
}

TEST(FaultHandling, NimbrelFrictionStaysFiniteAtLowReynoldsNumbers)
{
    // 20000 mPa*s: the tube's Reynolds number runs from 0.001 to about 40,
    // through 7, where the turbulent friction law alone divides by zero.
    CalculationSetup setup;
    AddFamilyRows(Family::Nimbrel, setup);
    setup.UseLiquid(1.0, 20000.0);
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::Nimbrel), setup);
    ASSERT_EQ(outcome.hr, S_OK);
    const DataTable& drops = outcome.result.PressureDropTable;
    for (int32_t i = 1; i < drops.ColumnCount(); ++i) {
        // The drop must rise strictly from point to point. The failure message prints that point's
        // flow from row 0.
        EXPECT_GT(drops.Cell(1, i), drops.Cell(1, i - 1)) << "flow " << drops.Cell(0, i);
        // Finite is not enough: a NoValue marker would also pass isfinite, so it is excluded
        // separately.
        EXPECT_TRUE(std::isfinite(drops.Cell(1, i)) && drops.Cell(1, i) != NoValue);
    }
}

TEST(FaultHandling, LowFlowBendsMustBeNumberedOneToN)
{
    // Three bends: Kb* 0.2, 0.3, 0.4 by angle 20, 30, 40 and r/D 1, 2, 3 (Cbb 0.8, 0.9, 0.7).
    const BendRecord first{7, 1, 20.0, 10.0, 10.0, 50.0};
    const BendRecord second{7, 2, 30.0, 20.0, 10.0, 50.0};
    const BendRecord third{7, 3, 40.0, 30.0, 10.0, 50.0};
    const BendRecord otherDevice{8, 1, 40.0, 30.0, 10.0, 50.0};
    // Takes the bend by value, so the shared records above stay unchanged.
    auto renumbered = [](BendRecord bend, int32_t bendNo) {
        bend.BendNo = bendNo;
        return bend;
    };
    // Pressure drop at 0.1 m/s: (Ki 3.2 + Kbtot) x 1000 x 0.01 / 2 / 100000.
    const auto drop = [](double bendsLoss) { return (3.2 + bendsLoss) * 5.0 / 1e5; };
    const struct {
        const char* name;
        std::vector<BendRecord> bends;
        HRESULT hr;
        double expected;
    } cases[] = {
        {"in order", {first, second, third}, S_OK, drop(0.72)},
        {"stored out of order", {third, first, second}, S_OK, drop(0.72)},
        {"other devices' bends ignored", {otherDevice, first, second, third}, S_OK, drop(0.72)},
        {"two bends", {first, second}, S_OK, drop(0.4)},
        {"one bend stands alone", {first}, S_OK, drop(0.2)},
        {"no bends: a straight tube", {}, S_OK, drop(0.0)},
        {"number 0", {renumbered(first, 0), second, third}, E_INVALIDARG, 0.0},
        {"number beyond n", {first, second, renumbered(third, 4)}, E_INVALIDARG, 0.0},
        {"number repeated", {first, renumbered(second, 1), third}, E_INVALIDARG, 0.0},
        {"negative number", {renumbered(first, -2147483647 - 1)}, E_INVALIDARG, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculationSetup setup;
        AddFamilyRows(Family::LowFlow, setup);
        setup.data.pBends = c.bends;
        // This flow gives 0.1 m/s in the tube, the speed drop() assumes. As Qmax it becomes a grid
        // point that ValueAtFlow can find.
        setup.app.Qmax = 28.27433388230814;
        const Outcome outcome = RunCalculation(*MakeCalculation(Family::LowFlow), setup);
        // A mismatched HRESULT stops the case. Refused cases check nothing more.
        ASSERT_EQ(outcome.hr, c.hr);
        if (c.hr == S_OK) {
            const auto value = ValueAtFlow(outcome.result.PressureDropTable, 1, setup.app.Qmax);
            ASSERT_TRUE(value.has_value());
            // The tolerance is relative: 1e-9 of the expected drop.
            EXPECT_NEAR(*value, c.expected, c.expected * 1e-9);
        }
    }
}

TEST(FaultHandling, FamilyRowsThatDescribeNoMeterAreRefused)
{
    const struct {
        const char* name;
        Family family;
        std::function<void(DatabaseData&)> damage;
    } cases[] = {
        {"Corvella without tubes", Family::Corvella, [](DatabaseData& d) { d.pCorvella[0].NumTubes = 0; }},
        {"Corvella with negative tubes", Family::Corvella, [](DatabaseData& d) { d.pCorvella[0].NumTubes = -2; }},
        {"Corvella without reference water", Family::Corvella, [](DatabaseData& d) { d.pCorvella[0].WaterMass = 0.0; }},
        {"Corvella without correction", Family::Corvella,
         [](DatabaseData& d) { d.pCorvella[0].CorrectionFactor = 0.0; }},
        {"Tessaline fit without root", Family::Tessaline,
         [](DatabaseData& d) {
             d.pTessaline[0].Qf_a = 0.0;
             d.pTessaline[0].Qf_b = 0.0;
         }},
        {"Tessaline fit never reaching 1 bar", Family::Tessaline,
         [](DatabaseData& d) {
             // Qf_a -1 with Qf_b 0.01 is a fit the case name says never reaches 1 bar.
             d.pTessaline[0].Qf_a = -1.0;
             d.pTessaline[0].Qf_b = 0.01;
         }},
        {"Tessaline rest curve 0 at the reference", Family::Tessaline,
         [](DatabaseData& d) {
             d.pTessaline[0].a = 0.0;
             d.pTessaline[0].b = 0.0;
         }},
        {"Nimbrel pipe of diameter 0", Family::Nimbrel, [](DatabaseData& d) { d.pNimbrel[0].IOPipeDiameter = 0.0; }},
        {"Nimbrel bend section of diameter 0", Family::Nimbrel,
         [](DatabaseData& d) { d.pNimbrel[0].InternalBendDiameter = 0.0; }},
        {"Nimbrel tube of diameter 0", Family::Nimbrel, [](DatabaseData& d) { d.pDevices[0].FlowPipeDiameter = 0.0; }},
        {"dual bent fit below zero", Family::DualBentTube, [](DatabaseData& d) { d.pDualBent[0].FactorC = -10000.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculationSetup setup;
        AddFamilyRows(c.family, setup);
        // The damage edits the rows AddFamilyRows just added, so each case differs from valid data
        // in one field.
        c.damage(setup.data);
        EXPECT_EQ(RunCalculation(*MakeCalculation(c.family), setup).hr, E_INVALIDARG);
    }
}

TEST(FaultHandling, EdgeRowsThatStillDescribeAMeter)
{
    // Without the quadratic term the reference flow is 1 / Qf_b: 100 kg/min,
    // at which water loses 1 bar when the rest coefficient is all of it.
    CalculationSetup tessaline;
    AddFamilyRows(Family::Tessaline, tessaline);
    TessalineRecord& row = tessaline.data.pTessaline[0];
    row.Qf_a = 0.0;
    // Zeroing every other loss term leaves the rest coefficient as the whole loss, so the drop at
    // the reference flow is exactly 1 bar.
    row.InletLength = row.StraightSection = row.Kb1 = row.Kb2 = row.CalculatedLossCoeff = 0.0;
    // 6000 kg/h is 100 kg/min, the reference flow named above.
    tessaline.app.Qmax = 6000.0;
    const Outcome linearFit = RunCalculation(*MakeCalculation(Family::Tessaline), tessaline);
    ASSERT_EQ(linearFit.hr, S_OK);
    EXPECT_NEAR(*ValueAtFlow(linearFit.result.PressureDropTable, 1, 6000.0), 1.0, 1e-9);

    // Bends that overlap leave no straight middle length, never a negative one.
    const auto nimbrelDrop = [](double vertDistance) {
        CalculationSetup setup;
        AddFamilyRows(Family::Nimbrel, setup);
        setup.data.pNimbrel[0].Bend1Angle = 0.0;
        setup.data.pNimbrel[0].VertDistance = vertDistance;
        const Outcome outcome = RunCalculation(*MakeCalculation(Family::Nimbrel), setup);
        EXPECT_EQ(outcome.hr, S_OK);
        // Reads the drop at grid point 50, which is the same flow in every call because only the
        // bend geometry changes.
        return outcome.result.PressureDropTable.Cell(1, 50);
    };
    // Vertical distances 10 and 30 both leave no straight middle length, so the drops match. 60
    // leaves some length, so the drop grows.
    EXPECT_EQ(nimbrelDrop(10.0), nimbrelDrop(30.0));  // InletStraightPipe is 30
    EXPECT_LT(nimbrelDrop(30.0), nimbrelDrop(60.0));
}

TEST(FaultHandling, LookupsBeyondTheTablesKeepTheEdgeValue)
{
    // A chart that ends at Re 100000 and starts at a relative roughness of
    // 0.001 (the tube has 0.0002): beyond it the friction stays at its edge.
    CalculationSetup straight;
    AddFamilyRows(Family::StraightTube, straight);
    straight.data.dataTables[0] =
        MakeLookupTable("MoodyChart", {4000.0, 100000.0}, {0.001, 0.1}, [](double, double) { return 0.02; });
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), straight);
    ASSERT_EQ(outcome.hr, S_OK);
    const double lastVelocity = outcome.result.VelocityTable.Cell(1, 99);  // far beyond Re 100000
    // The expected drop is 0.02 x 50 x 1000 x v^2 / 2 / 1e5 bar; 2e5 folds the halving and the
    // Pa-to-bar step together.
    EXPECT_NEAR(outcome.result.PressureDropTable.Cell(1, 99), 0.02 * 50.0 * 1000.0 * lastVelocity * lastVelocity / 2e5,
                1e-9);

    // An outlet table that ends at Lo/D 1 (the bends have 5) keeps the bends' loss.
    CalculationSetup lowFlow;
    AddFamilyRows(Family::LowFlow, lowFlow);
    for (DataTable& table : lowFlow.data.dataTables) {
        // Only the outlet correction table is swapped, so every other lookup keeps its normal
        // data.
        if (table.Name() == "OutletPipeLengthCorrection")
            table = MakeLookupTable("OutletPipeLengthCorrection", {0.0, 1.0}, {0.0, 1.0},
                                    [](double, double) { return 1.0; });
    }
    lowFlow.app.Qmax = 28.27433388230814;
    const Outcome bends = RunCalculation(*MakeCalculation(Family::LowFlow), lowFlow);
    ASSERT_EQ(bends.hr, S_OK);
    // 0.000196 is the full three-bend drop at 0.1 m/s, so the edge value of 1 keeps Kbtot 0.72
    // unchanged.
    EXPECT_NEAR(*ValueAtFlow(bends.result.PressureDropTable, 1, lowFlow.app.Qmax), 0.000196, 1e-12);
}

TEST(FaultHandling, MissingTablesLeavePointsWithoutValue)
{
    // Without "MoodyChart" the laminar points keep their values, the others have none.
    CalculationSetup straight;
    AddFamilyRows(Family::StraightTube, straight);
    // Removes the first entry, which is MoodyChart as the replacement in the test above shows.
    straight.data.dataTables.erase(straight.data.dataTables.begin());
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), straight);
    ASSERT_EQ(outcome.hr, S_OK);
    EXPECT_GT(outcome.result.PressureDropTable.Cell(1, 0), 0.0);  // Re about 35
    // The last point is far beyond the laminar range and needs the missing chart, so it has no
    // value.
    EXPECT_EQ(outcome.result.PressureDropTable.Cell(1, 99), NoValue);

    // Without the bend tables no point of a bent tube has a value.
    CalculationSetup lowFlow;
    AddFamilyRows(Family::LowFlow, lowFlow);
    // Keeps only the first two tables. According to the comment above, this drops the bend tables.
    lowFlow.data.dataTables.resize(2);
    const Outcome bends = RunCalculation(*MakeCalculation(Family::LowFlow), lowFlow);
    ASSERT_EQ(bends.hr, S_OK);
    for (const double drop : bends.result.PressureDropTable.Row(1))
        EXPECT_EQ(drop, NoValue);
}

}  // namespace
}  // namespace zb::test
