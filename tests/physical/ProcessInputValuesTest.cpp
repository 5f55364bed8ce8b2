// Conversion of the process values to internal values and the converted
// group, without windows.
#include "physical/ProcessInputValues.h"

#include "physical/UserUnit.h"
#include "support/UnitValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zb::test::MakeUnitValue;

TEST(ProcessInputValuesTest, DensityFormulas)
{
    // The cases fix how the formulas work through their numbers: at 1.013 and 273 only the last
    // argument acts, so 2.0 / 0.5 gives 4.0 and the reverse 2.0 · 0.5 gives 1.0; at 293 the
    // density falls by the factor 273/293.
    EXPECT_DOUBLE_EQ(4.0, zb::StandardToOperatingDensity(2.0, 1.013, 273.0, 0.5));
    EXPECT_DOUBLE_EQ(1.0, zb::OperatingToStandardDensity(2.0, 1.013, 273.0, 0.5));
    EXPECT_DOUBLE_EQ(1.293 * 273.0 / 293.0, zb::StandardToOperatingDensity(1.293, 1.013, 293.0, 1.0));
    // Unguarded divisors give IEEE results, shown as such.
    EXPECT_TRUE(std::isinf(zb::StandardToOperatingDensity(2.0, 1.013, 0.0, 1.0)));
    // A zero last argument is a divisor as well and gives infinity.
    EXPECT_TRUE(std::isinf(zb::StandardToOperatingDensity(2.0, 1.013, 273.0, 0.0)));
    // The second argument divides in the reverse formula, so zero there gives infinity.
    EXPECT_TRUE(std::isinf(zb::OperatingToStandardDensity(2.0, 0.0, 273.0, 1.0)));
    // With a zero first argument too the division is 0/0, which gives NaN rather than infinity.
    EXPECT_TRUE(std::isnan(zb::OperatingToStandardDensity(0.0, 0.0, 273.0, 1.0)));
}

