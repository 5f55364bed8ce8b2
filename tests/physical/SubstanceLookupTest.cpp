/*
 * Tests CSubstanceLookup, which turns a fluid name, a typed temperature and pressure with their
 * unit IDs, a gauge or absolute reference and a concentration into density, viscosity and
 * compressibility. It interpolates these bilinearly in the fluid's table and returns a status of
 * message IDs and numbers. Calculate checks its inputs in a fixed order and stops at the first
 * failing range. It converts the operating point to °C and bar absolute through unit rows read on
 * the same session. QueryFluidList and QueryFluidRow read the fluid catalogue, and
 * FormatLookupStatus renders a status as text. One fixture uses a generated test database, the
 * other the shipped database in BinDir.
 */
#include "UnitsFixture.h"

#include "physical/CSubstanceDatabase.h"
#include "physical/CSubstanceLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace {

using zb::test::StatusText;

// Unit-row and reference IDs of the generated test database. kBar and kGauge share the value 2 and
// 1 with other constants because each indexes a different table or choice.
constexpr int32_t kCelsius = 1, kKelvin = 2, kBar = 2, kMegapascal = 5, kGauge = 1, kAbsolute = 2;

// Fills every field Calculate reads except decimalSeparator, which keeps its default.
SubstanceLookupInput LookupInput(const char* fluid, const char* temperature, int32_t temperatureUnit,
                                 const char* pressure, int32_t pressureUnit, int32_t reference, double concentration)
{
    SubstanceLookupInput input;
    input.fluidName = fluid;
    input.temperatureText = temperature;
    input.temperatureUnit = temperatureUnit;
    input.pressureText = pressure;
    input.pressureUnit = pressureUnit;
    input.pressureReference = reference;
    input.concentration = concentration;
    return input;
}

class SubstanceLookupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_database.Open(zb::test::MakeUnitsDatabase()), S_OK); }

    // Defaults to °C, bar absolute and 20 % concentration, the setting most cases share.
    SubstanceLookupInput Input(const char* fluid, const char* temperature, const char* pressure,
                               double concentration = 20.0) const
    {
        return LookupInput(fluid, temperature, kCelsius, pressure, kBar, kAbsolute, concentration);
    }

    CSubstanceDatabase m_database;
};

TEST_F(SubstanceLookupTest, InterpolatesBilinearlyBetweenTheFourCorners)
{
    CSubstanceLookup lookup(m_database.GetSession());
    // Concentration 20 between 10 and 50, temperature 20 between 0 and 50:
    // E = 1000 + 0.25 * (1100 - 1000) = 1025, F = 990 + 0.25 * (1080 - 990) = 1012.5,
    // R = 1025 + 0.4 * (1012.5 - 1025) = 1020; viscosity 2.5, 1.5 and 2.1.
    const SubstanceLookupResult result = lookup.Calculate(Input("Testwater", "20", "1"));
    EXPECT_EQ(StatusText(result.status), "Calculation successful");
    EXPECT_DOUBLE_EQ(result.density, 1020.0);
    EXPECT_DOUBLE_EQ(result.viscosity, 2.1);
    EXPECT_DOUBLE_EQ(result.compressibility, 1.0);
    EXPECT_EQ(result.densityText, "1020.0");
    EXPECT_EQ(result.viscosityText, "2.1");
    EXPECT_EQ(result.stateBits, SUBSTANCE_LIQUID);
    EXPECT_TRUE(result.status.acceptEnabled);
    EXPECT_FALSE(result.status.warningIcon);
    // Grid exposes the interpolation points: entries 4 and 5 hold the temperature-interpolated E
    // and F from the comment above, and entry 3 is the corner whose axes are both 50.
    const GridPoint* grid = lookup.Grid();
    EXPECT_DOUBLE_EQ(grid[4].density, 1025.0);
    EXPECT_DOUBLE_EQ(grid[5].density, 1012.5);
    EXPECT_EQ(grid[3].axis1, 50.0);
    EXPECT_EQ(grid[3].axis2, 50.0);
}

