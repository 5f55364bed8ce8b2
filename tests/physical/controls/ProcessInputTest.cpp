// The process-input controller over real widgets: fills, state and flow-type
// changes, standard media, user units, reading, converting and writing back,
// in English and German, over the built Units.mdb and small fixtures.
#include "ProcessInputForm.h"
#include "WidgetTestSupport.h"

#include "framework/ApplicationTexts.h"
#include "physical/UnitTable.h"
#include "physical/UnitsFixture.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zb::test::LanguageScope;
using zb::test::ProcessInputForm;
using zb::test::RealUnitsDatabase;
using zb::test::RecordingMessageBoxes;

// True when value occurs anywhere in data; used to check whether a combo's item data contains a
// unit.
bool Lists(const std::vector<int32_t>& data, int32_t value)
{
    return std::find(data.begin(), data.end(), value) != data.end();
}

std::string Text(const QLineEdit* field)
{
    return field->text().toStdString();
}

std::string Text(const QLabel* label)
{
    return label->text().toStdString();
}

// Runs over the shared real units database: userUnits is declared before form because the form's
// controller is built with a reference to it, input aliases that controller, and SetUp runs the
// page initialisation before each case.
class ProcessInputTest : public ::testing::Test {
protected:
    void SetUp() override { form.Initialise(); }

    CUserUnits userUnits;
    ProcessInputForm form{RealUnitsDatabase(), userUnits};
    CProcessInput& input = form.input;
};

TEST_F(ProcessInputTest, StandardWater)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        const bool german = std::string(language) == "de";
        // Refilling the state list, selecting standard water, then Reset and the state change load
        // the standard medium: name, formula and temperature in the current language's number
        // format, with fields such as density and name disabled.
        input.FillAggregateStates(1);
        input.SelectAggregateState(AGGREGATE_LIQUID_STANDARD);
        input.Reset();
        input.OnAggregateStateChanged(1);
        EXPECT_EQ(german ? "Wasser" : "Water", Text(input.m_nameField));
        EXPECT_EQ("H2O", Text(input.m_formulaField));
        EXPECT_EQ(german ? "20,0" : "20.0", Text(input.m_temperatureField));
        EXPECT_DOUBLE_EQ(2.013, input.m_substance.pressure.normvalue);
        EXPECT_DOUBLE_EQ(1.0, input.m_substance.density.normvalue);
        EXPECT_FALSE(input.m_densityField->isEnabled());
        EXPECT_FALSE(input.m_nameField->isEnabled());
        EXPECT_TRUE(input.m_flowTypeList->isEnabled());
        EXPECT_TRUE(input.m_maxFlowField->isEnabled());

        // Choosing volume flow as a user would selects unit 2, and 10 typed there appears as
        // 10000.0 in the converted flow display.
        ProcessInputForm::Choose(input.m_flowTypeList, FLOWTYPE_VOLUME);
        input.OnFlowTypeChanged(1);
        EXPECT_EQ(2, ProcessInputForm::Selected(input.m_flowUnitList));  // m³/h
        input.m_maxFlowField->setText("10");
        input.ReadControls();
        input.ConvertValues();
        EXPECT_EQ(german ? "10000,0" : "10000.0", Text(input.m_convFlowDisplay)) << language;
        // The flow type goes back to mass before the next language's round.
        input.SelectFlowType(FLOWTYPE_MASS);
        input.OnFlowTypeChanged(0);
    }
}

TEST_F(ProcessInputTest, StandardAir)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        const std::string point = std::string(language) == "de" ? "," : ".";
        input.FillAggregateStates(1);
        input.SelectAggregateState(AGGREGATE_GAS_STANDARD);
        input.Reset();
        input.OnAggregateStateChanged(1);
        EXPECT_EQ(std::string(language) == "de" ? "Luft" : "Air", Text(input.m_nameField));
        EXPECT_EQ("", Text(input.m_formulaField));
        EXPECT_EQ(REFERENCE_OPERATING, ProcessInputForm::Selected(input.m_convDensityReferenceList));
        // The expected operating density is 0.001293 scaled by 273/293, about 0.00120474, which
        // the display shows to eight decimals; after choosing unit 29 it shows 1.204741, the same
        // density times 1000.
        EXPECT_DOUBLE_EQ(0.001293 * 273.0 / 293.0, input.m_operatingDensity);
        EXPECT_EQ("0" + point + "00120474", Text(input.m_convDensityDisplay));
        ProcessInputForm::Choose(input.m_convDensityUnitList, 29);
        input.ReadControls();
        input.ConvertValues();
        EXPECT_EQ("1" + point + "204741", Text(input.m_convDensityDisplay));
        // Unit 27 is selected back without an activated signal before the next round.
        input.SelectByItemData(input.m_convDensityUnitList, 27);
    }
}

