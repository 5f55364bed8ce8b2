// Project files whose value units are damaged: a value opens in the unit its
// saved index and label name, is sized in it and saved again; one that cannot
// be read in a unit opens empty in the unit its label names, is named with its
// number in the warning and kept as found by a save.
#include "WholeRoadFixture.h"

#include <cmath>

namespace {

constexpr int32_t kFahrenheit = 3, kPsi = 6, kLbPerHour = 78;
// 14.5 psi gauge in bar absolute.
constexpr double kGauge14_5Psi = 14.5 * 0.0689475729316836 + 1.013;

// One attribute of a value element as the damaged file has it.
struct Damage {
    std::string element, attribute, value;
};

std::string Damaged(std::string text, const std::vector<Damage>& damages)
{
    for (const Damage& damage : damages)
        text = WithAttribute(text, damage.element, damage.attribute, damage.value);
    return text;
}

std::set<std::string> ElementsOf(const std::vector<Damage>& damages)
{
    std::set<std::string> elements;
    for (const Damage& damage : damages)
        elements.insert(damage.element);
    return elements;
}

// The field and unit list of each value element.
struct ValueControls {
    int field, list;
};

const std::map<std::string, ValueControls> kControls = {
    {"temperature", {datapage::IDC_TEMPERATURE, datapage::IDC_TEMPERATURE_UNIT}},
    {"pressure", {datapage::IDC_PRESSURE, datapage::IDC_PRESSURE_UNIT}},
    {"density", {datapage::IDC_DENSITY, datapage::IDC_DENSITY_UNIT}},
    {"viscosity", {datapage::IDC_VISCOSITY, datapage::IDC_VISCOSITY_UNIT}},
    {"maxflow", {datapage::IDC_FLOW_MAX, datapage::IDC_FLOW_UNIT}},
};

// What the page shows of a value: the field's text and the unit chosen.
std::string Shown(CPageData& page, const std::string& element)
{
    const ValueControls& controls = kControls.at(element);
    return FieldText(page, controls.field) + " " +
        static_cast<QComboBox*>(page.Control(controls.list))->currentText().toStdString();
}

const UnitValue& ProjectValue(const std::string& element)
{
    SubstanceData& s = g_projectData.m_substance;
    const std::map<std::string, const UnitValue*> values = {{"temperature", &s.temperature},
                                                            {"pressure", &s.pressure},
                                                            {"density", &s.density},
                                                            {"viscosity", &s.viscosity},
                                                            {"maxflow", &g_projectData.m_maxFlow}};
    return *values.at(element);
}

bool ProjectHoldsOnlyFiniteValues()
{
    return std::all_of(kControls.begin(), kControls.end(), [](const auto& entry) {
        const UnitValue& v = ProjectValue(entry.first);
        return std::isfinite(v.value) && std::isfinite(v.normvalue);
    });
}

const std::map<std::string, std::string> kWarnings = {
    {"en",
     "The units of these values in the project cannot be read, so the values were not taken. Please enter them "
     "again:\n\n"},
    {"de",
     "Die Einheiten dieser Werte im Projekt können nicht gelesen werden, daher wurden die Werte nicht übernommen. "
     "Bitte geben Sie sie neu ein:\n\n"}};

}  // namespace

class DamagedUnitTest : public WholeRoadTest {
protected:
    // Water at 68 degrees F, 14.5 psi gauge, 998.2 kg/m3, 1.002 mPa s and
    // 100 lb/h, sized with a meter selected, saved; the file's text.
    std::string SavedWater()
    {
        SizeFluid([](CPageData& page) {
            TypeWater(page, "1", "100");
            Choose(page, datapage::IDC_FLOW_UNIT, kLbPerHour);
            Choose(page, datapage::IDC_TEMPERATURE_UNIT, kFahrenheit);
            Type(page, datapage::IDC_TEMPERATURE, "68");
            Choose(page, datapage::IDC_PRESSURE_UNIT, kPsi);
            Type(page, datapage::IDC_PRESSURE, "14.5");
        });
        m_sizedRows = ListRows();
        EXPECT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
        m_dialogs.path = QString::fromStdString((m_folder / "right.zbt").string());
        EXPECT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string right = zb::test::ReadWholeFile(m_folder / "right.zbt");
        EXPECT_NE(right.find("<result"), std::string::npos);
        return right;
    }

    // Opens the text as a project file, the last one's changes dropped; it
    // must open on the data page. The file's path.
    fs::path Open(const std::string& text, const std::string& name)
    {
        const fs::path file = m_folder / name;
        m_dialogs.path = WrittenProject(file, text);
        m_view->OnShowPreselection();
        m_frame->Document()->SetModifiedFlag(false);
        m_boxes.texts.clear();
        EXPECT_TRUE(m_frame->Document()->FileOpen());
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
        QCoreApplication::processEvents();
        return file;
    }