// Each case feeds ConvertToInternal one substance and one converted-display setup, then checks the
// internal values and the conv* values shown. Codes as the cases use them: pressure reference 1
// gauge and 2 absolute, density reference 1 standard and 2 operating; aggregate 1 behaves as a
// liquid and 2 as a gas. MakeUnitValue's arguments run value, internal value, label, index,
// factor, offset and flags.
TEST(ProcessInputValuesTest, ConvertsToInternalValuesAndTheConvertedGroup)
{
    const struct {
        const char* what;
        int32_t aggregate;
        UnitValue pressure;
        int32_t pressureReference;
        int32_t convPressureReference;
        UnitValue temperature;
        UnitValue density;
        int32_t densityReference;
        double compressibility;
        UnitValue convDensity;
        int32_t convDensityReference;
        FlowValue flow;
        UnitValue viscosity;
        UnitValue convViscosity;
        // Expected.
        double pressureNorm, convPressure, temperatureNorm, convTemperature, standardDensity, operatingDensity,
            convDensityValue, flowNorm, viscosityNorm, convViscosityValue;
    } cases[] = {
        // clang-format off
        {"gauge pressure stored absolute, shown gauge", 1, MakeUnitValue(2.0), 1, 1, MakeUnitValue(20.0, 0.0, "", 0, 1, 273), MakeUnitValue(1.0), 2, 1.0,
         MakeUnitValue(0), 2, {}, MakeUnitValue(1.0), MakeUnitValue(0), 3.013, 2.0, 293.0, 293.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0},
        {"gauge pressure shown absolute", 1, MakeUnitValue(2.0), 1, 2, MakeUnitValue(20.0), MakeUnitValue(1.0), 2, 1.0, MakeUnitValue(0), 2, {},
         MakeUnitValue(1.0), MakeUnitValue(0), 3.013, 3.013, 20.0, 20.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0},
        {"absolute pressure stays", 1, MakeUnitValue(2.0), 2, 2, MakeUnitValue(0.0), MakeUnitValue(1.0), 2, 1.0, MakeUnitValue(0), 2, {},
         MakeUnitValue(1.0), MakeUnitValue(0), 2.0, 2.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0},
        {"gas at standard density", 2, MakeUnitValue(1.013), 2, 2, MakeUnitValue(273.0), MakeUnitValue(2.0), 1, 0.5, MakeUnitValue(0), 2, {},
         MakeUnitValue(1.0), MakeUnitValue(0), 1.013, 1.013, 273.0, 273.0, 2.0, 4.0, 4.0, 0.0, 1.0, 1.0},
        {"gas at operating density, standard shown", 2, MakeUnitValue(1.013), 2, 2, MakeUnitValue(273.0), MakeUnitValue(2.0), 2, 0.5,
         MakeUnitValue(0), 1, {}, MakeUnitValue(1.0), MakeUnitValue(0), 1.013, 1.013, 273.0, 273.0, 1.0, 2.0, 1.0, 0.0, 1.0, 1.0},
        {"liquid ignores the density reference", 1, MakeUnitValue(1.013), 2, 2, MakeUnitValue(273.0), MakeUnitValue(2.0), 1, 0.5,
         MakeUnitValue(0), 1, {}, MakeUnitValue(1.0), MakeUnitValue(0), 1.013, 1.013, 273.0, 273.0, 2.0, 2.0, 2.0, 0.0, 1.0, 1.0},
        {"kinematic viscosity times the operating density", 1, MakeUnitValue(1.013), 2, 2, MakeUnitValue(273.0), MakeUnitValue(0.8), 2, 1.0,
         MakeUnitValue(0), 2, {}, MakeUnitValue(2.0, 0.0, "", 0, 1, 0, 1), MakeUnitValue(0), 1.013, 1.013, 273.0, 273.0, 0.8, 0.8, 0.8, 0.0, 1.6,
         1.6},
        {"kinematic viscosity shown kinematic", 1, MakeUnitValue(1.013), 2, 2, MakeUnitValue(273.0), MakeUnitValue(0.8), 2, 1.0,
         MakeUnitValue(0), 2, {}, MakeUnitValue(2.0, 0.0, "", 0, 1, 0, 1), MakeUnitValue(0, 0.0, "", 0, 1, 0, 1), 1.013, 1.013, 273.0, 273.0, 0.8, 0.8, 0.8, 0.0,
         1.6, 2.0},
        // clang-format on
    };
    // Trace of the first case: gauge 2.0 is stored as 2.0 + 1.013 = 3.013 absolute and shown gauge
    // again as 2.0; 20 with offset 273 becomes 293 and shows as 293.0 in the display unit
    // MakeUnitValue(0). In the viscosity cases flag 1 multiplies by the operating density, 2.0 ·
    // 0.8 = 1.6, which a flagged display divides back to 2.0 and an unflagged one shows as 1.6.
    for (const auto& c : cases) {
        ProcessInputValues v;
        v.m_substance.aggregate = c.aggregate;
        v.m_substance.pressure = c.pressure;
        v.m_substance.pressurereference = c.pressureReference;
        v.m_substance.temperature = c.temperature;
        v.m_substance.temperatureEntered = v.m_substance.pressureEntered = true;
        v.m_substance.density = c.density;
        v.m_substance.densityreference = c.densityReference;
        v.m_substance.compressibilityfactor = c.compressibility;
        v.m_substance.viscosity = c.viscosity;
        v.m_maxFlow = c.flow;
        v.m_convPressure = MakeUnitValue(0);
        v.m_convPressureReference = c.convPressureReference;
        v.m_convTemperature = MakeUnitValue(0);
        v.m_convDensity = c.convDensity;
        v.m_convDensityReference = c.convDensityReference;
        v.m_convViscosity = c.convViscosity;
        v.ConvertToInternal();
        EXPECT_DOUBLE_EQ(c.pressureNorm, v.m_substance.pressure.normvalue) << c.what;
        // A tolerance here, because 3.013 - 1.013 in binary floating point need not come out as
        // exactly 2.0.
        EXPECT_NEAR(c.convPressure, v.m_convPressure.value, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(c.temperatureNorm, v.m_substance.temperature.normvalue) << c.what;
        EXPECT_DOUBLE_EQ(c.convTemperature, v.m_convTemperature.value) << c.what;
        EXPECT_DOUBLE_EQ(c.standardDensity, v.m_standardDensity) << c.what;
        EXPECT_DOUBLE_EQ(c.operatingDensity, v.m_operatingDensity) << c.what;
        EXPECT_DOUBLE_EQ(c.convDensityValue, v.m_convDensity.value) << c.what;
        EXPECT_DOUBLE_EQ(c.viscosityNorm, v.m_substance.viscosity.normvalue) << c.what;
        EXPECT_DOUBLE_EQ(c.convViscosityValue, v.m_convViscosity.value) << c.what;
    }
}

// Gas with standard density 2.0 at 2.026 absolute, twice 1.013, and 273: the operating density
// comes out 4.0, so 10 operating volume units give 40, 10 standard ones give 2 · 10 = 20, and a
// mass flow stays 10. Factor 1.0 keeps the typed 10 as it is.
TEST(ProcessInputValuesTest, VolumeFlowBecomesAMassFlow)
{
    const struct {
        int32_t flowtype;
        int32_t volumereference;
        double expected;
    } cases[] = {
        {FLOWTYPE_VOLUME, REFERENCE_OPERATING, 40.0},
        {FLOWTYPE_VOLUME, REFERENCE_STANDARD, 20.0},
        {FLOWTYPE_MASS, REFERENCE_OPERATING, 10.0},
    };
    for (const auto& c : cases) {
        ProcessInputValues v;
        v.m_substance.aggregate = AGGREGATE_GAS;
        v.m_substance.density = MakeUnitValue(2.0);  // standard
        v.m_substance.densityreference = REFERENCE_STANDARD;
        v.m_substance.pressure = MakeUnitValue(2.026);
        v.m_substance.pressurereference = PRESSURE_ABSOLUTE;
        v.m_substance.temperature = MakeUnitValue(273.0);
        v.m_substance.temperatureEntered = v.m_substance.pressureEntered = true;
        v.m_maxFlow.value = 10.0;
        v.m_maxFlow.conversionfactor = 1.0;
        v.m_maxFlow.flowtype = c.flowtype;
        v.m_maxFlow.volumereference = c.volumereference;
        v.ConvertToInternal();
        EXPECT_DOUBLE_EQ(c.expected, v.m_maxFlow.normvalue) << c.flowtype << "/" << c.volumereference;
        // The converted flow display writes these whole numbers with one decimal, ".0", rather
        // than none.
        EXPECT_EQ(ConvertedDisplayText("10", v.ConvertedDisplayValue(ConvertedDisplay::Flow), '.'),
                  c.expected == 40.0 ? "40.0" : (c.expected == 20.0 ? "20.0" : "10.0"));
    }
}

// ConvertedDisplayText formats a ConvertedDisplayValue for a field whose typed text it also
// receives; the last argument picks '.' or ',' as separator. 1234.56789012 is rounded to four
// decimals, "1234.5679".
TEST(ProcessInputValuesTest, DisplayTexts)
{
    ProcessInputValues v;
    v.m_maxFlow.normvalue = 1234.56789012;
    v.m_convDensity.value = 1.5;
    EXPECT_EQ("1234.5679", ConvertedDisplayText("1", v.ConvertedDisplayValue(ConvertedDisplay::Flow), '.'));
    EXPECT_EQ("1234,5679", ConvertedDisplayText("1", v.ConvertedDisplayValue(ConvertedDisplay::Flow), ','));
    // A field that holds no number shows no converted value.
    for (const char* noNumber : {"", "+", "-", ".", "x"})
        EXPECT_EQ("", ConvertedDisplayText(noNumber, v.ConvertedDisplayValue(ConvertedDisplay::Density), '.'));
    // ".5" counts as a number, unlike the empty, sign-only, separator-only and letter texts above.
    EXPECT_EQ("1.5", ConvertedDisplayText(".5", v.ConvertedDisplayValue(ConvertedDisplay::Density), '.'));
    // A small value keeps six significant digits, never shown as 0.0.
    for (const auto& [value, text] : {std::pair{0.0000004, "0.0000004"},
                                      {0.00120474061, "0.00120474"},
                                      {-0.0123456789, "-0.0123457"},
                                      {0.1234567, "0.123457"}}) {
        // Six significant digits: 0.00120474061 shows "0.00120474" and -0.0123456789 rounds to
        // "-0.0123457"; trailing zeros are dropped, so 0.0000004 is not padded out.
        v.m_convDensity.value = value;
        EXPECT_EQ(ConvertedDisplayText("1", v.ConvertedDisplayValue(ConvertedDisplay::Density), '.'), text);
    }

    // A flow converted into kg/h keeps six significant digits however small,
    // and every whole unit however large.
    for (const auto& [flow, text] : {std::pair{6.80388555e-7, "0.000000680389"},
                                     {1.23e-10, "0.000000000123"},
                                     {4e-11, "0.00000000004"},
                                     {123456789.123457, "123456789.123457"},
                                     {12345678.9, "12345678.9"},
                                     {-0.0, "0.0"}}) {
        // Flows: 6.80388555e-7 rounds to six significant digits in fixed notation,
        // "0.000000680389"; large values keep all their digits, "123456789.123457"; and -0.0 shows
        // unsigned as "0.0".
        v.m_maxFlow.normvalue = flow;
        EXPECT_EQ(ConvertedDisplayText("1", v.ConvertedDisplayValue(ConvertedDisplay::Flow), '.'), text);
    }

    // A gas at 0 K and no pressure: the displays tell INF and NaN, nothing breaks.
    ProcessInputValues gas;
    // At temperature 0 the standard-to-operating formula divides by zero, as DensityFormulas
    // shows, so the operating density display reads "INF".
    gas.m_substance.aggregate = AGGREGATE_GAS;
    gas.m_substance.density = MakeUnitValue(1.0);
    gas.m_substance.densityreference = REFERENCE_STANDARD;
    gas.m_substance.pressure = MakeUnitValue(1.0);
    gas.m_substance.pressurereference = PRESSURE_ABSOLUTE;
    gas.m_substance.temperature = MakeUnitValue(0.0);
    gas.m_substance.temperatureEntered = gas.m_substance.pressureEntered = true;
    gas.m_convDensity = MakeUnitValue(0);
    gas.m_convDensityReference = REFERENCE_OPERATING;
    gas.ConvertToInternal();
    EXPECT_EQ("INF", ConvertedDisplayText("1", gas.ConvertedDisplayValue(ConvertedDisplay::Density), '.'));
    // A density of 0 is none given: nothing is reckoned from it.
    gas.m_substance.density = MakeUnitValue(0.0);
    gas.ConvertToInternal();
    // A zero density yields an empty display even though the field text "0" is a number.
    EXPECT_EQ("", ConvertedDisplayText("0", gas.ConvertedDisplayValue(ConvertedDisplay::Density), '.'));
}

// A temperature or pressure typed in one unit and shown in another: zero is
// 0.0, never -0.0 nor the rounding of the offsets passed (-17.7777777777778
// degrees C is 0.0 degrees F), and a hair beside it keeps its digits.
TEST(ProcessInputValuesTest, ConvertedTemperatureAndPressureShowZeroUnsigned)
{
    // The Fahrenheit unit maps 32 to 32 · 5/9 + 255.2222 = 273.0, the internal value of 0 °C;
    // -459.4 maps to 0 internal, shown as -273.0 °C.
    const UnitValue celsius = MakeUnitValue(0.0, 0.0, "°C", 1, 1.0, 273.0);
    const UnitValue fahrenheit = MakeUnitValue(0.0, 0.0, "°F", 3, 0.5555555555555556, 255.22222222222223);
    const struct {
        UnitValue typed;
        UnitValue shown;
        const char* text;
        const char* converted;
    } temperatures[] = {
        {fahrenheit, celsius, "32", "0.0"},
        {fahrenheit, celsius, "-459.4", "-273.0"},
        {fahrenheit, celsius, "32.0000018", "0.000001"},
        {celsius, fahrenheit, "-17.7777777777778", "0.0"},
        {celsius, fahrenheit, "-17.7777771", "0.00000122"},
    };
    for (const auto& c : temperatures) {
        ProcessInputValues v;
        v.m_substance.aggregate = AGGREGATE_LIQUID;
        v.m_substance.temperature = c.typed;
        // The number converted is parsed from the same text the display is handed, so the two
        // agree to the digit.
        v.m_substance.temperature.value = std::stod(c.text);
        v.m_convTemperature = c.shown;
        v.ConvertToInternal();
        // -17.7777777777778 °C is 255.2222222222222 internal, a hair off the Fahrenheit offset;
        // the display turns that remainder into "0.0", while -17.7777771 lies far enough off to
        // keep "0.00000122".
        EXPECT_EQ(ConvertedDisplayText(c.text, v.ConvertedDisplayValue(ConvertedDisplay::Temperature), '.'),
                  c.converted)
            << c.text;
    }

    // 1.013 bar absolute typed in psi with 15 digits is 0.0 psi gauge.
    ProcessInputValues v;
    v.m_substance.aggregate = AGGREGATE_LIQUID;
    // 14.6923228320702 psi times 0.0689475729316836 gives 1.013 bar absolute, which the gauge
    // display must reduce to "0.0" despite the rounding left by the two conversions.
    v.m_substance.pressure = MakeUnitValue(14.6923228320702, 0.0, "psi", 6, 0.0689475729316836);
    v.m_substance.pressurereference = PRESSURE_ABSOLUTE;
    v.m_convPressure = MakeUnitValue(0.0, 0.0, "psi", 6, 0.0689475729316836);
    v.m_convPressureReference = PRESSURE_GAUGE;
    v.ConvertToInternal();
    EXPECT_EQ(ConvertedDisplayText("1", v.ConvertedDisplayValue(ConvertedDisplay::Pressure), '.'), "0.0");
}

TEST(ProcessInputValuesTest, ResolvesUserUnitsByCategory)
{
    // Three user units, entries 0 to 2, one per category; UserUnitItemData turns an entry's
    // position into the item data that ResolveUnit reads.
    CUserUnits units;
    units.AddFromValue("lb/min", USERUNIT_MASSFLOW, 27.2, 0.0, 0);
    units.AddFromValue("bbl/d", USERUNIT_VOLUMEFLOW, 6.6, 0.0, 0);
    units.AddFromValue("psig", USERUNIT_PRESSURE, 0.0689, 0.0, 0);
    // Never opened, so an ID that is not user-unit item data cannot be read from it.
    CSubstanceDatabase unopened;
    const struct {
        int32_t itemData;
        std::initializer_list<int32_t> categories;
        const char* name;
        double factor;
    } cases[] = {
        {UserUnitItemData(0), {USERUNIT_VOLUMEFLOW, USERUNIT_MASSFLOW}, "* lb/min", 27.2},
        {UserUnitItemData(1), {USERUNIT_VOLUMEFLOW, USERUNIT_MASSFLOW}, "* bbl/d", 6.6},
        {UserUnitItemData(2), {USERUNIT_DENSITY}, "before", 9.0},  // another category: unchanged
        {UserUnitItemData(7), {USERUNIT_PRESSURE}, "before", 9.0},  // no such entry
        {-1, {USERUNIT_PRESSURE}, "before", 9.0},  // no selection
    };
    // A user entry resolves only if its category is among those asked for: entry 2 is a pressure
    // unit asked for as a density and leaves the target alone, as do entry 7, which does not
    // exist, and -1. A resolved name carries "* " before the label.
    for (const auto& c : cases) {
        UnitValue target = MakeUnitValue(1.0, 0.0, "", 0, 9.0);
        target.unitname = "before";
        ResolveUnit<CFactorUFlowRateAccessor>(c.itemData, target, c.categories, unopened, units);
        EXPECT_EQ(c.name, target.unitname) << c.itemData;
        EXPECT_DOUBLE_EQ(c.factor, target.conversionfactor) << c.itemData;
        // unitindex is 0 in each case: the target starts at 0 and a user unit leaves it there.
        EXPECT_EQ(0, target.unitindex);
    }
    // A database unit that cannot be read keeps its conversion but takes the ID.
    UnitValue target = MakeUnitValue(1.0, 0.0, "", 0, 9.0);
    // 74 is not user-unit item data, so it is taken as a database ID; the unopened database cannot
    // give its conversion, so the factor stays 9.0 while the index becomes 74.
    ResolveUnit<CFactorUFlowRateAccessor>(74, target, {USERUNIT_MASSFLOW}, unopened, units);
    EXPECT_EQ(74, target.unitindex);
    EXPECT_DOUBLE_EQ(9.0, target.conversionfactor);
}

}  // namespace