TEST_F(ProcessInputTest, StateAndFlowTypeChanges)
{
    CProcessInput& p = input;
    // Gas with mass flow: gas controls shown, volume reference hidden.
    p.SelectAggregateState(AGGREGATE_GAS);
    p.OnAggregateStateChanged(1);
    EXPECT_FALSE(p.m_compressibilityField->isHidden());
    EXPECT_FALSE(p.m_molecularWeightUnitLabel->isHidden());
    EXPECT_TRUE(p.m_volumeReferenceList->isHidden());
    EXPECT_TRUE(p.m_volumeReferenceLabel->isHidden());
    EXPECT_EQ(REFERENCE_STANDARD, ProcessInputForm::Selected(p.m_densityReferenceList));
    EXPECT_EQ(REFERENCE_OPERATING, ProcessInputForm::Selected(p.m_convDensityReferenceList));
    EXPECT_EQ(REFERENCE_STANDARD, ProcessInputForm::Selected(p.m_volumeReferenceList));
    EXPECT_EQ(74, ProcessInputForm::Selected(p.m_flowUnitList));
    EXPECT_EQ(29, ProcessInputForm::Selected(p.m_densityUnitList));
    EXPECT_TRUE(Lists(ProcessInputForm::ItemData(p.m_densityUnitList), 30));  // g/l, gases only
    EXPECT_FALSE(Lists(ProcessInputForm::ItemData(p.m_densityUnitList), 28));  // g/cm³, liquids only

    // Switching to volume flow shows the volume reference list set to operating and selects flow
    // unit 7; switching back to mass hides the list again and resets it to standard.
    p.SelectFlowType(FLOWTYPE_VOLUME);
    p.OnFlowTypeChanged(1);
    EXPECT_FALSE(p.m_volumeReferenceList->isHidden());
    EXPECT_EQ(REFERENCE_OPERATING, ProcessInputForm::Selected(p.m_volumeReferenceList));
    EXPECT_EQ(7, ProcessInputForm::Selected(p.m_flowUnitList));
    p.SelectFlowType(FLOWTYPE_MASS);
    p.OnFlowTypeChanged(1);
    EXPECT_TRUE(p.m_volumeReferenceList->isHidden());
    EXPECT_EQ(REFERENCE_STANDARD, ProcessInputForm::Selected(p.m_volumeReferenceList));

    // Liquid with volume flow.
    p.SelectFlowType(FLOWTYPE_VOLUME);
    // Volume flow is already selected when the state changes, so the liquid defaults apply with
    // volume flow: flow unit 2, density unit 27 and operating references, while the volume
    // reference list stays hidden.
    p.SelectAggregateState(AGGREGATE_LIQUID);
    p.OnAggregateStateChanged(1);
    EXPECT_TRUE(p.m_compressibilityField->isHidden());
    EXPECT_TRUE(p.m_volumeReferenceList->isHidden());
    EXPECT_EQ(REFERENCE_OPERATING, ProcessInputForm::Selected(p.m_densityReferenceList));
    EXPECT_EQ(REFERENCE_OPERATING, ProcessInputForm::Selected(p.m_volumeReferenceList));
    EXPECT_EQ(2, ProcessInputForm::Selected(p.m_flowUnitList));
    EXPECT_EQ(27, ProcessInputForm::Selected(p.m_densityUnitList));
    EXPECT_TRUE(Lists(ProcessInputForm::ItemData(p.m_densityUnitList), 28));
    EXPECT_FALSE(Lists(ProcessInputForm::ItemData(p.m_densityUnitList), 30));
}