TEST_F(SubstanceLookupTest, GridEdgesAndGridPoints)
{
    CSubstanceLookup lookup(m_database.GetSession());
    const struct {
        const char* what;
        const char* fluid;
        const char* temperature;
        const char* pressure;
        double concentration;
        double density, viscosity, compressibility;
        unsigned stringId;
    } cases[] = {
        {"on a grid point", "Testwater", "50", "1", 50.0, 1080.0, 3.0, 1.0, IDS_CALCULATION_OK},
        {"below the grid: constant at its edge", "Testwater", "50", "1", 5.0, 990.0, 1.0, 1.0, IDS_CALCULATION_OK},
        {"apostrophe in the name", "O'Brien's oil", "100", "1", 50.0, 1040.0, 2.5, 1.0, IDS_CALCULATION_OK},
        {"gas over temperature and pressure, quoted table name", "Test gas", "50", "5.5", 100.0, (1.05 + 10.75) / 2.0,
         (0.019 + 0.02) / 2.0, (0.9995 + 0.994) / 2.0, IDS_CALCULATION_OK},
        {"single concentration: over temperature alone; a NULL viscosity reads as the table's largest", "Nullvisc",
         "75", "1", 100.0, 725.0, 4.0, 1.0, IDS_CALCULATION_OK},
        {"missing corner: the table's largest values", "Holey", "25", "5", 100.0, 20.0, 0.03, 0.95,
         IDS_CALCULATION_OK_BUT_CHECK},
        {"table name that names no table", "Nowhere", "25", "5", 100.0, 0.0, 0.0, 0.0, IDS_CALCULATION_DENSITY_ZERO},
    };
    // Notes on the cases: a concentration of 5, under the lowest grid concentration, is held at
    // the edge values. The gas expectations are means of two table values, so 5.5 bar lies midway
    // between two grid pressures. A missing corner falls back to the table's largest values with a
    // check warning. A table name naming no table gives zero density.
    for (const auto& c : cases) {
        const SubstanceLookupResult result =
            lookup.Calculate(Input(c.fluid, c.temperature, c.pressure, c.concentration));
        ASSERT_EQ(result.status.stringIds, std::vector<unsigned>{c.stringId})
            << c.what << ": " << StatusText(result.status);
        EXPECT_NEAR(result.density, c.density, 1e-9) << c.what;
        EXPECT_NEAR(result.viscosity, c.viscosity, 1e-12) << c.what;
        EXPECT_NEAR(result.compressibility, c.compressibility, 1e-12) << c.what;
        // Accept is disabled only for zero density, and the warning icon shows for anything but a
        // plain success.
        EXPECT_EQ(result.status.acceptEnabled, c.stringId != IDS_CALCULATION_DENSITY_ZERO) << c.what;
        EXPECT_EQ(result.status.warningIcon, c.stringId != IDS_CALCULATION_OK) << c.what;
    }
}

