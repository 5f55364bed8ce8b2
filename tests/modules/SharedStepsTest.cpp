// The formulas the families share, at the points where their branches meet.
#include <gtest/gtest.h>

#include <cmath>

#include "ModuleTestSupport.h"
#include "modules/devicecalculation/TableLookup.h"
#include "modules/lowflow/CZentrobalt_LowFlow.h"
#include "modules/nimbrel/CZentrobalt_Nimbrel.h"
#include "modules/straighttube/CZentrobalt_StraightTube.h"
#include "modules/tessaline/CZentrobalt_Tessaline.h"

namespace zb::test {
namespace {

using Base = CZentrobalt_DeviceCalculation;

TEST(SharedFormulas, BranchesMeetWhereTheyShould)
{
    DataTable chart = MakeLookupTable("MoodyChart", {4000.0, 8000.0}, {0.0, 1.0}, [](double, double) { return 0.03; });
    // The laminar law holds up to and including Re 4000; above it the chart.
    EXPECT_DOUBLE_EQ(Base::FrictionCoefficient(4000.0, 0.0002, &chart), 0.016);
    EXPECT_DOUBLE_EQ(Base::FrictionCoefficient(4000.5, 0.0002, &chart), 0.03);
    EXPECT_DOUBLE_EQ(Base::LossCoefficientKi(0.064, 0.01, 0.5), 3.2);
    EXPECT_DOUBLE_EQ(Base::PressureDropFromK(3.2, 0.0, 2.0, 1000.0), 6400.0);
    EXPECT_DOUBLE_EQ(Base::ReynoldsNumber(1000.0, 0.1, 0.01, 0.001), 1000.0);
    EXPECT_DOUBLE_EQ(Base::RelativeRoughness(0.01), 0.0002);
    // Re 2000 is laminar: 64 / 2000.
    EXPECT_DOUBLE_EQ(Base::FrictionFactor(2000.0, 0.00025), 0.032);
    EXPECT_NEAR(Base::FrictionFactor(2000.0001, 0.00025), 0.0513, 1e-4);
    EXPECT_NEAR(Base::SpeedOfSound(1.4, 293.15, 28.96), 343.2533, 1e-4);

    ApplicationData gas;
    gas.IsLiquid = 0;
    gas.p = 10.0;
    gas.T = 20.0;
    gas.MolecularWeight = 28.96;
    EXPECT_NEAR(Base::OperatingDensity(gas), 11.8822, 1e-4);
}

TEST(SharedFormulas, MachSolutionCarriesTheMassFlow)
{
    // Static conditions: m = p A M sqrt(kappa / (R T)) for any Mach number.
    const double gasConstant = 8314.0 / 28.96;
    const double area = 7.853981633974483e-05;
    for (const double mach : {0.01, 0.2, 0.45}) {
        const double massFlow = 1e6 * area * mach * std::sqrt(1.4 / (gasConstant * 293.15));
        EXPECT_NEAR(Base::SolveMachNumber(0.5 * mach, massFlow, area, 1e6, 293.15, gasConstant, 1.4), mach,
                    mach * 1e-9);
    }
    // kappa 1 is stored as 1.00001: large exponents, still a number.
    EXPECT_TRUE(std::isfinite(Base::SolveMachNumber(0.01, 0.003, area, 1e6, 293.15, gasConstant, 1.00001)));
}

TEST(SharedFormulas, TubesShareTheFlow)
{
    // Velocity relative to one tube carrying everything, and MassFlow undoing it.
    const struct {
        Family family;
        double share;
    } cases[] = {
        {Family::StraightTube, 1.0}, {Family::LowFlow, 1.0}, {Family::SplitTube, 0.5},      {Family::DualBentTube, 0.5},
        {Family::Tessaline, 0.5},    {Family::Nimbrel, 0.5}, {Family::Corvella, 1.0 / 3.0},
    };
    CorvellaRecord threeTubes{7, 3, 0.5, 1.0, 0.0, 0.0};
    for (const auto& c : cases) {
        SCOPED_TRACE(FamilyName(c.family));
        const auto calculation = MakeCalculation(c.family);
        const double oneTube = 4.0 * 0.5 / (998.0 * 3.141592653589793 * 0.012 * 0.012);
        const double velocity = calculation->Velocity(0.012, 0.5, 998.0, &threeTubes);
        EXPECT_NEAR(velocity, c.share * oneTube, 1e-12 * oneTube);
        EXPECT_NEAR(calculation->MassFlow(0.012, velocity, 998.0, &threeTubes), 0.5, 1e-12);
    }
    EXPECT_EQ(MakeCalculation(Family::Corvella)->Velocity(0.012, 0.5, 998.0, nullptr), -1.0);
}

TEST(SharedFormulas, FamilyCorrections)
{
    EXPECT_EQ(CZentrobalt_Nimbrel::ReynoldsCorrection(200000.0), 1.0);
    EXPECT_NEAR(CZentrobalt_Nimbrel::ReynoldsCorrection(199999.999), 0.9991, 1e-4);

    NimbrelRecord straight{};
    straight.VertDistance = 150.0;
    straight.InletStraightPipe = 30.0;
    straight.InletSpacing = 40.0;
    straight.Bend1Radius = 25.0;
    EXPECT_DOUBLE_EQ(CZentrobalt_Nimbrel::MiddleLength(straight), 120.0);

    TessalineRecord fit{};
    fit.Qf_a = 0.0001;
    fit.Qf_b = 0.01;
    const double flow = CZentrobalt_Tessaline::ReferenceWaterFlow(fit);
    EXPECT_NEAR(flow, 61.803, 5e-4);
    EXPECT_NEAR(0.0001 * flow * flow + 0.01 * flow, 1.0, 1e-12);
    // Without the quadratic term the root of Qf_b Q = 1.
    fit.Qf_a = 0.0;
    EXPECT_DOUBLE_EQ(CZentrobalt_Tessaline::ReferenceWaterFlow(fit), 100.0);
    fit.Qf_b = 0.0;
    EXPECT_TRUE(std::isnan(CZentrobalt_Tessaline::ReferenceWaterFlow(fit)));

    // The bend correction: 2.2 below Re 4000, the polynomial from there up to Cf1.
    TessalineRecord bends{};
    bends.Cf1 = 4.5;
    EXPECT_EQ(CZentrobalt_Tessaline::ReynoldsCorrection(bends, 3999.999), 2.2);
    EXPECT_NEAR(CZentrobalt_Tessaline::ReynoldsCorrection(bends, 4000.0), 2.6457, 1e-4);
    bends.Cf1 = 3.5;
    EXPECT_EQ(CZentrobalt_Tessaline::ReynoldsCorrection(bends, 4000.0), 1.0);
}

TEST(TableLookupWithin, CoordinatesBeyondTheAxesTakeTheEdge)
{
    // x axis 1, 2, 3; y axis 10, 20; cells x * y.
    const DataTable table =
        MakeLookupTable("T", {1.0, 2.0, 3.0}, {10.0, 20.0}, [](double x, double y) { return x * y; });
    const struct {
        double x, y, inside;
    } cases[] = {
        {2.5, 15.0, 37.5},  // inside: plain interpolation
        {0.5, 15.0, 15.0},  // below the x axis: first column
        {3.5, 15.0, 45.0},  // above the x axis: last column, not 0
        {2.0, 5.0, 20.0},  // below the y axis: first row, not 0
        {2.0, 25.0, 40.0},  // above the y axis: last row
        {9.0, 99.0, 60.0},  // beyond both corners
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(zb::InterpolateWithin(&table, c.x, c.y), c.inside) << c.x << ", " << c.y;

    // Reverse: at x 2 the column runs from 20 to 40 over y 10 to 20.
    EXPECT_DOUBLE_EQ(zb::ReverseInterpolateWithin(&table, 2.0, 30.0), 15.0);
    EXPECT_DOUBLE_EQ(zb::ReverseInterpolateWithin(&table, 2.0, 10.0), 10.0);
    EXPECT_DOUBLE_EQ(zb::ReverseInterpolateWithin(&table, 2.0, 50.0), 20.0);
    EXPECT_DOUBLE_EQ(zb::ReverseInterpolateWithin(&table, 4.0, 45.0), 15.0);

    EXPECT_TRUE(std::isnan(zb::InterpolateWithin(nullptr, 1.0, 10.0)));
    DataTable flat;
    flat.SetSize(5, 1);
    EXPECT_TRUE(std::isnan(zb::InterpolateWithin(&flat, 1.0, 10.0)));
    EXPECT_TRUE(std::isnan(zb::ReverseInterpolateWithin(&flat, 1.0, 10.0)));
}

// A straight tube whose velocity limit is set by the test.
class LimitedStraightTube : public CZentrobalt_StraightTube {
public:
    explicit LimitedStraightTube(double maxVelocity) : m_maxVelocity(maxVelocity) { }
    double MaxVelocity() override { return m_maxVelocity; }

private:
    double m_maxVelocity;
};

TEST(VelocityCurve, OnlyAPositiveLimitCapsTheCurve)
{
    // Water in the 10 mm tube up to 50000 kg/h, about 177 m/s.
    const struct {
        double limit;
        bool capped;
    } cases[] = {{100.0, true}, {0.0, false}, {-5.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        CalculationSetup setup;
        AddFamilyRows(Family::StraightTube, setup);
        setup.app.Qmax = 50000.0;
        LimitedStraightTube calculation(c.limit);
        const Outcome outcome = RunCalculation(calculation, setup);
        ASSERT_EQ(outcome.hr, S_OK);
        const DataTable& velocity = outcome.result.VelocityTable;
        int32_t onLimit = 0;
        for (int32_t i = 0; i < velocity.ColumnCount(); ++i) {
            const double expected = calculation.Velocity(0.01, velocity.Cell(0, i) / 3600.0, 1000.0, nullptr);
            EXPECT_NEAR(velocity.Cell(1, i), expected, expected * 1e-12) << i;
            onLimit += velocity.Cell(1, i) == 100.0 ? 1 : 0;
        }
        EXPECT_EQ(onLimit, c.capped ? 1 : 0);
        EXPECT_GT(velocity.Cell(1, 99), 170.0);
    }
}

// CalculatePressureDropKb on Reynolds numbers and roughness set by the test.
class BendProbe : public CZentrobalt_LowFlow {
public:
    void SetPoints(const std::vector<double>& reynoldsNumbers, const std::vector<double>& roughness)
    {
        m_pReynoldsNumbers = reynoldsNumbers;
        m_pRelativeRoughness = roughness;
    }
};

TEST(LowFlowBends, EachCorrectionHasItsOwnCaps)
{
    // Tables whose cells reveal where they were read:
    //   ReynoldsNumberCorrection  Cre = rD x (1 + Re / 1e7)
    //   BendCombination           Cbb = rD
    //   MoodyChart                Cf  = Re + 1e8 x roughness, so the roughness
    //                             correction is (Re + 1e8 e) / (Re + 100)
    // Bend 1 (angle 30, Kb* 0.3) has the r/D under test, bend 2 (angle 20,
    // Kb* 0.2) has r/D 1; Kbtot = (Kb1 + Kb2) x Cbb of bend 1.
    const auto constant = [](double value) { return [value](double, double) { return value; }; };
    const struct {
        const char* name;
        double radiusRatio;
        double reynoldsNumber;
        double roughness;
        double reynoldsRatio;  // r/D read in ReynoldsNumberCorrection
        double combinationRatio;
        double roughnessCorrection;
    } cases[] = {
        {"r/D 1.5 read as it is", 1.5, 3000.0, 0.01, 1.5, 1.5, 1.0},
        {"r/D 2 is not above 2", 2.0, 3000.0, 0.01, 2.0, 2.0, 1.0},
        {"r/D 2.5", 2.5, 3000.0, 0.01, 2.0001, 2.5, 1.0},
        {"r/D 4", 4.0, 3000.0, 0.01, 2.0001, 3.0, 1.0},
        {"Re 500000", 1.5, 5e5, 0.01, 1.5, 1.5, (5e5 + 1e6) / (5e5 + 100.0)},
        {"Re 2000000 capped for roughness only", 1.5, 2e6, 0.01, 1.5, 1.5, (1e6 + 1e6) / (1e6 + 100.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculationSetup setup;
        DatabaseData& data = setup.data;
        data.dataTables.push_back(
            MakeLookupTable("MoodyChart", {4000.0, 1e8}, {0.0, 1.0}, [](double re, double e) { return re + 1e8 * e; }));
        data.dataTables.push_back(MakeLookupTable("BasicBendLossCoefficent", {0.5, 5.0}, {0.0, 1.0},
                                                  [](double, double kb) { return 100.0 * kb; }));
        data.dataTables.push_back(MakeLookupTable("ReynoldsNumberCorrection", {1.0, 1e8}, {0.0, 4.0},
                                                  [](double re, double rD) { return rD * (1.0 + re / 1e7); }));
        data.dataTables.push_back(
            MakeLookupTable("OutletPipeLengthCorrection", {0.0, 100.0}, {0.0, 1.0}, constant(1.0)));
        data.dataTables.push_back(
            MakeLookupTable("BendCombination", {0.0, 100.0}, {0.0, 4.0}, [](double, double rD) { return rD; }));
        data.pBends.push_back({7, 2, 20.0, 10.0, 10.0, 50.0});
        data.pBends.push_back({7, 1, 30.0, 10.0 * c.radiusRatio, 10.0, 50.0});
        setup.app.curvePoints = 1;

        BendProbe probe;
        probe.SetPoints({c.reynoldsNumber}, {c.roughness});
        DeviceResult result;
        result.PressureDropTable.SetSize(1, 2);
        result.PressureDropTable.Cell(1, 0) = 1.0;  // Ki
        ASSERT_EQ(probe.CalculatePressureDropKb(setup.app, data, result), S_OK);

        const double reynoldsFactor = 1.0 + c.reynoldsNumber / 1e7;
        const double bend1 = 0.3 * c.reynoldsRatio * reynoldsFactor * c.roughnessCorrection;
        const double bend2 = 0.2 * 1.0 * reynoldsFactor * c.roughnessCorrection;
        const double expected = 1.0 + (bend1 + bend2) * c.combinationRatio;
        EXPECT_NEAR(result.PressureDropTable.Cell(1, 0), expected, expected * 1e-9);
    }
}

}  // namespace
}  // namespace zb::test