TEST_F(ProcessInputTest, StateListWithoutSelectionCountsAsStateZero)
{
    CProcessInput& p = input;
    // After FillAggregateStates(1) no state is selected, and the controller treats that as state
    // 0: OnAggregateStateChanged returns 0, the name field stays editable and the density units
    // are filled as for a liquid.
    p.FillAggregateStates(1);  // refilled: nothing selected
    ASSERT_EQ(-1, ProcessInputForm::Selected(p.m_stateList));
    EXPECT_EQ(0, p.OnAggregateStateChanged(1));
    EXPECT_TRUE(p.m_nameField->isEnabled());
    EXPECT_EQ(1, p.FillDensityUnits());
    EXPECT_EQ(27, ProcessInputForm::Selected(p.m_densityUnitList));  // as for a liquid
    // Writing state 0 leaves the list without a selection, and reading it back gives 0 again, so
    // state 0 survives a round trip through the controls.
    p.m_substance.aggregate = 0;
    p.WriteControls();
    EXPECT_EQ(-1, ProcessInputForm::Selected(p.m_stateList));
    EXPECT_TRUE(p.m_densityField->isEnabled());
    p.ReadControls();
    EXPECT_EQ(0, p.m_substance.aggregate);
}

TEST_F(ProcessInputTest, UserUnitsBesideDatabaseUnits)
{
    CProcessInput& p = input;
    // The four user units get indices 0 to 3 in order: two mass-flow units, one volume-flow unit
    // and one pressure unit.
    userUnits.AddFromValue("lb/min", USERUNIT_MASSFLOW, 27.2, 0, 0);
    userUnits.AddFromValue("oz/s", USERUNIT_MASSFLOW, 102.0, 0, 0);
    userUnits.AddFromValue("bbl/d", USERUNIT_VOLUMEFLOW, 6.6, 0, 0);
    userUnits.AddFromValue("psig", USERUNIT_PRESSURE, 0.0689, 0, 0);
    p.SelectByItemData(p.m_pressureUnitList, 5);
    // Two rounds of AddUserUnits must not add duplicates: each mass-flow user unit appears once,
    // the volume-flow one is left out of the mass-flow list, the pressure one goes into the input
    // pressure list only, and the chosen pressure unit 5 stays selected.
    for (int round = 0; round < 2; ++round) {
        p.AddUserUnits();
        const std::vector<int32_t> flow = ProcessInputForm::ItemData(p.m_flowUnitList);
        EXPECT_EQ(1, std::count(flow.begin(), flow.end(), UserUnitItemData(0)));
        EXPECT_EQ(1, std::count(flow.begin(), flow.end(), UserUnitItemData(1)));
        EXPECT_FALSE(Lists(flow, UserUnitItemData(2)));
        // The literal pins the item data of user unit 1 to the top bit set plus the index 1.
        EXPECT_EQ(UserUnitItemData(1), static_cast<int32_t>(0x80000001u));
        const std::vector<int32_t> pressure = ProcessInputForm::ItemData(p.m_pressureUnitList);
        EXPECT_EQ(1, std::count(pressure.begin(), pressure.end(), UserUnitItemData(3)));
        EXPECT_FALSE(Lists(ProcessInputForm::ItemData(p.m_convPressureUnitList), UserUnitItemData(3)));
        EXPECT_EQ(5, ProcessInputForm::Selected(p.m_pressureUnitList));
    }
    // A chosen user unit stays chosen, and resolves to its conversion.
    p.SelectByItemData(p.m_flowUnitList, UserUnitItemData(1));
    p.AddUserUnits();
    EXPECT_EQ(UserUnitItemData(1), ProcessInputForm::Selected(p.m_flowUnitList));
    // With "oz/s" (factor 102) chosen and 2 typed, the stored flow is named "* oz/s", has unit
    // index 0 and a norm value of 2 × 102 = 204.
    p.m_maxFlowField->setText("2");
    p.ReadControls();
    p.ConvertValues();
    EXPECT_EQ("* oz/s", p.m_maxFlow.unitname);
    EXPECT_EQ(0, p.m_maxFlow.unitindex);
    EXPECT_DOUBLE_EQ(204.0, p.m_maxFlow.normvalue);

    // After switching to volume flow only the volume-flow user unit (index 2) is listed, and
    // RemoveUserUnits takes it out again.
    p.SelectFlowType(FLOWTYPE_VOLUME);
    p.OnFlowTypeChanged(1);
    const std::vector<int32_t> volume = ProcessInputForm::ItemData(p.m_flowUnitList);
    EXPECT_TRUE(Lists(volume, UserUnitItemData(2)));
    EXPECT_FALSE(Lists(volume, UserUnitItemData(0)));
    p.RemoveUserUnits();
    EXPECT_FALSE(Lists(ProcessInputForm::ItemData(p.m_flowUnitList), UserUnitItemData(2)));
}