TEST_F(SubstanceLookupTest, RefusesWithTheFirstFailingCheck)
{
    CSubstanceLookup lookup(m_database.GetSession());
    // A NaN concentration compares false against both limits, yet the case below expects it to be
    // reported as out of range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Expected order: empty temperature and pressure are reported together, joined by a newline.
    // Then come the fluid checks, then the pressure, concentration and temperature ranges, each
    // stopping the lookup. An empty pressure and one of 0 differ: 0 bar is entered and falls below
    // the range 1 to 10. Limits of 0 and 0 switch a check off.
    const struct {
        const char* what;
        SubstanceLookupInput input;
        const char* status;
    } cases[] = {
        {"no temperature", Input("Testwater", "", "1"), "Please enter a temperature value."},
        {"no pressure", Input("Testwater", "20", ""), "Pressure must be greater than zero."},
        {"neither", Input("Testwater", "", ""),
         "Please enter a temperature value.\nPressure must be greater than zero."},
        {"no fluid", Input("", "20", "1"), "Please select an operating fluid."},
        {"unknown fluid", Input("Ghost", "20", "1"), "Unable to find desired fluid."},
        {"0 bar absolute is below the range", Input("Test gas", "20", "0"),
         "Pressure out of the valid range.\nMin. 1.00 bar abs. to max. 10.00 bar abs. (Input 0.00 bar abs.)"},
        {"pressure is checked first", Input("Test gas", "500", "20"),
         "Pressure out of the valid range.\nMin. 1.00 bar abs. to max. 10.00 bar abs. (Input 20.00 bar abs.)"},
        {"concentration before temperature", Input("Testwater", "500", "1", 60.0),
         "Concentration out of the valid range.\nMin. 0.00 % to max. 50.00 %"},
        {"a concentration that is not a number is out of range", Input("Testwater", "20", "1", nan),
         "Concentration out of the valid range.\nMin. 0.00 % to max. 50.00 %"},
        {"temperature", Input("Testwater", "100.5", "1"),
         "Temperature out of the valid range.\nMin. 0.00 °C to max. 100.00 °C (Input 100.50 °C)"},
        {"limits 0 and 0 check nothing", Input("Testwater", "20", "1e6"), "Calculation successful"},
        {"a pressure too large for its unit counts as not entered",
         [&] {
             // Immediately invoked lambdas let a case change one field of the default input inside
             // the array initialiser. Here 1e308 MPa would exceed the largest double once
             // converted to bar, and such a pressure is treated like an empty one.
             auto input = Input("Testwater", "20", "1e308");
             input.pressureUnit = kMegapascal;
             return input;
         }(),
         "Pressure must be greater than zero."},
        {"a unit the table does not offer",
         [&] {
             auto input = Input("Testwater", "20", "1");
             // Pressure unit 8 has no offered row in this test database, so the unit read fails
             // with the pressure table's word.
             input.pressureUnit = 8;
             return input;
         }(),
         "Unable to open Table 'Pressure'."},
        {"an unknown temperature unit",
         [&] {
             auto input = Input("Testwater", "20", "1");
             input.temperatureUnit = 77;
             return input;
         }(),
         "Unable to open Table 'Temperature'."},
    };
    for (const auto& c : cases) {
        const SubstanceLookupResult result = lookup.Calculate(c.input);
        EXPECT_EQ(StatusText(result.status), c.status) << c.what;
        // A refused input must also disable accept, show the warning icon and leave densityText
        // empty. The case with limits 0 and 0 succeeds and is exempt.
        if (result.status.stringIds != std::vector<unsigned>{IDS_CALCULATION_OK}) {
            EXPECT_FALSE(result.status.acceptEnabled) << c.what;
            EXPECT_TRUE(result.status.warningIcon) << c.what;
            EXPECT_TRUE(result.densityText.empty()) << c.what;
        }
    }
}

TEST_F(SubstanceLookupTest, ConvertsTheOperatingPointWithTheUnitRows)
{
    CSubstanceLookup lookup(m_database.GetSession());
    const struct {
        const char* what;
        int32_t temperatureUnit, pressureUnit, reference;
        const char* temperature;
        const char* pressure;
        char separator;
        double celsius, barAbsolute;
    } cases[] = {
        {"Celsius, gauge", kCelsius, kBar, kGauge, "20", "0", '.', 20.0, 1.013},
        {"Kelvin, absolute", kKelvin, kBar, kAbsolute, "293,15", "2,5", ',', 20.0, 2.5},
        {"Fahrenheit, megapascal", 3, kMegapascal, kAbsolute, "212", "0.5", '.', 100.0, 5.0},
    };
    // The cases show the conversions: 0 bar gauge becomes 1.013 bar absolute, "293,15" K parses
    // with a comma separator to 20 °C, and 212 °F and 0.5 MPa give 100 °C and 5 bar. The separator
    // is also used in the result texts, so the other separator must not appear.
    for (const auto& c : cases) {
        SubstanceLookupInput input = Input("Test gas", c.temperature, c.pressure);
        input.temperatureUnit = c.temperatureUnit;
        input.pressureUnit = c.pressureUnit;
        input.pressureReference = c.reference;
        input.decimalSeparator = c.separator;
        const SubstanceLookupResult result = lookup.Calculate(input);
        EXPECT_NEAR(result.temperatureCelsius, c.celsius, 1e-9) << c.what;
        EXPECT_NEAR(result.pressureBarAbsolute, c.barAbsolute, 1e-12) << c.what;
        EXPECT_EQ(result.compressibilityText.find(c.separator == ',' ? '.' : ','), std::string::npos) << c.what;
    }
}

