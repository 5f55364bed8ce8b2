// The named 2-D tables of the sample device database: the layout the core
// loads, the physics they carry, and axes wide enough for every device (a
// lookup off a table answers 0 and silently zeroes a coefficient).
#include "common/devicedb/LookupTable.h"
#include "common/devicedb/SampleDatabaseTest.h"

#include <sqlite3.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace zb::test {
namespace {

using SampleNamedTables = SampleDatabaseTest;

class NamedTables : public SampleDatabaseTest {
protected:
    void SetUp() override
    {
        SampleDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const SqlResult list = Query("SELECT TableName, InternalName FROM ZBT_DATA_TABLES");
        for (size_t r = 0; r < list.rows.size(); ++r)
            m_tables.emplace(list.Text(r, "InternalName"),
                             LookupTable(Query("SELECT * FROM " + list.Text(r, "TableName") + " ORDER BY y")));
    }

    const LookupTable& Table(const std::string& name) const { return m_tables.at(name); }

private:
    std::map<std::string, LookupTable> m_tables;
};

bool StrictlyAscending(const std::vector<double>& axis)
{
    return std::adjacent_find(axis.begin(), axis.end(), std::greater_equal<>()) == axis.end();
}

// Darcy friction factor by the Colebrook-White equation.
double Colebrook(double reynolds, double relativeRoughness)
{
    double factor = 0.02;
    for (int i = 0; i < 100; ++i) {
        const double g = -2.0 * std::log10(relativeRoughness / 3.7 + 2.51 / (reynolds * std::sqrt(factor)));
        factor = 1.0 / (g * g);
    }
    return factor;
}

TEST_F(SampleNamedTables, ListHoldsEveryTableTheModulesLookUp)
{
    const SqlResult list = Query("SELECT InternalName FROM ZBT_DATA_TABLES");
    std::vector<std::string> names;
    for (size_t r = 0; r < list.rows.size(); ++r)
        names.push_back(list.Text(r, "InternalName"));
    EXPECT_THAT(names,
                ::testing::UnorderedElementsAre("MoodyChart", "CompressibilityCorrectionCoefficient",
                                                "BasicBendLossCoefficent", "ReynoldsNumberCorrection",
                                                "OutletPipeLengthCorrection", "BendCombination"));
}

// Columns "y", "001", "002", ... of 8-byte floats; the axis row sorts first by
// y; both axes rise strictly; and no row ends the table early by holding
// negative values in both "y" and "001".
TEST_F(SampleNamedTables, TablesHaveTheLayoutTheCoreLoads)
{
    const SqlResult list = Query("SELECT TableName FROM ZBT_DATA_TABLES");
    for (size_t r = 0; r < list.rows.size(); ++r) {
        const std::string& name = list.Text(r, "TableName");
        SCOPED_TRACE(name);
        const SqlResult rows = Query("SELECT * FROM " + name + " ORDER BY y");
        ASSERT_GE(rows.columns.size(), 3u);
        ASSERT_GE(rows.rows.size(), 3u);
        EXPECT_EQ(rows.columns[0], "y");
        for (size_t c = 1; c < rows.columns.size(); ++c) {
            char expected[24];
            std::snprintf(expected, sizeof expected, "%03zu", c);
            EXPECT_EQ(rows.columns[c], expected);
        }
        for (const auto& row : rows.rows) {
            for (const SqlValue& value : row) {
                EXPECT_EQ(value.type, SQLITE_FLOAT);
                EXPECT_TRUE(std::isfinite(value.real));
            }
            EXPECT_FALSE(row[0].real < 0 && row[1].real < 0);
        }
        const LookupTable table(rows);
        EXPECT_TRUE(StrictlyAscending(table.Xs()));
        EXPECT_TRUE(StrictlyAscending(table.Ys()));
        EXPECT_LT(rows.rows[0][0].real, table.Ys().front());
    }
}

// Reynolds numbers along x from the end of the laminar range, relative
// roughness down y, Darcy friction factors in the cells.
TEST_F(NamedTables, MoodyChartHoldsColebrookWhiteFrictionFactors)
{
    const LookupTable& chart = Table("MoodyChart");
    EXPECT_LE(chart.Xs().front(), 4000.0);
    EXPECT_GE(chart.Xs().back(), 1e8);
    // Dense enough that linear interpolation stays close to the curve.
    for (size_t c = 1; c < chart.Xs().size(); ++c)
        EXPECT_LT(chart.Xs()[c] / chart.Xs()[c - 1], 1.1) << chart.Xs()[c];
    for (size_t r = 0; r < chart.Ys().size(); ++r) {
        for (size_t c = 0; c < chart.Xs().size(); ++c) {
            const double expected = Colebrook(chart.Xs()[c], chart.Ys()[r]);
            EXPECT_NEAR(chart.Cell(r, c), expected, expected * 1e-5)
                << "Re " << chart.Xs()[c] << ", roughness " << chart.Ys()[r];
        }
    }
}

// Mach numbers along x, discharge coefficients (0.6 to 1) down y. At low Mach
// the compressible pressure drop must equal the incompressible one, which
// takes a correction of 1; as the gas accelerates, compressible pipe flow
// loses more pressure, so the correction falls (never rises) along a row; the
// corrected contraction never exceeds the tube.
TEST_F(NamedTables, CompressibilityCorrectionStartsAtOneAndKeepsTheJetInsideTheTube)
{
    const LookupTable& table = Table("CompressibilityCorrectionCoefficient");
    EXPECT_LE(table.Xs().front(), 0.0);
    EXPECT_GE(table.Xs().back(), 1.0);
    EXPECT_LE(table.Ys().front(), 0.6);
    EXPECT_GE(table.Ys().back(), 1.0);
    for (size_t r = 0; r < table.Ys().size(); ++r) {
        EXPECT_NEAR(table.Cell(r, 0), 1.0, 1e-9);
        for (size_t c = 0; c < table.Xs().size(); ++c) {
            EXPECT_GT(table.Cell(r, c), 0.5);
            EXPECT_LE(table.Cell(r, c), 1.0 + 1e-9);
            if (c > 0) {
                EXPECT_LE(table.Cell(r, c), table.Cell(r, c - 1) + 1e-9);
            }
            EXPECT_LE(table.Cell(r, c) * table.Ys()[r], 1.0 + 1e-9);
        }
    }
}

// Every lookup the low-flow and straight-tube calculations make for a device
// of the database lands inside the table's axes.
TEST_F(NamedTables, AxesCoverTheLookupsOfEveryDevice)
{
    const LookupTable& moody = Table("MoodyChart");
    const LookupTable& basic = Table("BasicBendLossCoefficent");
    const LookupTable& reynolds = Table("ReynoldsNumberCorrection");
    const LookupTable& outlet = Table("OutletPipeLengthCorrection");
    const LookupTable& combination = Table("BendCombination");

    const SqlResult tubes =
        Query("SELECT d.TALVEN, d.FlowPipeDiameter FROM ZBT_DEVICE_DATA d JOIN ZBT_CALCULATION_MODULES m "
              "ON m.ModuleId = d.ModuleId WHERE m.ModuleName IN ('Zentrobalt_LowFlow', 'Zentrobalt_StraightTube')");
    ASSERT_FALSE(tubes.rows.empty());
    // Roughness 2 um over the tube diameter, and 1e-6 for the bends' reference.
    EXPECT_LE(moody.Ys().front(), 1e-6);
    for (size_t r = 0; r < tubes.rows.size(); ++r) {
        const double relativeRoughness = 0.000002 / (tubes.Number(r, "FlowPipeDiameter") / 1000.0);
        EXPECT_GE(relativeRoughness, moody.Ys().front()) << tubes.Text(r, "TALVEN");
        EXPECT_LE(relativeRoughness, moody.Ys().back()) << tubes.Text(r, "TALVEN");
    }

    // The Reynolds correction is looked up at the Reynolds number uncapped.
    EXPECT_GE(reynolds.Xs().back(), 1e8);
    // The outlet correction is looked up at any coefficient the basic table gives.
    EXPECT_LE(outlet.Ys().front(), basic.Ys().front());
    EXPECT_GE(outlet.Ys().back(), basic.Ys().back());

    const SqlResult bends = Query("SELECT BendId, BendNo, DeflectionAngle, Radius / Diameter AS rD, "
                                  "OutletLength / Diameter AS lD FROM ZBT_BEND_DATA");
    ASSERT_FALSE(bends.rows.empty());
    for (size_t r = 0; r < bends.rows.size(); ++r) {
        SCOPED_TRACE("bend " + bends.Text(r, "BendId") + "/" + bends.Text(r, "BendNo"));
        const double rD = bends.Number(r, "rD");
        const double lD = bends.Number(r, "lD");
        const double angle = bends.Number(r, "DeflectionAngle");

        ASSERT_GE(rD, basic.Xs().front());
        ASSERT_LE(rD, basic.Xs().back());
        const std::vector<double> angles = basic.ColumnAt(rD);
        EXPECT_TRUE(StrictlyAscending(angles));
        EXPECT_GE(angle, angles.front());
        EXPECT_LE(angle, angles.back());

        const double reynoldsRatio = rD > 2.0 ? 2.0001 : rD;
        EXPECT_GE(reynoldsRatio, reynolds.Ys().front());
        EXPECT_LE(reynoldsRatio, reynolds.Ys().back());

        EXPECT_LE(lD, outlet.Xs().back());
        EXPECT_LE(lD, combination.Xs().back());
        const double combinationRatio = std::min(rD, 3.0);
        EXPECT_GE(combinationRatio, combination.Ys().front());
        EXPECT_LE(combinationRatio, combination.Ys().back());
    }
}

}  // namespace
}  // namespace zb::test