TEST_F(ProcessInputTest, ResetEnableAndReadingNumbers)
{
    CProcessInput& p = input;
    // Reset empties the density field but leaves the compressibility "1.0" as it is; the empty
    // field reads as 0 and leaves the converted display empty.
    p.m_compressibilityField->setText("1.0");
    p.m_densityField->setText("2");
    p.Reset();
    EXPECT_EQ("1.0", Text(p.m_compressibilityField));
    EXPECT_EQ("", Text(p.m_densityField));
    p.ReadControls();
    p.ConvertValues();
    EXPECT_DOUBLE_EQ(0.0, p.m_substance.density.value);
    EXPECT_EQ("", Text(p.m_convDensityDisplay));

    // Of the three lists checked, EnableControls(0) disables only the converted density reference
    // list; the converted pressure reference and density unit lists stay enabled.
    p.EnableControls(0);
    EXPECT_FALSE(p.m_convDensityReferenceList->isEnabled());
    EXPECT_TRUE(p.m_convPressureReferenceList->isEnabled());
    EXPECT_TRUE(p.m_convDensityUnitList->isEnabled());
    p.EnableControls(1);

    // Each row reads one density text under one language; the expected values show the text read
    // only up to the first character that does not continue a number there ("1,5" in English and
    // "1.013" in German give 1.0, "1-2" gives 1.0), "-" and "nan" giving 0, and "1e999" capped at
    // the largest double.
    const struct {
        const char* language;
        const char* text;
        double value;
    } numbers[] = {
        {"de", "1,5", 1.5}, {"en", "1,5", 1.0}, {"en", "1.013", 1.013}, {"de", "1.013", 1.0},
        {"en", "-", 0.0},   {"en", "1-2", 1.0}, {"en", "nan", 0.0},     {"en", "1e999", 1.7976931348623157e308},
    };
    for (const auto& n : numbers) {
        const LanguageScope scope(n.language);
        p.m_densityField->setText(n.text);
        p.ReadControls();
        EXPECT_DOUBLE_EQ(n.value, p.m_substance.density.value) << n.language << " " << n.text;
    }
}

TEST_F(ProcessInputTest, OnlyUserActionsConvert)
{
    CProcessInput& p = input;
    // ConnectUserActions ties conversion to user signals: a selection made by the program leaves
    // the display empty, while a pick through activated shows the typed 20 as 293.15 in unit 2.
    p.ConnectUserActions();
    p.m_temperatureField->setText("20");
    p.SelectByItemData(p.m_convTemperatureUnitList, 1);  // programmatic: nothing happens
    EXPECT_EQ("", Text(p.m_convTemperatureDisplay));
    ProcessInputForm::Choose(p.m_convTemperatureUnitList, 2);
    EXPECT_EQ("293.15", Text(p.m_convTemperatureDisplay));

    p.m_pressureField->setText("1");
    // The focusLost signal, emitted here as the edit does on leaving it, also converts and stores
    // the pressure.
    emit p.m_pressureField->focusLost();
    EXPECT_EQ("2.013", Text(p.m_convPressureDisplay));  // 1 bar gauge, shown absolute
    EXPECT_DOUBLE_EQ(2.013, p.m_substance.pressure.normvalue);

    // A state chosen by the user resets the fluid and applies the state.
    ProcessInputForm::Choose(p.m_stateList, AGGREGATE_GAS);
    EXPECT_EQ("", Text(p.m_temperatureField));
    EXPECT_EQ(AGGREGATE_GAS, p.m_substance.aggregate);
    EXPECT_FALSE(p.m_compressibilityField->isHidden());
}