TEST_F(SubstanceLookupTest, FluidListAndFluidRowBindTheirValues)
{
    CSubstanceLookup lookup(m_database.GetSession());
    std::vector<FluidListRow> rows;
    // The language is bound and rows come back sorted by the search column, so names are
    // alphabetical. The last row, Testwater, carries H2O and aggregate 3.
    ASSERT_TRUE(lookup.QueryFluidList("en", "Medium", rows));
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row.medium);
    EXPECT_EQ(
        names,
        (std::vector<std::string>{"Ghost", "Holey", "Nowhere", "Nullvisc", "O'Brien's oil", "Test gas", "Testwater"}));
    EXPECT_EQ(rows.back().formula, "H2O");
    EXPECT_EQ(rows.back().aggregate, 3);

    ASSERT_TRUE(lookup.QueryFluidList("de", "Medium", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].medium, "Testwasser");

    ASSERT_TRUE(lookup.QueryFluidList("en", "Chem_Formel", rows));
    EXPECT_EQ(rows.front().formula, "Gh");
    EXPECT_EQ(rows.back().formula, "Tg");

    // Neither the language nor the search column can change the command.
    EXPECT_TRUE(lookup.QueryFluidList("EN' OR '1'='1", "Medium", rows));
    EXPECT_TRUE(rows.empty());
    // The return value is ignored: what matters is that the master table survives, shown by the
    // next query returning every name.
    lookup.QueryFluidList("en", "Chem_Formel]; DROP TABLE Key_MDB_Master; --", rows);
    ASSERT_TRUE(lookup.QueryFluidList("en", "Medium", rows));
    EXPECT_EQ(rows.size(), names.size());

    double rosh = 0.0, mw = 0.0;
    // The row is looked up by the bound name, so a name with apostrophes matches itself and the
    // quoted OR text matches nothing.
    ASSERT_TRUE(lookup.QueryFluidRow("Test gas", rosh, mw));
    EXPECT_EQ(rosh, 1.4);
    EXPECT_EQ(mw, 28.5);
    EXPECT_TRUE(lookup.QueryFluidRow("O'Brien's oil", rosh, mw));
    EXPECT_EQ(mw, 300.0);
    EXPECT_FALSE(lookup.QueryFluidRow("Ghost' OR 'a'='a", rosh, mw));
}

// The found fluid's formula, ratio of heats and molecular weight come from
// the master row of the medium whose ranges and table the lookup used; a
// medium without one is not offered, as its gas values would be the page's.
TEST(SubstanceLookupFluidRowTest, TheFoundFluidBringsTheRowOfItsOwnMedium)
{
    CSubstanceDatabase database;
    // Twin appears twice, and the expected values are those of the second master row, the one the
    // range rows lead to. Orphan has a range row but no master row, so it is not found. The range
    // rows name the table 'T gas "quoted"'.
    ASSERT_EQ(database.Open(zb::test::MakeUnitsDatabase(
                  "INSERT INTO Mas_MDB_Medium VALUES (20, 'Twin'), (21, 'Twin'), (22, 'Orphan');"
                  "INSERT INTO Key_MDB_Master VALUES (20, 20, 1, 2, 'T1', 1.1, 11.0, 1),"
                  " (21, 21, 2, 2, 'T2', 1.2, 12.0, 1);"
                  "INSERT INTO Key_MDB_MinMaxValues_ZBT VALUES (20, 21, 2, 1, 10, 0, 0, -10, 90, 'T gas \"quoted\"'),"
                  " (22, 22, 2, 1, 10, 0, 0, -10, 90, 'T gas \"quoted\"');")),
              S_OK);
    CSubstanceLookup lookup(database.GetSession());
    SubstanceLookupInput input;
    input.temperatureText = "20";
    input.pressureText = "2";
    input.temperatureUnit = kCelsius;
    input.pressureUnit = kBar;
    input.pressureReference = kAbsolute;

    const struct {
        const char* fluid;
        const char* status;
        const char* formula;
        double rosh, molecularWeight;
    } cases[] = {
        {"Test gas", "Calculation successful", "Tg", 1.4, 28.5},
        {"Testwasser", "Calculation successful", "H2O", 1.0, 18.0},
        {"Twin", "Calculation successful", "T2", 1.2, 12.0},
        {"Orphan", "Unable to find desired fluid.", "", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fluid);
        input.fluidName = c.fluid;
        input.concentration = 20.0;
        const SubstanceLookupResult result = lookup.Calculate(input);
        EXPECT_EQ(StatusText(result.status), c.status);
        // State bits and the returned fluid name are filled only when a fluid was found. For
        // Orphan they stay zero and empty.
        EXPECT_EQ(result.stateBits != 0, *c.formula != '\0');
        EXPECT_EQ(result.fluidName, *c.formula ? c.fluid : "");
        EXPECT_EQ(result.formula, c.formula);
        EXPECT_EQ(result.rosh, c.rosh);
        EXPECT_EQ(result.molecularWeight, c.molecularWeight);
    }
}

