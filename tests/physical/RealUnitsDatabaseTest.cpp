// The unit-and-substance database of the build (bin/Units.mdb).
#include "UnitsFixture.h"

#include "common/numbertext/NumberText.h"
#include "common/recordset/CDynamicRecordSetOleDb.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/CSubstanceLookup.h"
#include "physical/SavedUnit.h"
#include "physical/UnitTable.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using zb::test::StatusText;

// Row IDs and reference codes for the lookup input: the °C and bar rows, and 1 gauge, 2 absolute,
// the same pressure codes ProcessInputValues' cases use.
constexpr int32_t kCelsius = 1, kBar = 2, kGauge = 1, kAbsolute = 2;

// The internal value of a number in a unit without a reference density.
double PlainInternalValue(const UnitValue& unit)
{
    // Without a reference density a flagged unit converts as unflagged; this is handed to
    // ResolveSavedUnit as the way to recompute an internal value for a candidate unit.
    return UnitValue::ToNormValue(unit, nullptr);
}

// The database opens once per suite in SetUpTestSuite and is shared through s_database by every
// test of the fixture and by the free helpers below; TearDownTestSuite releases it.
class RealUnitsDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_database = std::make_unique<CSubstanceDatabase>();
        // Open takes the directory holding Units.mdb, with a trailing slash, and must report S_OK.
        ASSERT_EQ(s_database->Open(zb::test::BinDir().string() + "/"), S_OK);
    }
    static void TearDownTestSuite() { s_database.reset(); }

public:
    // Static so that free helpers such as BoilingPressure can query the shared database without a
    // fixture instance.
    static const zb::Session& Session() { return s_database->GetSession(); }

    static std::unique_ptr<CSubstanceDatabase> s_database;
};

std::unique_ptr<CSubstanceDatabase> RealUnitsDatabaseTest::s_database;

// The least pressure at which a liquid's table lets it be liquid at a grid
// temperature (its boiling pressure rounded up).
double BoilingPressure(const std::string& table, double temperature)
{
    // The rows at exactly this temperature come sorted by druck descending, so the first is the
    // greatest pressure listed; with no row at that temperature the helper gives -1.0, which
    // lowestPressure's std::max with the range minimum discards.
    CDynamicRecordSetOleDb rows;
    EXPECT_TRUE(rows.Execute(RealUnitsDatabaseTest::Session(),
                             "SELECT druck FROM [" + table + "] WHERE temp = ? ORDER BY druck DESC", {temperature}));
    return rows.MoveNext() ? rows.GetDouble("druck") : -1.0;
}