// A gas volume flow at standard reference: opening a list and picking the
// entry it shows, also after the program itself selected it, changes nothing.
TEST_F(ProcessInputTest, PickingTheShownEntryAgainChangesNothing)
{
    CProcessInput& p = input;
    // Sets up gas with volume flow at standard reference through user picks, then enters each
    // value and emits focusLost so it is read and converted; the resulting mass flow is what every
    // later pick is compared against.
    p.ConnectUserActions();
    ProcessInputForm::Choose(p.m_stateList, AGGREGATE_GAS);
    ProcessInputForm::Choose(p.m_flowTypeList, FLOWTYPE_VOLUME);
    ProcessInputForm::Choose(p.m_volumeReferenceList, REFERENCE_STANDARD);
    const struct {
        CNumericEdit* field;
        const char* text;
    } values[] = {{p.m_temperatureField, "20"},
                  {p.m_pressureField, "10"},
                  {p.m_densityField, "0.717"},
                  {p.m_compressibilityField, "1"},
                  {p.m_maxFlowField, "500"}};
    for (const auto& v : values) {
        v.field->setText(QString::fromLatin1(v.text));
        emit v.field->focusLost();
    }
    const double massFlow = p.m_maxFlow.normvalue;
    ASSERT_GT(massFlow, 0.0);
    const std::pair<const char*, QComboBox*> lists[] = {{"flow type", p.m_flowTypeList},
                                                        {"state", p.m_stateList},
                                                        {"volume reference", p.m_volumeReferenceList},
                                                        {"flow unit", p.m_flowUnitList},
                                                        {"density reference", p.m_densityReferenceList},
                                                        {"pressure reference", p.m_pressureReferenceList}};
    // Two passes: the first delivers pending events and then picks each shown entry; the second
    // first has the program move each list away and back, so the shown entry was last set by the
    // program, and then picks again.
    for (const bool programFlipsFirst : {false, true}) {
        if (programFlipsFirst) {
            for (const auto& [name, list] : lists) {
                const int shown = list->currentIndex();
                // A list showing entry 0 detours through entry 1, any other through entry 0, so
                // the index really changes before it is restored.
                list->setCurrentIndex(shown == 0 ? 1 : 0);
                list->setCurrentIndex(shown);
            }
        }
        if (!programFlipsFirst)
            QCoreApplication::processEvents();
        for (const auto& [name, list] : lists) {
            SCOPED_TRACE(std::string(name) + (programFlipsFirst ? " after the program's selection" : ""));
            // The user opens the list and picks the entry shown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            // The F4 key press opens the popup, which is closed again before activated is emitted
            // with the unchanged index, as a user picking the shown entry would cause.
            QCoreApplication::sendEvent(list, &press);
            list->hidePopup();
            emit list->activated(list->currentIndex());
            EXPECT_EQ(REFERENCE_STANDARD, ProcessInputForm::Selected(p.m_volumeReferenceList));
            EXPECT_EQ("500", Text(p.m_maxFlowField));
            EXPECT_DOUBLE_EQ(massFlow, p.m_maxFlow.normvalue);
        }
    }
}

