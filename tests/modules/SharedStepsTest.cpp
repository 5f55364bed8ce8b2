// The formulas the families share, at the points where their branches meet.
#include <gtest/gtest.h>

#include <cmath>

#include "ModuleTestSupport.h"
#include "modules/devicecalculation/TableLookup.h"
#include "modules/nimbrel/CZentrobalt_Nimbrel.h"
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
        {Family::StraightTube, 1.0}, {Family::LowFlow, 1.0},      {Family::SplitTube, 0.5},
        {Family::DualBentTube, 0.5}, {Family::Tessaline, 0.5},    {Family::Nimbrel, 0.5},
        {Family::Corvella, 1.0 / 3.0},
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
        {2.0, 5.0, 20.0},   // below the y axis: first row, not 0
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

}  // namespace
}  // namespace zb::test
