// Choked-flow and velocity limits for gases, and their absence for liquids.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "ModuleTestSupport.h"

namespace zb::test {
namespace {

// The marker the tests expect in a pressure-drop cell that has no value.
constexpr double NoValue = -DBL_MAX;

// Scans columns in ascending order and returns the first index the predicate accepts. It returns
// nullopt when none does or the table has no columns.
std::optional<int32_t> FirstPoint(const DataTable& table, const std::function<bool(int32_t)>& test)
{
    for (int32_t c = 0; c < table.ColumnCount(); ++c) {
        if (test(c))
            return c;
    }
    return std::nullopt;
}

TEST(GasFlowLimits, FamiliesWithOwnPressureDropKeepTheirValues)
{
    const struct {
        Family family;
        // The family's velocity limit in m/s.
        double maxVelocity;
    } cases[] = {
        {Family::SplitTube, 150.0},
        {Family::Corvella, 150.0},
        {Family::DualBentTube, 100.0},
        {Family::Tessaline, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FamilyName(c.family));
        CalculationSetup setup;
        AddFamilyRows(c.family, setup);
        setup.UseGas(1.0, 20.0, 0.0182);
        setup.Device().Flow_max = 199.0;  // steps of 2 kg/h
        setup.app.Qmax = 150.0;
        const Outcome outcome = RunCalculation(*MakeCalculation(c.family), setup);
        ASSERT_EQ(outcome.hr, S_OK);

        const DataTable& velocity = outcome.result.VelocityTable;
        // 1.4, 293.15 K (20 C) and 28.96 are the values passed to the static helper. A point
        // counts as choked once velocity over this speed exceeds 0.5.
        const double speedOfSound = CZentrobalt_DeviceCalculation::SpeedOfSound(1.4, 293.15, 28.96);
        const auto tooFast = FirstPoint(velocity, [&](int32_t i) { return velocity.Cell(1, i) > c.maxVelocity; });
        const auto choked = FirstPoint(velocity, [&](int32_t i) { return velocity.Cell(1, i) / speedOfSound > 0.5; });
        ASSERT_TRUE(tooFast && choked);

        // The point that reaches the limit sits on it and sets nothing.
        EXPECT_EQ(velocity.Cell(1, *tooFast - 1), c.maxVelocity);
        EXPECT_EQ(outcome.result.MaxVelocityLimitValue, velocity.Cell(0, *tooFast));
        EXPECT_EQ(outcome.result.ChokedFlowLimitValue, velocity.Cell(0, *choked));
        // MaxValidFlow is the point before whichever limit comes first.
        EXPECT_EQ(outcome.result.MaxValidFlow, velocity.Cell(0, std::min(*tooFast, *choked) - 1));
        // These families keep a finite, non-negative drop at every point, even beyond the limits.
        for (const double drop : outcome.result.PressureDropTable.Row(1))
            EXPECT_TRUE(std::isfinite(drop) && drop != NoValue && drop >= 0.0);
    }
}

TEST(GasFlowLimits, CompressibleStepMarksTooFastAndChokedPoints)
{
    CalculationSetup setup;
    AddFamilyRows(Family::StraightTube, setup);
    setup.UseGas(10.0, 20.0, 0.0182);
    setup.Device().Flow_max = 1000.0;
    setup.app.Qmax = 900.0;
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), setup);
    ASSERT_EQ(outcome.hr, S_OK);

    const DataTable& drops = outcome.result.PressureDropTable;
    const auto firstMarked = FirstPoint(drops, [&](int32_t i) { return drops.Cell(1, i) == NoValue; });
    ASSERT_TRUE(firstMarked.has_value());
    // At least two points must keep a value before the marking starts.
    ASSERT_GT(*firstMarked, 1);
    // Every point before the first marked one has a positive drop, and every point from it on is
    // marked.
    for (int32_t i = 0; i < drops.ColumnCount(); ++i) {
        if (i < *firstMarked)
            EXPECT_GT(drops.Cell(1, i), 0.0) << i;
        else
            EXPECT_EQ(drops.Cell(1, i), NoValue) << i;
    }
    // With K about 1 the contraction reaches Mach 0.5 long before the tube chokes.
    EXPECT_EQ(outcome.result.MaxVelocityLimitValue, drops.Cell(0, *firstMarked));
    EXPECT_GT(outcome.result.ChokedFlowLimitValue, outcome.result.MaxVelocityLimitValue);
    EXPECT_LT(outcome.result.ChokedFlowLimitValue, DBL_MAX);
    // MaxValidFlow is the last point that still has a drop.
    EXPECT_EQ(outcome.result.MaxValidFlow, drops.Cell(0, *firstMarked - 1));
}

TEST(GasFlowLimits, ChokedFromTheFirstPoint)
{
    CalculationSetup setup;
    AddFamilyRows(Family::StraightTube, setup);
    setup.data.dataTables[0] =
        MakeLookupTable("MoodyChart", {4000.0, 1e8}, {0.0, 1.0}, [](double, double) { return 20.0; });
    setup.UseGas(10.0, 20.0, 0.0182);
    // Flow_min 300 puts grid point 0 at exactly 300 kg/h.
    setup.Device().Flow_min = 300.0;
    setup.Device().Flow_max = 1000.0;
    setup.app.Qmax = 900.0;
    const Outcome outcome = RunCalculation(*MakeCalculation(Family::StraightTube), setup);
    ASSERT_EQ(outcome.hr, S_OK);

    for (const double drop : outcome.result.PressureDropTable.Row(1))
        EXPECT_EQ(drop, NoValue);
    // Only the first choked point sets the limit; MaxValidFlow falls to point 0 itself.
    EXPECT_EQ(outcome.result.ChokedFlowLimitValue, 300.0);
    EXPECT_EQ(outcome.result.MaxValidFlow, 300.0);
    // DBL_MAX means the limit was never set.
    EXPECT_EQ(outcome.result.MaxVelocityLimitValue, DBL_MAX);
}

TEST(LiquidFlowLimits, LiquidsNeverSetLimits)
{
    for (const Family family : {Family::SplitTube, Family::Corvella, Family::DualBentTube, Family::LowFlow,
                                Family::StraightTube, Family::Tessaline, Family::Nimbrel}) {
        SCOPED_TRACE(FamilyName(family));
        CalculationSetup setup;
        AddFamilyRows(family, setup);
        // With liquids, even these extreme velocities must leave both limits at DBL_MAX.
        setup.app.Qmax = 40000.0;  // velocities far above every family's limit
        const Outcome outcome = RunCalculation(*MakeCalculation(family), setup);
        ASSERT_EQ(outcome.hr, S_OK);
        EXPECT_EQ(outcome.result.ChokedFlowLimitValue, DBL_MAX);
        EXPECT_EQ(outcome.result.MaxVelocityLimitValue, DBL_MAX);
        // With no limit set, MaxValidFlow is Qmax itself and MinValidFlow the first grid flow.
        EXPECT_EQ(outcome.result.MaxValidFlow, 40000.0);
        EXPECT_EQ(outcome.result.MinValidFlow, 1.0);
        EXPECT_EQ(outcome.result.deviceIdx, 0);
    }
}

}  // namespace
}  // namespace zb::test