TEST_F(ProcessInputTest, WritingBackUnitsAndReferences)
{
    CProcessInput& p = input;
    userUnits.AddFromValue("inH2O", USERUNIT_PRESSURE, 0.00249, 0, 0);
    p.AddUserUnits();
    SubstanceData s;
    s.aggregate = AGGREGATE_LIQUID;
    s.pressurereference = PRESSURE_ABSOLUTE;
    s.pressure.value = 3.5;
    s.pressure.unitname = "* inH2O";  // a user unit, found by its conversion
    s.pressure.conversionfactor = 0.00249;
    s.temperature.value = 0.0;  // empty field stays empty
    s.density.unitindex = 28;
    s.density.value = 0.9;
    s.viscosity.unitname = "* nowhere";  // unknown: becomes a user unit, not read in another
    s.viscosity.conversionfactor = 2.0;
    FlowValue flow;
    flow.flowtype = FLOWTYPE_MASS;
    p.SelectByItemData(p.m_viscosityUnitList, 3);
    p.m_substance = s;
    p.m_maxFlow = flow;
    p.WriteControls();
    EXPECT_EQ(UserUnitItemData(0), ProcessInputForm::Selected(p.m_pressureUnitList));
    EXPECT_EQ(PRESSURE_ABSOLUTE, ProcessInputForm::Selected(p.m_pressureReferenceList));
    EXPECT_EQ("3.5", Text(p.m_pressureField));
    EXPECT_EQ("", Text(p.m_temperatureField));
    EXPECT_EQ(28, ProcessInputForm::Selected(p.m_densityUnitList));
    // The viscosity unit "* nowhere" matches no listed unit, so writing adds it as user unit 1
    // with factor 2.0 and selects it in place of unit 3, which was chosen before.
    EXPECT_EQ(UserUnitItemData(1), ProcessInputForm::Selected(p.m_viscosityUnitList));
    EXPECT_EQ(userUnits.GetAt(1).name, "* nowhere");
    EXPECT_EQ(userUnits.GetAt(1).factor, 2.0);
    // Compressibility and molecular weight appear as "1.0" and "0.0" for a record that sets
    // neither.
    EXPECT_EQ("1.0", Text(p.m_compressibilityField));
    EXPECT_EQ("0.0", Text(p.m_molecularWeightField));
}

// A temperature or pressure field that holds no number (empty, or only a
// sign or a separator) holds no value, while a typed 0 is 0 °C or 0 bar;
// entering the page again shows each as it was.
TEST_F(ProcessInputTest, AFieldWithoutANumberIsNoEnteredZero)
{
    // Each row types one text: texts without a digit count as not entered and show nothing
    // converted, while "0", "-5", ".5" and "5." are entered; entering the page again shows the
    // entered ones with at least one decimal ("0.0", "0.5") and leaves the others empty.
    const struct {
        const char* typed;
        bool entered;
        const char* shownAgain;
    } cases[] = {{"", false, ""},      {"+", false, ""},    {"-", false, ""},   {".", false, ""},
                 {",", false, ""},     {" ", false, ""},    {"e5", false, ""},  {"0", true, "0.0"},
                 {"-5", true, "-5.0"}, {".5", true, "0.5"}, {"5.", true, "5.0"}};
    const struct {
        const char* name;
        CNumericEdit* field;
        QLabel* converted;
        // A pointer to member picks which entered flag of the record belongs to the field under
        // check.
        bool SubstanceData::*entered;
    } fields[] = {
        {"temperature", input.m_temperatureField, input.m_convTemperatureDisplay, &SubstanceData::temperatureEntered},
        {"pressure", input.m_pressureField, input.m_convPressureDisplay, &SubstanceData::pressureEntered},
    };
    for (const auto& f : fields) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + " '" + c.typed + "'");
            f.field->setText(QString::fromLatin1(c.typed));
            input.ReadControls();
            input.ConvertValues();
            EXPECT_EQ(c.entered, input.m_substance.*f.entered);
            EXPECT_EQ(c.entered, !Text(f.converted).empty());
            const SubstanceData read = input.m_substance;
            const FlowValue flow = input.m_maxFlow;
            // Entering the page with the records just read has to show the field as expected and
            // leave the stored records equal to them.
            form.Enter(read, flow);
            EXPECT_EQ(c.shownAgain, Text(f.field));
            EXPECT_TRUE(input.m_substance.IsEqual(read));
        }
    }
}