std::string Number(double x)
{
    char text[64];
    // The lookup takes its inputs as text; %.10g writes up to ten significant digits and drops
    // trailing zeros, so a bound such as 4.7616 stays "4.7616".
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// Water at a temperature in degrees C and a pressure in bar.
SubstanceLookupInput Water(const char* temperature, const char* pressure, int32_t reference)
{
    // Temperature in the °C row and pressure in the bar row; the reference says whether the
    // pressure text is gauge or absolute.
    SubstanceLookupInput input;
    input.fluidName = "Water";
    input.temperatureText = temperature;
    input.temperatureUnit = kCelsius;
    input.pressureText = pressure;
    input.pressureUnit = kBar;
    input.pressureReference = reference;
    return input;
}

TEST_F(RealUnitsDatabaseTest, WaterAtTwentyDegreesAndAtmosphericPressure)
{
    CSubstanceLookup lookup(s_database->GetSession());
    // Gauge 0 is atmospheric pressure; the liquid's compressibility comes back exactly 1.0.
    const SubstanceLookupResult result = lookup.Calculate(Water("20", "0", kGauge));
    EXPECT_EQ(StatusText(result.status), "Calculation successful");
    EXPECT_NEAR(result.density, 998.2, 0.05);
    EXPECT_NEAR(result.viscosity, 1.0016, 0.00005);
    EXPECT_EQ(result.compressibility, 1.0);
    // The open database reports some revision text other than "?".
    EXPECT_NE(s_database->GetRevision(), "?");
}

// Water boils at 4.76 bar abs at 150 degC: below that it is steam, not the
// saturated liquid.
TEST_F(RealUnitsDatabaseTest, WaterThatWouldBoilIsRefused)
{
    CSubstanceLookup lookup(s_database->GetSession());
    // 1 bar gauge at 150 °C is 1 + 1.013 = 2.013 bar absolute, below the boiling pressure 4.7616.
    // The status carries one error ID and three numbers, the boiling pressure first and the
    // entered pressure made absolute last; accepting stays disabled and no density text is
    // produced.
    SubstanceLookupResult result = lookup.Calculate(Water("150", "1", kGauge));
    EXPECT_EQ(result.status.stringIds, std::vector<unsigned>{IDS_ERROR_PRESSURE_OUT_OF_BOUNDS});
    // The size assertion guards the three index reads that follow.
    ASSERT_EQ(result.status.numbers.size(), 3u);
    EXPECT_NEAR(result.status.numbers[0], 4.7616, 0.0001);
    EXPECT_EQ(result.status.numbers[1], 50.0);
    EXPECT_NEAR(result.status.numbers[2], 2.013, 1e-12);
    EXPECT_FALSE(result.status.acceptEnabled);
    EXPECT_TRUE(result.densityText.empty());

    // 6 bar absolute lies above boiling, so the same temperature now gives liquid water.
    result = lookup.Calculate(Water("150", "6", kAbsolute));
    EXPECT_EQ(StatusText(result.status), "Calculation successful");
    EXPECT_TRUE(result.status.acceptEnabled);
    EXPECT_NEAR(result.density, 917.0, 0.1);
}

// Every fluid of both languages at the centre and the corners of its ranges,
// and just outside each checked range.
TEST_F(RealUnitsDatabaseTest, EveryFluidAnswersInsideItsRangesAndRefusesOutside)
{
    CSubstanceLookup lookup(s_database->GetSession());
    int fluids = 0;
    // Both language lists, "en" and "de", are walked, and each row's ranges are read from the
    // range table joined to the medium by its description.
    for (const char* language : {"en", "de"}) {
        std::vector<FluidListRow> rows;
        ASSERT_TRUE(lookup.QueryFluidList(language, "Medium", rows));
        ASSERT_GE(rows.size(), 12u) << language;
        for (const FluidListRow& row : rows) {
            CDynamicRecordSetOleDb ranges;
            ASSERT_TRUE(ranges.Execute(s_database->GetSession(),
                                       "SELECT r.* FROM Key_MDB_MinMaxValues_ZBT r JOIN Mas_MDB_Medium m ON "
                                       "r.FK_Medium = m.ID WHERE m.Description = ?",
                                       {row.medium}));
            ASSERT_TRUE(ranges.MoveNext()) << row.medium;
            // The first range row found for the medium gives the minimum and maximum of pressure,
            // concentration and temperature.
            const double p[] = {ranges.GetDouble("MinPress"), ranges.GetDouble("MaxPress")};
            const double c[] = {ranges.GetDouble("MinCon"), ranges.GetDouble("MaxCon")};
            const double t[] = {ranges.GetDouble("MinTemp"), ranges.GetDouble("MaxTemp")};
            // The test counts aggregate codes 3 and 6 as liquids; only they must have a positive
            // upper concentration.
            const bool liquid = row.aggregate == 3 || row.aggregate == 6;
            EXPECT_EQ(liquid, c[1] > 0.0) << row.medium << ": gases check no concentration";
            const std::string table = ranges.GetString("Table_Name");
            ++fluids;

            // Every call passes the temperature in °C and the pressure in bar absolute, both
            // written as text.
            auto calculate = [&](double temperature, double pressure, double concentration) {
                SubstanceLookupInput input;
                input.fluidName = row.medium;
                input.temperatureText = Number(temperature);
                input.temperatureUnit = kCelsius;
                input.pressureText = Number(pressure);
                input.pressureUnit = kBar;
                input.pressureReference = kAbsolute;
                input.concentration = concentration;
                return lookup.Calculate(input);
            };
            // A liquid's lowest pressure is where it stops boiling.
            const auto lowestPressure = [&](double temperature) {
                // For a liquid the lowest pressure tried is its boiling pressure where that lies
                // above the range minimum.
                return liquid ? std::max(p[0], BoilingPressure(table, temperature)) : p[0];
            };
            // Corners 0 to 3 pick the temperature by bit 0 and pressure with concentration
            // together by bit 1: corner 1 is the highest temperature at its lowest pressure and
            // least concentration, corner 2 the lowest temperature at the highest pressure and
            // concentration. Corner 4 is the centre of all three ranges.
            for (int corner = 0; corner < 5; ++corner) {
                const bool centre = corner == 4;
                const double temperature = centre ? (t[0] + t[1]) / 2 : t[corner & 1];
                const double pressure =
                    centre ? (p[0] + p[1]) / 2 : ((corner >> 1) & 1 ? p[1] : lowestPressure(temperature));
                const double concentration = centre ? (c[0] + c[1]) / 2 : c[(corner >> 1) & 1];
                const auto result = calculate(temperature, pressure, concentration);
                EXPECT_EQ(StatusText(result.status), "Calculation successful")
                    << row.medium << " at " << temperature << " degC, " << pressure << " bar, " << concentration;
                EXPECT_GT(result.density, 0.0) << row.medium;
                EXPECT_GT(result.compressibility, 0.0) << row.medium;
            }
            const double mid[] = {(t[0] + t[1]) / 2, (p[0] + p[1]) / 2, (c[0] + c[1]) / 2};
            // Each range is left by 0.01 on either side with the other two values at their
            // centres, and exactly the one matching error ID must come back.
            for (const double outside : {t[0] - 0.01, t[1] + 0.01})
                EXPECT_EQ(calculate(outside, mid[1], mid[2]).status.stringIds,
                          std::vector<unsigned>{IDS_ERROR_TEMPERATURE_OUT_OF_BOUNDS})
                    << row.medium << " " << outside;
            for (const double outside : {p[0] - 0.01, p[1] + 0.01})
                EXPECT_EQ(calculate(mid[0], outside, mid[2]).status.stringIds,
                          std::vector<unsigned>{IDS_ERROR_PRESSURE_OUT_OF_BOUNDS})
                    << row.medium << " " << outside;
            // A liquid 0.001 bar below its boiling pressure must be refused as out of bounds at
            // the lowest, middle and highest temperature.
            if (liquid) {
                for (const double temperature : {t[0], mid[0], t[1]}) {
                    const double boiling = BoilingPressure(table, temperature) - 0.001;
                    EXPECT_EQ(calculate(temperature, boiling, mid[2]).status.stringIds,
                              std::vector<unsigned>{IDS_ERROR_PRESSURE_OUT_OF_BOUNDS})
                        << row.medium << " boiling at " << temperature;
                }
                for (const double outside : {c[0] - 0.01, c[1] + 0.01})
                    EXPECT_EQ(calculate(mid[0], mid[1], outside).status.stringIds,
                              std::vector<unsigned>{IDS_ERROR_CONCENTRATION_OUT_OF_BOUNDS})
                        << row.medium << " " << outside;
            }
        }
    }
    // At least 24 fluids counted over both languages together.
    EXPECT_GE(fluids, 24);
}

// Every unit row converts a value to the internal unit and back unchanged,
// and a few well-known values come out as their definitions say.
TEST_F(RealUnitsDatabaseTest, EveryUnitConvertsToTheInternalUnitAndBack)
{
    // The reference density handed to flagged units, so 1 cSt becomes 0.8 internal.
    const double density = 0.8;
    std::vector<UnitValue> all;
    // ApplyUnitRow turns each listed row into a UnitValue; the rows of all five tables land in one
    // vector.
    auto collect = [&](const auto& row) {
        UnitValue unit;
        ApplyUnitRow(row, *s_database, unit);
        all.push_back(unit);
    };
    auto& session = s_database->GetSession();
    ASSERT_EQ(ListUnitTable<CFactorUTemperatureAccessor>(session, collect), S_OK);
    ASSERT_EQ(ListUnitTable<CFactorUPressureAccessor>(session, collect), S_OK);
    ASSERT_EQ(ListUnitTable<CFactorUDensityAccessor>(session, collect), S_OK);
    ASSERT_EQ(ListUnitTable<CFactorUViscosityAccessor>(session, collect), S_OK);
    ASSERT_EQ(ListUnitTable<CFactorUFlowRateAccessor>(session, collect), S_OK);
    ASSERT_GE(all.size(), 30u);
    // Each unit is round-tripped at three values, a negative among them for the units with an
    // offset; the tolerance is relative 1e-12, absolute below magnitude 1. Every conversion factor
    // must also be positive.
    for (UnitValue unit : all) {
        for (const double value : {12.345, -40.0, 0.001}) {
            unit.value = value;
            unit.normvalue = UnitValue::ToNormValue(unit, &density);
            EXPECT_NEAR(UnitValue::FromNormValue(unit, &density), value, 1e-12 * std::fmax(1.0, std::fabs(value)))
                << unit.unitname;
        }
        EXPECT_GT(unit.conversionfactor, 0.0) << unit.unitname;
    }

    // The internal units as these rows define them: 0 °C, 273.15 K and 32 °F all give 273.0; 1 atm
    // gives 1.01325 and 14.5037738 psi gives 1.0; 1000 kg/m3 gives 1.0; 1 Pa.s gives 1000; 1 lb/h
    // gives 0.45359237, and the volume rows carry a factor of 1000.
    const struct {
        const char* what;
        int32_t id;
        int table;  // 0 temperature, 1 pressure, 2 density, 3 viscosity, 4 flow
        double value, internal;
    } known[] = {
        {"0 degC", 1, 0, 0.0, 273.0},          {"273.15 K", 2, 0, 273.15, 273.0},
        {"32 degF", 3, 0, 32.0, 273.0},        {"212 degF", 3, 0, 212.0, 373.0},
        {"1 atm", 8, 1, 1.0, 1.01325},         {"14.5037738 psi", 6, 1, 14.5037738, 1.0},
        {"1000 kg/m3", 29, 2, 1000.0, 1.0},    {"62.42796 lb/ft3", 31, 2, 62.42796, 1.0},
        {"1 mPa.s", 1, 3, 1.0, 1.0},           {"1 Pa.s", 2, 3, 1.0, 1000.0},
        {"1 cSt at 0.8 kg/l", 5, 3, 1.0, 0.8}, {"1 kg/h", 74, 4, 1.0, 1.0},
        {"1 m3/h liquid", 2, 4, 1.0, 1000.0},  {"1 m3/h gas", 7, 4, 1.0, 1000.0},
        {"1 lb/h", 78, 4, 1.0, 0.45359237},
    };
    for (const auto& k : known) {
        UnitValue unit;
        bool found = false;
        // read takes an accessor of the right table by value, fills it by ID and applies it to
        // unit; whether the row was found is asserted after the switch.
        auto read = [&](auto row) {
            found = ReadUnitById(session, k.id, row);
            ApplyUnitRow(row, *s_database, unit);
        };
        switch (k.table) {
        case 0: read(CFactorUTemperatureAccessor()); break;
        case 1: read(CFactorUPressureAccessor()); break;
        case 2: read(CFactorUDensityAccessor()); break;
        case 3: read(CFactorUViscosityAccessor()); break;
        default: read(CFactorUFlowRateAccessor()); break;
        }
        ASSERT_TRUE(found) << k.what;
        unit.value = k.value;
        // Relative tolerance of 1e-7 of the expected internal value.
        EXPECT_NEAR(UnitValue::ToNormValue(unit, &density), k.internal, 1e-7 * std::fabs(k.internal)) << k.what;
    }
}

// Rows that are not offered are data too: their factors are the units' own.
TEST_F(RealUnitsDatabaseTest, UnitsNotOfferedHaveTheirDefinedFactors)
{
    const struct {
        const char* table;
        const char* factorColumn;
        const char* dimension;
        double factor;
    } units[] = {
        {"Key_MDB_Factor_UPressure", "Factor_UPress", "mmH2O", 9.80665e-5},
        {"Key_MDB_Factor_UFlowRate", "Factor_UFlowRate", "g/h", 1e-3},
        {"Key_MDB_Factor_UViscosity", "Factor_UViscosity", "µPa.s", 1e-3},
        {"Key_MDB_Factor_UDensity", "Factor_UDensity", "kg/l", 1.0},
    };
    for (const auto& unit : units) {
        CDynamicRecordSetOleDb rows;
        // Each row is found by its Dimension with Pelluvor 0, and its factor must match the unit's
        // definition to a relative 1e-9, e.g. 9.80665e-5 for mmH2O.
        ASSERT_TRUE(rows.Execute(Session(),
                                 std::string("SELECT * FROM ") + unit.table + " WHERE Dimension = ? AND Pelluvor = 0",
                                 {std::string(unit.dimension)}))
            << unit.dimension;
        ASSERT_TRUE(rows.MoveNext()) << unit.dimension;
        EXPECT_NEAR(rows.GetDouble(unit.factorColumn), unit.factor, 1e-9 * unit.factor) << unit.dimension;
        EXPECT_EQ(rows.GetDouble("a"), 0.0) << unit.dimension;
    }
}

TEST_F(RealUnitsDatabaseTest, OrderAndFlagsTheProgramRelyOn)
{
    auto& session = s_database->GetSession();
    std::vector<int32_t> temperatures, pressures, viscosities;
    // The listing order must put ID 1 first among temperatures, 2 among pressures and 1 among
    // viscosities; a listing that fails shows up as an empty list at the assertion below.
    ListUnitTable<CFactorUTemperatureAccessor>(session, [&](const auto& row) { temperatures.push_back(row.ID); });
    ListUnitTable<CFactorUPressureAccessor>(session, [&](const auto& row) { pressures.push_back(row.ID); });
    ListUnitTable<CFactorUViscosityAccessor>(session, [&](const auto& row) { viscosities.push_back(row.ID); });
    ASSERT_FALSE(temperatures.empty() || pressures.empty() || viscosities.empty());
    EXPECT_EQ(temperatures.front(), 1);
    EXPECT_EQ(pressures.front(), 2);
    EXPECT_EQ(viscosities.front(), 1);
    CFactorUViscosityAccessor viscosity;
    ASSERT_TRUE(ReadUnitById(session, 1, viscosity));
    EXPECT_STREQ(viscosity.Dimension, "mPa.s");
    const struct {
        int32_t id;
        const char* aggregate;
        const char* flowType;
    } flows[] = {{74, "LG", "M"}, {2, "L", "V"}, {7, "G", "V"}};
    // Rows 2 and 7 are the liquid and the gas m³/h of the known values above; their aggregate and
    // flow type strings are pinned here with those of row 74 and of density rows 27 and 29.
    for (const auto& f : flows) {
        CFactorUFlowRateAccessor row;
        ASSERT_TRUE(ReadUnitById(session, f.id, row)) << f.id;
        EXPECT_STREQ(row.Aggregate, f.aggregate) << f.id;
        EXPECT_STREQ(row.FlowType, f.flowType) << f.id;
    }
    for (int32_t id : {27, 29}) {
        CFactorUDensityAccessor row;
        ASSERT_TRUE(ReadUnitById(session, id, row)) << id;
        EXPECT_STREQ(row.Aggregate, "LG") << id;
    }
}

// A project file's unit is the row that its ID and label name together, with
// the row's own conversion, whatever the file's says; else the row that its label and conversion
// describe, whichever row its ID names: as older files round conversions to
// six decimals, and with the plain labels that the setting writes. A
// conversion that cannot be read leaves the number unread, in the unit its
// label names.
TEST_F(RealUnitsDatabaseTest, ASavedUnitIsTheOneItsLabelAndConversionDescribe)
{
    constexpr double kLbPerHour = 0.45359237, kPsi = 0.0689475729316836;
    // Columns: the saved category, ID, label, factor, offset and flags, then the expected ID,
    // label, factor and offset and ResolveSavedUnit's return. "psi at the row of bar" saves ID 2
    // with label psi and factor 0.068948; label and factor match row 6 to six decimals, so row 6
    // and its full factor are taken. "lb/h by 0 at the row of kg/h" cannot be read and returns
    // false, yet takes row 78, which its label names.
    const struct {
        const char* what;
        int32_t category;
        int32_t index;
        const char* label;
        double factor, offset;
        int32_t flags;
        int32_t resolvedIndex;
        const char* resolvedLabel;
        double resolvedFactor, resolvedOffset;
        bool readable;
    } cases[] = {
        // The row's own conversion converts from then on, not the file's six decimals.
        {"psi at its row, six decimals", USERUNIT_PRESSURE, 6, "psi", 0.068948, 0.0, 0, 6, "psi", kPsi, 0.0, true},
        {"psi at the row of bar", USERUNIT_PRESSURE, 2, "psi", 0.068948, 0.0, 0, 6, "psi", kPsi, 0.0, true},
        {"a plain label at its row", USERUNIT_DENSITY, 31, "lb/ft3", 0.016018, 0.0, 0, 31, "lb/ft3",
         0.016018463373960144, 0.0, true},
        {"a plain label at another row", USERUNIT_DENSITY, 29, "lb/ft3", 0.016018, 0.0, 0, 31, "lb/ft³",
         0.016018463373960144, 0.0, true},
        {"another edition's label of kg/h", USERUNIT_MASSFLOW, 74, "kg/hr", 1.0, 0.0, 0, 74, "kg/hr", 1.0, 0.0, true},
        {"a label of another row at a row with variant labels", USERUNIT_MASSFLOW, 74, "t/h", 1000.0, 0.0, 0, 77, "t/h",
         1000.0, 0.0, true},
        {"cSt at the row of mPa.s", USERUNIT_VISCOSITY, 1, "cSt", 1.0, 0.0, 1, 5, "cSt", 1.0, 0.0, true},
        {"a liquid's volume at a mass row", USERUNIT_VOLUMEFLOW, 74, "m³/h", 1000.0, 0.0, 0, 2, "m³/h", 1000.0, 0.0,
         true},
        // The ID and the label name the row: the conversion is damaged.
        {"psi at its row, another factor", USERUNIT_PRESSURE, 6, "psi", 0.07, 0.0, 0, 6, "psi", kPsi, 0.0, true},
        {"degrees F from 273.15 K at its row", USERUNIT_TEMPERATURE, 3, "°F", 5.0 / 9.0, 255.37222222222223, 0, 3, "°F",
         0.5555555555555556, 255.22222222222223, true},
        {"degrees C without its offset", USERUNIT_TEMPERATURE, 1, "°C", 1.0, 0.0, 0, 1, "°C", 1.0, 273.0, true},
        {"kg/m3 by 1e-308", USERUNIT_DENSITY, 29, "kg/m³", 1e-308, 0.0, 0, 29, "kg/m³", 0.001, 0.0, true},
        {"kg/m3 by 1e308", USERUNIT_DENSITY, 29, "kg/m3", 1e308, 0.0, 0, 29, "kg/m³", 0.001, 0.0, true},
        {"lb/h by 0", USERUNIT_MASSFLOW, 78, "lb/h", 0.0, 0.0, 0, 78, "lb/h", kLbPerHour, 0.0, true},
        {"psi by -1", USERUNIT_PRESSURE, 6, "psi", -1.0, 0.0, 0, 6, "psi", kPsi, 0.0, true},
        // An ID that names no row: the label and the conversion.
        {"kg/m3 at an ID without a row", USERUNIT_DENSITY, 9999, "kg/m³", 0.001, 0.0, 0, 29, "kg/m³", 0.001, 0.0, true},
        {"kg/m3 at ID 0", USERUNIT_DENSITY, 0, "kg/m3", 0.001, 0.0, 0, 29, "kg/m³", 0.001, 0.0, true},
        {"a row this edition lacks", USERUNIT_TEMPERATURE, 99, "°X", 2.0, 0.0, 0, 99, "°X", 2.0, 0.0, true},
        // A row that the lists lack: its own conversion where the saved one is it to six decimals.
        {"mmH2O by six decimals", USERUNIT_PRESSURE, 10, "mmH2O", 0.000098, 0.0, 0, 10, "mmH2O", 9.80665e-05, 0.0,
         true},
        {"mmH2O by another factor", USERUNIT_PRESSURE, 10, "mmH2O", 0.0001, 0.0, 0, 10, "mmH2O", 0.0001, 0.0, true},
        {"mmH2O by six decimals under another label", USERUNIT_PRESSURE, 10, "mmWS", 0.000098, 0.0, 0, 10, "mmWS",
         0.000098, 0.0, true},
        {"a user unit", USERUNIT_PRESSURE, 0, "* psi", 0.07, 0.0, 0, 0, "* psi", 0.07, 0.0, true},
        {"a user unit by 1e308", USERUNIT_DENSITY, 0, "* kg/m3", 1e308, 0.0, 0, 0, "* kg/m3", 1e308, 0.0, true},
        // ID and label apart: the conversion tells, or makes a user unit.
        {"degrees F from 273.15 K at the row of degrees C", USERUNIT_TEMPERATURE, 1, "°F", 5.0 / 9.0,
         255.37222222222223, 0, 0, "* °F", 5.0 / 9.0, 255.37222222222223, true},
        {"another edition's label of kg/h, another factor", USERUNIT_MASSFLOW, 74, "kg/hr", 2.0, 0.0, 0, 0, "* kg/hr",
         2.0, 0.0, true},
        // A conversion that cannot be read, without a row named twice.
        {"lb/h by 0 at the row of kg/h", USERUNIT_MASSFLOW, 74, "lb/h", 0.0, 0.0, 0, 78, "lb/h", kLbPerHour, 0.0,
         false},
        {"kg/m3 by 0 at an ID without a row", USERUNIT_DENSITY, 9999, "kg/m3", 0.0, 0.0, 0, 29, "kg/m³", 0.001, 0.0,
         false},
        {"degrees F with an infinite offset at the row of degrees C", USERUNIT_TEMPERATURE, 1, "°F", 5.0 / 9.0,
         HUGE_VAL, 0, 3, "°F", 0.5555555555555556, 255.22222222222223, false},
        {"a user unit by 0", USERUNIT_DENSITY, 0, "* kg/m3", 0.0, 0.0, 0, 0, "", 0.0, 0.0, false},
        {"a label without a row at the row of kg/m3", USERUNIT_DENSITY, 29, "kg/m4", -1.0, 0.0, 0, 0, "", 0.0, 0.0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved with the internal value that the number has in the unit it resolves to.
        const double internal = 12.5 * c.resolvedFactor + c.resolvedOffset;
        UnitValue value = zb::test::MakeUnitValue(12.5, internal, c.label, c.index, c.factor, c.offset, c.flags);
        // Flags, value and internal value come back as saved in each case; only the ID, label,
        // factor and offset are replaced, and a user unit by 0 loses label and conversion.
        EXPECT_EQ(ResolveSavedUnit(value, c.category, *s_database, PlainInternalValue), c.readable);
        EXPECT_EQ(value.unitindex, c.resolvedIndex);
        EXPECT_EQ(value.unitname, c.resolvedLabel);
        EXPECT_EQ(value.conversionfactor, c.resolvedFactor);
        EXPECT_EQ(value.conversionoffset, c.resolvedOffset);
        EXPECT_EQ(value.conversionflags, c.flags);
        EXPECT_EQ(value.value, 12.5);
        EXPECT_EQ(value.normvalue, internal);
    }
}

// A saved unit that says two things is not read as a third: a label of
// another quantity's list (a volume unit on a mass flow, a temperature unit
// on a density) leaves the number unread without a unit, and so does a
// conversion that its ID and label contradict where their row does not give
// the internal value saved; the row is taken where it does, or where the
// conversion cannot be read at all.
TEST_F(RealUnitsDatabaseTest, ASavedUnitThatSaysTwoThingsIsNotReadAsAThird)
{
    constexpr double kGasDensity = 0.0012;  // kg/dm3, which the test's internal values multiply a volume by
    // Recomputes an internal value as the plain conversion times kGasDensity, so volume-flow
    // candidates are judged against a mass.
    const auto volumeTimesDensity = [](const UnitValue& unit) {
        return UnitValue::ToNormValue(unit, nullptr) * kGasDensity;
    };
    const struct {
        const char* what;
        int32_t category;
        int32_t index;
        const char* label;
        double factor, offset;
        double internal;  // saved with the value 1000
        bool readable;
        int32_t resolvedIndex;  // 0: no unit
        double resolvedFactor;
    } cases[] = {
        {"m3/h at its row on a mass flow", USERUNIT_MASSFLOW, 2, "m³/h", 1000.0, 0.0, 998200.0, false, 0, 0.0},
        {"m3/h at the row of kg/h on a mass flow", USERUNIT_MASSFLOW, 74, "m3/h", 1000.0, 0.0, 998200.0, false, 0, 0.0},
        {"l/min at ID 0 on a mass flow", USERUNIT_MASSFLOW, 0, "l/min", 60.0, 0.0, 60000.0, false, 0, 0.0},
        {"kg/h at its row on a volume flow", USERUNIT_VOLUMEFLOW, 74, "kg/h", 1.0, 0.0, 1000.0, false, 0, 0.0},
        {"degrees C on a density", USERUNIT_DENSITY, 1, "°C", 1.0, 273.0, 1273.0, false, 0, 0.0},
        {"kg/m3 on a temperature", USERUNIT_TEMPERATURE, 29, "kg/m³", 0.001, 0.0, 1.0, false, 0, 0.0},
        {"bar on a viscosity", USERUNIT_VISCOSITY, 2, "bar", 1.0, 0.0, 1000.0, false, 0, 0.0},
        {"kg/s with the factor of kg/h, sized so", USERUNIT_MASSFLOW, 76, "kg/s", 1.0, 0.0, 1000.0, false, 76, 3600.0},
        {"kg/s with the factor of kg/h, sized in kg/s", USERUNIT_MASSFLOW, 76, "kg/s", 1.0, 0.0, 3600000.0, true, 76,
         3600.0},
        {"kg/m3 by 0.002, sized so", USERUNIT_DENSITY, 29, "kg/m³", 0.002, 0.0, 2.0, false, 29, 0.001},
        {"kg/m3 by 0.002, sized in kg/m3", USERUNIT_DENSITY, 29, "kg/m³", 0.002, 0.0, 1.0, true, 29, 0.001},
        {"kg/m3 by 0.002, no internal value saved", USERUNIT_DENSITY, 29, "kg/m³", 0.002, 0.0, NAN, false, 29, 0.001},
        {"kg/m3 by nan, whatever was saved", USERUNIT_DENSITY, 29, "kg/m³", NAN, 0.0, NAN, true, 29, 0.001},
        {"degrees C without its offset, sized so", USERUNIT_TEMPERATURE, 1, "°C", 1.0, 0.0, 1000.0, false, 1, 1.0},
        {"degrees C by an offset of nan, whatever was saved", USERUNIT_TEMPERATURE, 1, "°C", 1.0, NAN, 1000.0, true, 1,
         1.0},
        {"a user unit with a flow's label on a mass flow", USERUNIT_MASSFLOW, 0, "* m³/h", 2.0, 0.0, 2000.0, true, 0,
         2.0},
        {"a label that no list has", USERUNIT_DENSITY, 99, "kg/Xl", 2.0, 0.0, 2000.0, true, 99, 2.0},
    };
    // Each case saves the value 1000 with the given internal value. A label from another
    // quantity's list leaves no unit: index 0, factor 0, empty label, false. Otherwise the row of
    // ID and label is taken and the return tells whether a conversion reproduces the saved
    // internal value: kg/s at row 76 with factor 3600 gives 3,600,000, so that case reads and the
    // one saved as 1000 does not. A NaN internal cannot be matched and reads false; a NaN factor
    // or offset reads true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitValue value = zb::test::MakeUnitValue(1000.0, c.internal, c.label, c.index, c.factor, c.offset);
        EXPECT_EQ(ResolveSavedUnit(value, c.category, *s_database, PlainInternalValue), c.readable);
        EXPECT_EQ(value.unitindex, c.resolvedIndex);
        EXPECT_EQ(value.conversionfactor, c.resolvedFactor);
        // The label is kept unless the unit is dropped, in which case it becomes empty.
        EXPECT_EQ(value.unitname, c.resolvedFactor == 0.0 ? "" : c.label);
        EXPECT_EQ(value.value, 1000.0);
        // NaN never equals itself, so a NaN saved internal value is checked only by isnan.
        EXPECT_TRUE(value.normvalue == c.internal || std::isnan(c.internal));
    }

    // A volume flow's internal value is a mass flow: its density tells.
    UnitValue volume = zb::test::MakeUnitValue(1000.0, 1000.0 * 1000.0 * kGasDensity, "m³/h", 7, 1.0);
    EXPECT_TRUE(ResolveSavedUnit(volume, USERUNIT_VOLUMEFLOW, *s_database, volumeTimesDensity));
    EXPECT_EQ(volume.conversionfactor, 1000.0);
    volume = zb::test::MakeUnitValue(1000.0, 1000.0 * kGasDensity, "m³/h", 7, 1.0);
    EXPECT_FALSE(ResolveSavedUnit(volume, USERUNIT_VOLUMEFLOW, *s_database, volumeTimesDensity));
}

TEST(RealUnitsDatabaseFileTest, PassesSqliteIntegrityCheck)
{
    // The sqlite3 command-line tool opens Units.mdb read-only; 2>&1 puts any error message into
    // the line read, so the comparison fails on it.
    const std::string command =
        "sqlite3 -readonly '" + (zb::test::BinDir() / "Units.mdb").string() + "' 'PRAGMA integrity_check' 2>&1";
    // The unique_ptr closes the pipe with pclose when the test ends, on either path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char line[256] = {};
    // The first line of output must be exactly "ok\n"; no output at all fails this assertion.
    ASSERT_TRUE(fgets(line, sizeof line, pipe.get()));
    EXPECT_STREQ(line, "ok\n");
}

}  // namespace
