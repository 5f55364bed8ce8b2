// The checks before the meters page is entered.
#include "MainWindowTestSupport.h"

#include "app/sizing/MeterInputCheck.h"
#include "framework/ApplicationTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A project that every check accepts: meter type 1, a liquid with flow, temperature and pressure
// entered and water's density and viscosity, and gas values left at zero, which the first case
// shows go unchecked for a liquid.
CProjectData Liquid()
{
    CProjectData project;
    project.m_meterType = 1;
    project.m_substance.aggregate = AGGREGATE_LIQUID;
    project.m_maxFlow.normvalue = 1000.0;
    project.m_substance.temperature.value = 20.0;
    // The displayed temperature is normvalue less 273, so 293 shows as 20 °C; every case below
    // uses this offset.
    project.m_substance.temperature.normvalue = 293.0;
    project.m_substance.temperatureEntered = true;
    // 2.013 is an absolute value: a gauge pressure of 1 bar above the 1.013 that the cases below
    // use as the atmosphere.
    project.m_substance.pressure.normvalue = 2.013;
    project.m_substance.pressureEntered = true;
    project.m_substance.density.normvalue = 0.9982;
    project.m_substance.viscosity.normvalue = 1.002;
    project.m_substance.molecularweight = 0.0;
    project.m_substance.rosh = 0.0;
    return project;
}

// The heading comes before every list of refused items; each item ends in a newline.
const std::string kIncomplete = "The data of the medium is incomplete.\nPlease correct the following items:\n\n";
// The trailing blank joins this line to the "(Input ...)" that each case adds after it.
const std::string kOutOfRange = "Temperature out of the valid range.\nMin. -273.15 °C to max. 1000.00 °C ";

// Air with every gas value, its temperature field left empty.
void GasLeftEmpty(CProjectData& project)
{
    // The temperature is stored as 0 °C but marked as not entered, so a refusal here shows that
    // the check goes by the flag, not by the value.
    SubstanceData& s = project.m_substance;
    s.aggregate = AGGREGATE_GAS;
    s.compressibilityfactor = 0.9997;
    s.molecularweight = 28.96;
    s.rosh = 1.4;
    s.temperature.value = 0.0;
    s.temperature.normvalue = 273.0;
    s.temperatureEntered = false;
}