// Air and water of the shipped database, with its own unit rows.
class SubstanceLookupLimitsTest : public ::testing::Test {
protected:
    // Opens the shipped database through its program directory, so its own unit rows and ranges
    // are used.
    void SetUp() override { ASSERT_EQ(m_database.Open(zb::test::BinDir().string() + "/"), S_OK); }

    SubstanceLookupResult Calculate(const char* fluid, const char* temperature, int32_t temperatureUnit,
                                    const char* pressure, int32_t pressureUnit, int32_t reference)
    {
        // A fresh lookup per call keeps no grid or state from the previous one.
        return CSubstanceLookup(m_database.GetSession())
            .Calculate(LookupInput(fluid, temperature, temperatureUnit, pressure, pressureUnit, reference, 100.0));
    }

    CSubstanceDatabase m_database;
};

// Unit IDs of the shipped database's tables, which offer more units than the generated one.
constexpr int32_t kFahrenheit = 3, kRankine = 4, kPascal = 3, kPsi = 6, kAtmosphere = 8;

// A pressure or temperature at a limit of the fluid's range (or at a
// liquid's boiling pressure) is taken however it is typed: gauge or
// absolute, in any unit, with the digits a user types or the page shows.
// What is handed on is the limit itself, so every form looks up what the
// limit typed in bar absolute and degrees C does.
TEST_F(SubstanceLookupLimitsTest, AValueAtALimitIsTakenHoweverItIsTyped)
{
    const struct {
        const char* what;
        const char* fluid;
        const char* temperature;
        int32_t temperatureUnit;
        int32_t pressureUnit;
        const char* absolute;  // one pressure typed absolute
        const char* gauge;  // and gauge
        double celsius, barAbsolute;  // the point taken
    } cases[] = {
        {"air's least pressure", "Air", "20", kCelsius, kBar, "0.5", "-0.513", 20.0, 0.5},
        {"air's greatest pressure", "Air", "20", kCelsius, kBar, "100", "98.987", 20.0, 100.0},
        {"air's least pressure in Pa", "Air", "20", kCelsius, kPascal, "50000", "-51300", 20.0, 0.5},
        {"air's least pressure in atm, as the page shows it", "Air", "20", kCelsius, kAtmosphere, "0.493462",
         "-0.506292", 20.0, 0.5},
        {"air's least pressure, within six significant digits", "Air", "20", kCelsius, kBar, "0.4999988", "-0.5130012",
         20.0, 0.5},
        {"air's least temperature in degrees F", "Air", "-58", kFahrenheit, kBar, "2", "0.987", -50.0, 2.0},
        {"air's greatest temperature in K", "Air", "573.15", kKelvin, kBar, "2", "0.987", 300.0, 2.0},
        {"air's greatest temperature in degrees R", "Air", "1031.67", kRankine, kBar, "2", "0.987", 300.0, 2.0},
        {"water's least pressure", "Water", "20", kCelsius, kBar, "1", "-0.013", 20.0, 1.0},
        {"water's greatest pressure", "Water", "20", kCelsius, kBar, "50", "48.987", 20.0, 50.0},
        {"1 bar in psi as the page shows it", "Water", "20", kCelsius, kPsi, "14.503774", "-0.188549", 20.0, 1.0},
        {"1 bar in psi to five decimals", "Water", "20", kCelsius, kPsi, "14.50377", "-0.18855", 20.0, 1.0},
        {"1 bar in psi with every digit", "Water", "20", kCelsius, kPsi, "14.503773773020923", "-0.18854905904927055",
         20.0, 1.0},
        {"water's least temperature in degrees R", "Water", "491.67", kRankine, kBar, "2", "0.987", 0.0, 2.0},
        {"water's greatest temperature in K", "Water", "473.15", kKelvin, kBar, "20", "18.987", 200.0, 20.0},
        {"water boiling at 100 degrees C", "Water", "100", kCelsius, kBar, "1.01418", "0.00118", 100.0, 1.01418},
        {"water boiling at 121 degrees C", "Water", "121", kCelsius, kBar, "2.050488", "1.037488", 121.0, 2.050488},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char celsius[32], bar[32];
        // "%.17g" round-trips a double exactly, so the reference lookup gets the limit itself in
        // °C and bar absolute.
        std::snprintf(celsius, sizeof celsius, "%.17g", c.celsius);
        std::snprintf(bar, sizeof bar, "%.17g", c.barAbsolute);
        const SubstanceLookupResult limit = Calculate(c.fluid, celsius, kCelsius, bar, kBar, kAbsolute);
        ASSERT_EQ(StatusText(limit.status), "Calculation successful");
        // Each pressure is tried both absolute and gauge. The gauge strings sit 1.013 below the
        // absolute ones, e.g. 0.5 bar absolute and -0.513 bar gauge.
        for (const auto& [reference, pressure] : {std::pair{kAbsolute, c.absolute}, {kGauge, c.gauge}}) {
            SCOPED_TRACE(pressure);
            const SubstanceLookupResult result =
                Calculate(c.fluid, c.temperature, c.temperatureUnit, pressure, c.pressureUnit, reference);
            EXPECT_EQ(StatusText(result.status), "Calculation successful");
            EXPECT_TRUE(result.status.acceptEnabled);
            // Exact comparisons: an accepted value within six significant digits of a limit, such
            // as 0.4999988 bar, must be snapped to the limit itself, giving bit-identical results.
            EXPECT_EQ(result.temperatureCelsius, c.celsius);
            EXPECT_EQ(result.pressureBarAbsolute, c.barAbsolute);
            EXPECT_EQ(result.density, limit.density);
            EXPECT_EQ(result.viscosity, limit.viscosity);
            EXPECT_EQ(result.compressibility, limit.compressibility);
        }
    }
}