    // Sizes the page's inputs: the meters listed for them by "all".
    std::vector<std::string> SizedRows()
    {
        ClickCalculateMeters(*m_view->DataPage());
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QCoreApplication::processEvents();
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        return ListRows();
    }

    const fs::path m_folder = zb::test::MakeTempDir("damaged-unit");
    std::vector<std::string> m_sizedRows;  // the meters listed for the saved water
};

// A value whose saved index and label name one row of the table takes that
// row whatever its conversion says (not a number, text, empty, 0, negative,
// 1e-308 or 1e308), and so does an index that names no row with a label and
// conversion that do: it is shown and sized as saved without a word, keeps
// its result, and a save right after writes the file as it was before the
// damage.
TEST_F(DamagedUnitTest, AValueTakesTheRowItsIndexAndLabelNameWhateverItsConversion)
{
    const std::string right = SavedWater();
    const struct {
        const char* what;
        std::vector<Damage> damages;
        const char* shown;
        double internal;
        const char* savedUnit;  // where the save differs from the undamaged file
    } cases[] = {
        {"degrees F offset nan", {{"temperature", "conversionoffset", "nan"}}, "68.0 °F", 293.0, nullptr},
        {"degrees F offset text", {{"temperature", "conversionoffset", "abc"}}, "68.0 °F", 293.0, nullptr},
        {"degrees F offset empty", {{"temperature", "conversionoffset", ""}}, "68.0 °F", 293.0, nullptr},
        {"degrees F offset 1e308", {{"temperature", "conversionoffset", "1e308"}}, "68.0 °F", 293.0, nullptr},
        {"degrees F factor nan", {{"temperature", "conversionfactor", "nan"}}, "68.0 °F", 293.0, nullptr},
        {"degrees C offset nan",
         {{"temperature", "value", "20"},
          {"temperature", "unitname", "°C"},
          {"temperature", "unitindex", "1"},
          {"temperature", "conversionfactor", "1"},
          {"temperature", "conversionoffset", "nan"}},
         "20.0 °C",
         293.0,
         "unitname=\"°C\" unitindex=\"1\" conversionflags=\"0\" conversionfactor=\"1.000000\" "
         "conversionoffset=\"273.000000\""},
        {"psi factor nan", {{"pressure", "conversionfactor", "nan"}}, "14.5 psi", kGauge14_5Psi, nullptr},
        {"kg/m3 factor 1e-308", {{"density", "conversionfactor", "1e-308"}}, "998.2 kg/m³", 0.9982, nullptr},
        {"kg/m3 factor 1e308", {{"density", "conversionfactor", "1e308"}}, "998.2 kg/m³", 0.9982, nullptr},
        {"kg/m3 factor nan", {{"density", "conversionfactor", "nan"}}, "998.2 kg/m³", 0.9982, nullptr},
        {"kg/m3 under an index without a row", {{"density", "unitindex", "9999"}}, "998.2 kg/m³", 0.9982, nullptr},
        {"mPa.s factor -1", {{"viscosity", "conversionfactor", "-1"}}, "1.002 mPa.s", 1.002, nullptr},
        {"lb/h factor nan", {{"maxflow", "conversionfactor", "nan"}}, "100.0 lb/h", 45.359237, nullptr},
        {"lb/h under the index of kg/h", {{"maxflow", "unitindex", "74"}}, "100.0 lb/h", 45.359237, nullptr},
    };
    CPageData& page = *m_view->DataPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string element = c.damages.front().element;
        const fs::path file = Open(Damaged(right, c.damages), "damaged.zbt");
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
        EXPECT_EQ(Shown(page, element), c.shown);
        EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);

        ASSERT_TRUE(m_frame->Document()->FileSave());
        const std::string again = zb::test::ReadWholeFile(file);
        if (c.savedUnit) {
            EXPECT_NE(ElementLine(again, element).find(c.savedUnit), std::string::npos) << ElementLine(again, element);
            EXPECT_EQ(LinesBeside(again, {element}), LinesBeside(right, {element}));
        } else {
            EXPECT_TRUE(again == right) << ElementLine(again, element);
        }

        EXPECT_EQ(SizedRows(), m_sizedRows);
        EXPECT_NEAR(ProjectValue(element).normvalue, c.internal, 1e-9);
        EXPECT_TRUE(ProjectHoldsOnlyFiniteValues());
        m_view->OnShowData();
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A value that cannot be read in a unit (a conversion that is no number above
// 0 where index and label name no row together, or a number beyond the
// largest double in its unit) opens empty in the unit its label names, where
// the list has it, and the warning shows it as found, in the language's
// digits. The result goes; a save right after keeps the value as found, and
// the number typed again as the warning asks is sized in its unit.
TEST_F(DamagedUnitTest, AValueThatCannotBeReadOpensEmptyInItsLabelsUnitAndIsShownAsFound)
{
    const std::string right = SavedWater();
    const struct {
        const char* what;
        const char* language;
        std::vector<Damage> damages;
        std::string named;  // the values as the warning shows them
        std::vector<std::string> shown;  // each damaged element's field and unit
        const char* typed;  // typed again into the first element's field, or null
        double internal;
    } cases[] = {
        {"lb/h by nan under the index of kg/h",
         "en",
         {{"maxflow", "unitindex", "74"}, {"maxflow", "conversionfactor", "nan"}},
         "Maximum flow: 100.0 lb/h\n",
         {" lb/h"},
         "100",
         45.359237},
        {"degrees F by nan under the index of degrees C",
         "en",
         {{"temperature", "unitindex", "1"}, {"temperature", "conversionfactor", "nan"}},
         "Temperature: 68.0 °F\n",
         {" °F"},
         "68",
         293.0},
        {"psi by 0 under no row's index",
         "en",
         {{"pressure", "unitindex", "0"}, {"pressure", "conversionfactor", "0"}},
         "Pressure: 14.5 psi\n",
         {" psi"},
         "14.5",
         kGauge14_5Psi},
        {"kg/m3 by nan under an index without a row",
         "en",
         {{"density", "unitindex", "9999"}, {"density", "conversionfactor", "nan"}},
         "Density: 998.2 kg/m³\n",
         {" kg/m³"},
         "998.2",
         0.9982},
        // A unit the list lacks: the list's own.
        {"user unit by 0",
         "en",
         {{"density", "unitname", "* kg/m3"}, {"density", "unitindex", "0"}, {"density", "conversionfactor", "0"}},
         "Density: 998.2 * kg/m3\n",
         {" kg/dm³"},
         nullptr,
         0.0},
        {"user unit by 1e308",
         "en",
         {{"density", "unitname", "* kg/m3"}, {"density", "unitindex", "0"}, {"density", "conversionfactor", "1e308"}},
         "Density: 998.2 * kg/m3\n",
         {" * kg/m3"},
         nullptr,
         0.0},
        {"kg/s beyond the largest double",
         "en",
         {{"maxflow", "value", "1e305"},
          {"maxflow", "unitname", "kg/s"},
          {"maxflow", "unitindex", "76"},
          {"maxflow", "conversionfactor", "3600"}},
         "Maximum flow: " + ShownNumberText(1e305) + " kg/s\n",
         {" kg/s"},
         nullptr,
         0.0},
        {"density and flow, in German",
         "de",
         {{"density", "unitindex", "0"},
          {"density", "conversionfactor", "nan"},
          {"maxflow", "unitindex", "74"},
          {"maxflow", "conversionfactor", "nan"}},
         "Dichte: 998,2 kg/m³\nMaximaldurchfluss: 100,0 lb/h\n",
         {" kg/m³", " lb/h"},
         nullptr,
         0.0},
    };
    CPageData& page = *m_view->DataPage();
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp().SetLanguage(c.language);
        const std::string text = Damaged(right, c.damages);
        const std::set<std::string> elements = ElementsOf(c.damages);
        const std::string name = std::to_string(++opened);
        Open(text, name + ".zbt");
        const std::vector<std::string> warning{kWarnings.at(c.language) + c.named};
        EXPECT_EQ(m_boxes.texts, warning);
        std::vector<std::string> shown;
        for (const std::string& element : elements)
            shown.push_back(Shown(page, element));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(g_projectData.ValidSelectedResult(), nullptr);
        EXPECT_TRUE(ProjectHoldsOnlyFiniteValues());
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts.size(), 1u);

        // Saved right after, the file keeps the values as found: opened
        // again, it names them alike.
        const fs::path again = m_folder / (name + "-again.zbt");
        m_dialogs.path = QString::fromStdString(again.string());
        ASSERT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string saved = zb::test::ReadWholeFile(again);
        EXPECT_EQ(saved.find("<result"), std::string::npos);
        EXPECT_EQ(LinesBeside(saved, elements), LinesBeside(text, elements));
        Open(saved, name + "-again.zbt");
        EXPECT_EQ(m_boxes.texts, warning);

        if (c.typed) {
            Retype(page, kControls.at(c.damages.front().element).field, c.typed);
            EXPECT_EQ(SizedRows(), m_sizedRows);
            EXPECT_NEAR(ProjectValue(c.damages.front().element).normvalue, c.internal, 1e-9);
            m_view->OnShowData();
        }
    }
    TestApp().SetLanguage("en");
    m_frame->Document()->SetModifiedFlag(false);
}