TEST(ProcessInputFixtureTest, MissingTableAndMissingControls)
{
    RecordingMessageBoxes boxes;
    // The table script is cut at the flow table's CREATE statement, so the database is built
    // without that table and without everything after it in the script.
    std::string script = zb::test::kUnitTablesScript;
    const size_t flowTable = script.find("CREATE TABLE Key_MDB_Factor_UFlowRate");
    script.erase(flowTable);
    const std::filesystem::path folder = zb::test::MakeTempDir("noflow");
    zb::test::CreateDatabase(folder / "Units.mdb", script);
    CSubstanceDatabase database;
    ASSERT_EQ(S_OK, database.Open(folder.string() + "/"));
    CUserUnits userUnits;
    ProcessInputForm form(database, userUnits);
    form.Initialise();
    // Filling the flow units finds no table, returns 0 and leaves the list empty; the last
    // recorded message box is the error for it, with its caption and error icon, while the other
    // lists are still filled.
    EXPECT_EQ(0, form.input.FillFlowUnits());
    EXPECT_EQ(0, form.input.m_flowUnitList->count());
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ("Unable to open Table 'Flow'.", boxes.messages.back().text);
    EXPECT_EQ("Zentrobalt: Error", boxes.messages.back().caption);
    EXPECT_EQ(MB_ICONERROR, boxes.messages.back().flags & MB_ICONMASK);
    EXPECT_GT(form.input.m_temperatureUnitList->count(), 0);  // the rest stays usable

    // A controller none of whose control pointers are assigned: each call is expected to return
    // the 0, -1 or 1 checked here, and AddUserUnits and EnableControls only have to return.
    CProcessInput bare(ApplicationTexts(), database, userUnits);
    EXPECT_EQ(0, bare.FillAggregateStates(1));
    EXPECT_EQ(0, bare.FillFlowUnits());
    EXPECT_EQ(0, bare.OnAggregateStateChanged(1));
    EXPECT_EQ(0, bare.OnFlowTypeChanged(1));
    EXPECT_EQ(-1, bare.SelectFlowUnit(74));
    EXPECT_EQ(1, bare.ReadControls());
    EXPECT_EQ(1, bare.WriteControls());
    bare.AddUserUnits();
    bare.EnableControls(0);
}

TEST(ProcessInputFixtureTest, FlowUnitChoiceSurvivesAFlowTypeChange)
{
    // The database holds three flow units, 74, 40 named 'both' and 41; unit 40 is expected to stay
    // selected when the flow type changes to volume and again after a state change.
    const std::string folder =
        zb::test::MakeUnitsDatabase("INSERT INTO Key_MDB_Factor_UFlowRate VALUES (74, 0, 1, 'kg/h', 'LG', 'M', 1, 1),"
                                    " (40, 0, 1, 'both', 'L', 'MV', 1, 2), (41, 0, 1, 'l/h', 'L', 'V', 1, 3);");
    CSubstanceDatabase database;
    ASSERT_EQ(S_OK, database.Open(folder));
    CUserUnits userUnits;
    ProcessInputForm form(database, userUnits);
    form.Initialise();
    CProcessInput& p = form.input;
    p.SelectFlowUnit(40);
    p.SelectFlowType(FLOWTYPE_VOLUME);
    p.OnFlowTypeChanged(1);
    EXPECT_EQ(40, ProcessInputForm::Selected(p.m_flowUnitList));
    // A state change chooses the default, and without it the first unit.
    p.OnAggregateStateChanged(0);
    EXPECT_EQ(40, ProcessInputForm::Selected(p.m_flowUnitList));
}