// A liquid's boiling pressure is the largest of the grid rows around its
// temperature. A grid temperature typed in another unit, a hair off the row,
// is bounded by that row alone, as it is typed in degrees C: 99 degrees C
// (boiling at 0.98 bar) is not held to the 1.01 bar of 100 degrees C.
TEST_F(SubstanceLookupLimitsTest, AGridTemperatureInAnotherUnitIsBoundedByItsOwnRow)
{
    const SubstanceLookupResult celsius = Calculate("Water", "99", kCelsius, "1", kBar, kAbsolute);
    ASSERT_EQ(StatusText(celsius.status), "Calculation successful");
    // 669.87 °R, 210.2 °F and 372.15 K all convert to 99 °C within rounding. 1 bar absolute
    // (-0.013 gauge) must pass although it is below the 1.01 bar boiling pressure of the 100 °C
    // row.
    for (const auto& [temperature, unit] :
         {std::pair{"669.87", kRankine}, {"210.2", kFahrenheit}, {"372.15", kKelvin}}) {
        const SubstanceLookupResult result = Calculate("Water", temperature, unit, "-0.013", kBar, kGauge);
        EXPECT_EQ(StatusText(result.status), "Calculation successful") << temperature;
        EXPECT_NEAR(result.temperatureCelsius, 99.0, 1e-9) << temperature;
        EXPECT_NEAR(result.density, celsius.density, 1e-9) << temperature;
    }
}