// Each case starts from Liquid, changes one thing and expects either no refusal or exactly the
// given text.
TEST(MeterInputCheckTest, RefusesWhatCannotBeSized)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        // The changes are captureless lambdas, so they convert to this plain function pointer.
        void (*change)(CProjectData&);
        std::string text;  // empty: accepted
    } cases[] = {
        {"liquid accepted, gas values unchecked", [](CProjectData&) {}, ""},
        {"liquid standard medium accepted",
         [](CProjectData& p) { p.m_substance.aggregate = AGGREGATE_LIQUID_STANDARD; }, ""},
        {"no meter type", [](CProjectData& p) { p.m_meterType = 0; },
         "Please select a meter type first (on page 'Meters')."},
        {"no state", [](CProjectData& p) { p.m_substance.aggregate = 0; },
         kIncomplete + "You have to select an aggregate state first."},
        {"flow zero", [](CProjectData& p) { p.m_maxFlow.normvalue = 0.0; },
         kIncomplete + "Flow must be greater than zero.\n"},
        {"temperature left empty",
         [](CProjectData& p) {
             // An empty field keeps 0 °C (normvalue 273) but is refused because the entered flag
             // is false, while the "0 °C entered" case, with the same value and the flag left
             // true, is accepted.
             p.m_substance.temperature.value = 0.0;
             p.m_substance.temperature.normvalue = 273.0;
             p.m_substance.temperatureEntered = false;
         },
         kIncomplete + "Please enter a temperature value.\n"},
        {"temperature left empty, gas", [](CProjectData& p) { GasLeftEmpty(p); },
         kIncomplete + "Please enter a temperature value.\n"},
        {"0 °C entered accepted", [](CProjectData& p) { p.m_substance.temperature.normvalue = 273.0; }, ""},
        {"temperature not a number", [](CProjectData& p) { p.m_substance.temperature.normvalue = nan; },
         kIncomplete + "Please enter a temperature value.\n"},
        {"temperature below absolute zero", [](CProjectData& p) { p.m_substance.temperature.normvalue = -27.0; },
         kIncomplete + kOutOfRange + "(Input -300.00 °C)\n"},
        {"temperature at absolute zero", [](CProjectData& p) { p.m_substance.temperature.normvalue = -0.15; },
         kIncomplete + kOutOfRange + "(Input -273.15 °C)\n"},
        {"a thousandth of a kelvin below absolute zero: the input's digits tell it from the limit",
         [](CProjectData& p) { p.m_substance.temperature.normvalue = -0.151; },
         kIncomplete + kOutOfRange + "(Input -273.151 °C)\n"},
        {"a hundredth of a kelvin above absolute zero accepted",
         [](CProjectData& p) { p.m_substance.temperature.normvalue = -0.14; }, ""},
        {"empty temperature listed with a missing flow",
         [](CProjectData& p) {
             // Both items appear, flow first: the check lists every failing item in a fixed order
             // instead of stopping at the first.
             p.m_maxFlow.normvalue = 0.0;
             p.m_substance.temperatureEntered = false;
         },
         kIncomplete + "Flow must be greater than zero.\nPlease enter a temperature value.\n"},
        {"pressure negative", [](CProjectData& p) { p.m_substance.pressure.normvalue = -1.0; },
         kIncomplete + "Pressure must be greater than zero.\n"},
        {"gauge pressure left empty: the atmosphere's is not entered",
         [](CProjectData& p) {
             // 1.013 is 0 bar gauge and greater than zero, yet with the entered flag false it is
             // refused just as a missing value is.
             p.m_substance.pressure.normvalue = 1.013;
             p.m_substance.pressureEntered = false;
         },
         kIncomplete + "Pressure must be greater than zero.\n"},
        {"0 bar gauge entered accepted", [](CProjectData& p) { p.m_substance.pressure.normvalue = 1.013; }, ""},
        {"gas with neither temperature nor pressure",
         [](CProjectData& p) {
             GasLeftEmpty(p);
             p.m_substance.pressureEntered = false;
         },
         kIncomplete + "Please enter a temperature value.\nPressure must be greater than zero.\n"},
        {"density not a number", [](CProjectData& p) { p.m_substance.density.normvalue = nan; },
         kIncomplete + "Density must be greater than zero.\n"},
        {"viscosity infinite", [](CProjectData& p) { p.m_substance.viscosity.normvalue = inf; },
         kIncomplete + "Viscosity must be greater than zero.\n"},
        {"flow and density in units so small that they underflow",
         [](CProjectData& p) {
             // 1e-311 times 1000 is about 1e-308, below the smallest normal double (about
             // 2.2e-308), and denorm_min is subnormal as well; both are refused, while min() in
             // the next case is accepted.
             p.m_maxFlow.normvalue = 1000.0 * 1e-311;
             p.m_substance.density.normvalue = std::numeric_limits<double>::denorm_min();
         },
         kIncomplete + "Flow must be greater than zero.\nDensity must be greater than zero.\n"},
        {"the smallest flow a double keeps whole accepted",
         [](CProjectData& p) { p.m_maxFlow.normvalue = std::numeric_limits<double>::min(); }, ""},
        {"gas lines in order",
         [](CProjectData& p) {
             // With the compressibility factor set to zero and Liquid's molecular weight and ratio
             // of specific heats already zero, all four gas-related items fail, and they are
             // expected in this order after the flow.
             p.m_substance.aggregate = AGGREGATE_GAS;
             p.m_substance.compressibilityfactor = 0.0;
             p.m_maxFlow.normvalue = 0.0;
         },
         kIncomplete +
             "Flow must be greater than zero.\nThe compressibility factor for gases must be greater than zero.\n"
             "The molecular weight of gases must be greater than zero.\n"
             "The ratio of spec. heats of gases must be greater than zero.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProjectData project = Liquid();
        c.change(project);
        // A refusal is returned as an optional with a text; no value means the project may be
        // sized.
        const auto refusal = CheckInputsForMeters(project, ApplicationTexts());
        if (c.text.empty()) {
            EXPECT_FALSE(refusal);
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->text, c.text);
        }
    }
}

// The numbers of the range line are written with the language's separator.
TEST(MeterInputCheckTest, TheRangeLineUsesTheLanguagesDecimalSeparator)
{
    // normvalue -27 gives -300.00 °C, outside the range, so the refusal holds the range line whose
    // separators are checked.
    CProjectData project = Liquid();
    project.m_substance.temperature.normvalue = -27.0;
    TestApp().SetLanguage("de");
    const auto refusal = CheckInputsForMeters(project, ApplicationTexts());
    // English is restored before the asserts, so a failing assert cannot leave German in place for
    // later tests.
    TestApp().SetLanguage("en");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text,
              "Die Messstoffdaten sind unvollständig.\nBitte berichtigen Sie folgende Punkte:\n\n"
              "Die Temperatur ist ausserhalb des gültigen Bereiches.\n"
              "Min. -273,15 °C bis Max. 1000,00 °C (akt. -300,00 °C)\n");
}

}  // namespace