// Write, read and convert give back the records that were written.
TEST_F(ProcessInputTest, RoundTrip)
{
    CSubstanceDatabase& db = RealUnitsDatabase();
    const int32_t psig = userUnits.AddFromValue("psig", USERUNIT_PRESSURE, 0.0689, 0, 0);
    const int32_t lbMin = userUnits.AddFromValue("lb/min", USERUNIT_MASSFLOW, 27.2, 0, 0);
    const int32_t bblDay = userUnits.AddFromValue("bbl/d", USERUNIT_VOLUMEFLOW, 6.6, 0, 0);
    // dbUnit reads the database unit row with the given id through the accessor, applies it to a
    // UnitValue and sets the value; an id that cannot be read fails the check.
    const auto dbUnit = [&db](auto accessor, int32_t id, double value) {
        UnitValue v;
        EXPECT_TRUE(ReadUnitById(db.GetSession(), id, accessor)) << id;
        ApplyUnitRow(accessor, db, v);
        v.value = value;
        return v;
    };
    // userUnit copies name, factor, offset and flags of the user unit at that index into a
    // UnitValue with the given value.
    const auto userUnit = [this](int32_t index, double value) {
        const UserUnit unit = userUnits.GetAt(index);
        UnitValue v;
        v.unitname = unit.name;
        v.conversionfactor = unit.factor;
        v.conversionoffset = unit.offset;
        v.conversionflags = unit.flags;
        v.value = value;
        return v;
    };
    const struct {
        const char* what;
        int32_t aggregate;
        int32_t flowtype;
        bool userUnits;
    } cases[] = {
        {"liquid mass", AGGREGATE_LIQUID, FLOWTYPE_MASS, false},
        {"liquid volume", AGGREGATE_LIQUID, FLOWTYPE_VOLUME, false},
        {"gas mass", AGGREGATE_GAS, FLOWTYPE_MASS, true},
        {"gas volume", AGGREGATE_GAS, FLOWTYPE_VOLUME, true},
        {"liquid user units", AGGREGATE_LIQUID, FLOWTYPE_MASS, true},
        {"gas volume db", AGGREGATE_GAS, FLOWTYPE_VOLUME, false},
    };
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        for (const auto& c : cases) {
            const bool gas = c.aggregate == AGGREGATE_GAS;
            SubstanceData s;
            s.name = "Testfluid ß";
            s.formula = "C2H6O";
            s.aggregate = c.aggregate;
            s.temperature = dbUnit(CFactorUTemperatureAccessor(), 3, 68.5);
            s.temperatureEntered = true;
            s.pressureEntered = true;
            s.pressure = c.userUnits ? userUnit(psig, 14.5) : dbUnit(CFactorUPressureAccessor(), 2, 1.013);
            s.pressurereference = PRESSURE_ABSOLUTE;
            s.density = dbUnit(CFactorUDensityAccessor(), gas ? 30 : 28, 0.789);
            s.densityreference = gas ? REFERENCE_STANDARD : REFERENCE_OPERATING;
            s.viscosity = dbUnit(CFactorUViscosityAccessor(), 5, 1.52);
            s.compressibilityfactor = gas ? 0.98 : 1.0;
            s.rosh = gas ? 1.4 : 1.0;
            s.molecularweight = gas ? 28.96 : 46.07;
            FlowValue flow;
            // The flow's unit comes from a user unit, or else from database unit 77 for mass, 7
            // for gas volume and 2 for liquid volume.
            static_cast<UnitValue&>(flow) = c.userUnits
                ? userUnit(c.flowtype == FLOWTYPE_MASS ? lbMin : bblDay, 12.25)
                : dbUnit(CFactorUFlowRateAccessor(), c.flowtype == FLOWTYPE_MASS ? 77 : (gas ? 7 : 2), 12.25);
            flow.flowtype = c.flowtype;
            // After these two lines the volume reference is operating for liquids and for gas
            // volume flow, and standard only for gas mass flow.
            flow.volumereference = gas && c.flowtype == FLOWTYPE_VOLUME ? REFERENCE_OPERATING : REFERENCE_STANDARD;
            if (!gas)
                flow.volumereference = REFERENCE_OPERATING;

            // The expected internal values by the window-free conversion.
            ProcessInputValues expected;
            expected.m_substance = s;
            expected.m_maxFlow = flow;
            expected.ConvertToInternal();

            // Enter has to give the same stored records as the widget-free conversion, and a flow
            // in a user unit keeps the "* " prefix in its unit name.
            form.Enter(s, flow);
            EXPECT_TRUE(input.m_substance.IsEqual(expected.m_substance)) << language << " " << c.what;
            EXPECT_TRUE(input.m_maxFlow.IsEqual(expected.m_maxFlow)) << language << " " << c.what;
            EXPECT_EQ(c.userUnits, input.m_maxFlow.unitname.rfind("* ", 0) == 0) << c.what;
        }
    }
}

}  // namespace