// A value beyond a limit, further than six significant digits, is refused;
// the message shows it with the decimals that tell it from the limits.
TEST_F(SubstanceLookupLimitsTest, AValueBeyondALimitIsRefusedWithTheDigitsThatTellItFromTheLimit)
{
    const std::string air = "Pressure out of the valid range.\nMin. 0.50 bar abs. to max. 100.00 bar abs. (Input ";
    const std::string water = "Pressure out of the valid range.\nMin. 1.00 bar abs. to max. 50.00 bar abs. (Input ";
    const std::string airTemperature = "Temperature out of the valid range.\nMin. -50.00 °C to max. 300.00 °C (Input ";
    const struct {
        const char* what;
        const char* fluid;
        const char* temperature;
        int32_t temperatureUnit;
        const char* pressure;
        int32_t pressureUnit;
        int32_t reference;
        std::string status;
    } cases[] = {
        {"air at -0.6 bar gauge", "Air", "20", kCelsius, "-0.6", kBar, kGauge, air + "0.41 bar abs.)"},
        {"air at 0.4999 bar", "Air", "20", kCelsius, "-0.5131", kBar, kGauge, air + "0.4999 bar abs.)"},
        {"air at 0.4995 bar", "Air", "20", kCelsius, "0.4995", kBar, kAbsolute, air + "0.4995 bar abs.)"},
        {"air beyond six significant digits", "Air", "20", kCelsius, "0.499997", kBar, kAbsolute,
         air + "0.499997 bar abs.)"},
        {"air above its greatest pressure", "Air", "20", kCelsius, "98.988", kBar, kGauge, air + "100.001 bar abs.)"},
        {"air below its least pressure in psi", "Air", "20", kCelsius, "7.25", kPsi, kAbsolute,
         air + "0.4999 bar abs.)"},
        {"1 bar rounded to 14.5 psi", "Water", "20", kCelsius, "14.5", kPsi, kAbsolute, water + "0.9997 bar abs.)"},
        {"water below its boiling pressure at 100 degrees C", "Water", "100", kCelsius, "0.0011", kBar, kGauge,
         "Pressure out of the valid range.\nMin. 1.01 bar abs. to max. 50.00 bar abs. (Input 1.0141 bar abs.)"},
        {"air below its least temperature in degrees F", "Air", "-58.01", kFahrenheit, "1", kBar, kAbsolute,
         airTemperature + "-50.01 °C)"},
        {"air above its greatest temperature", "Air", "300.004", kCelsius, "1", kBar, kAbsolute,
         airTemperature + "300.004 °C)"},
    };
    // Worked inputs: -0.6 bar gauge is 0.413 bar absolute, shown as 0.41. 98.988 gauge is 100.001,
    // which differs from 100.00 only at three decimals. 14.5 psi is 0.9997 bar. 0.0011 gauge at
    // 100 °C is 1.0141 bar absolute, under that row's boiling pressure.
    for (const auto& c : cases) {
        const SubstanceLookupResult result =
            Calculate(c.fluid, c.temperature, c.temperatureUnit, c.pressure, c.pressureUnit, c.reference);
        EXPECT_EQ(StatusText(result.status), c.status) << c.what;
        EXPECT_FALSE(result.status.acceptEnabled) << c.what;
        EXPECT_TRUE(result.densityText.empty()) << c.what;
    }
}

TEST(LookupStatusTextTest, FillsOnlyTheKnownPlaceholders)
{
    SubstanceLookupStatus status;
    status.stringIds = {1, 2};
    status.numbers = {1.005, 2.0};
    status.word = "Flow";
    // Placeholders take numbers in order and the word for %s, and %% gives a literal percent sign.
    // %d, %n and a lone % stay as text, and texts of several IDs are joined by newlines. 1.005
    // prints as 1.00 because its double lies just below 1.005.
    const auto text = FormatLookupStatus(
        status, [](int32_t id) -> std::string { return id == 1 ? "%0.02f to %.1f %% %s" : "%d %n %"; });
    EXPECT_EQ(text, "1.00 to 2.0 % Flow\n%d %n %");
}

// A checked input (the last number) gets the decimals that tell it from the
// limits before it; one equal to a limit, or apart from it only beyond a
// double's 15 significant digits, keeps the format's.
TEST(LookupStatusTextTest, TheInputShowsTheDecimalsThatTellItFromItsLimits)
{
    const struct {
        std::vector<double> numbers;
        char separator;
        const char* text;
    } cases[] = {
        {{0.5, 100.0, 0.413}, '.', "0.50 to 100.00 (0.41)"},
        {{0.5, 100.0, 0.4995}, '.', "0.50 to 100.00 (0.4995)"},
        {{0.5, 100.0, 0.4995}, ',', "0,50 to 100,00 (0,4995)"},
        {{0.5, 100.0, 100.00049}, '.', "0.50 to 100.00 (100.0005)"},
        {{0.0, 100.0, -0.001}, '.', "0.00 to 100.00 (-0.001)"},
        {{-273.15, 1000.0, -273.151}, '.', "-273.15 to 1000.00 (-273.151)"},
        {{-273.15, 1000.0, -273.15}, '.', "-273.15 to 1000.00 (-273.15)"},
        {{-273.15, 1000.0, std::nextafter(-273.15, -1000.0)}, '.', "-273.15 to 1000.00 (-273.15)"},
    };
    // The input is widened until it differs from the limits: 0.413 needs two decimals, 0.4995
    // four, and 100.00049 is shown as 100.0005. A value one ulp below -273.15 differs only beyond
    // 15 significant digits and keeps the format's two decimals. A comma separator replaces the
    // point in every number.
    for (const auto& c : cases) {
        SubstanceLookupStatus status;
        status.stringIds = {1};
        status.numbers = c.numbers;
        status.lastNumberIsInput = true;
        EXPECT_EQ(FormatLookupStatus(
                      status, [](unsigned) -> std::string { return "%0.02f to %0.02f (%0.02f)"; }, c.separator),
                  c.text);
    }
}

}  // namespace
