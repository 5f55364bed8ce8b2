// Project files whose values or units are damaged: a value opens in the unit
// its saved index and label name, is sized in it and saved again; one that
// cannot be read in a unit, holds no number or says two things of its unit
// opens empty, is named as found in the warning and kept as found by a save.
#include "WholeRoadFixture.h"
#include "app/document/DocumentNumbers.h"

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

// The meters of result rows, whatever unit their ranges are shown in.
std::vector<std::string> MetersOf(std::vector<std::string> rows)
{
    for (std::string& row : rows)
        row.erase(row.find('|'));
    return rows;
}

// The value in an attribute of an element line.
std::string AttributeText(const std::string& line, const std::string& attribute)
{
    const std::string key = " " + attribute + "=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    const size_t begin = at + key.size();
    return line.substr(begin, line.find('"', begin) - begin);
}

// A file that opens with its damaged values refused: how the warning names
// them, what the page shows of each damaged value element (field and unit),
// and a number typed again into the first one's field as the warning asks,
// with the internal value it is sized with.
struct RefusedCase {
    const char* what;
    const char* language;
    std::vector<Damage> damages;
    std::string named;
    std::vector<std::string> shown;
    const char* typed;
    double internal;
};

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

// The saved water as a gas of molecular weight 18, with a number of the
// fluid element as the file has it.
std::vector<Damage> GasWith(const char* attribute, const char* text)
{
    return {
        {"substance", "aggregate", "2"}, {"substance", "molecularweight", "18.000000"}, {"substance", attribute, text}};
}

bool ProjectHoldsOnlyFiniteValues()
{
    return std::all_of(kControls.begin(), kControls.end(), [](const auto& entry) {
        const UnitValue& v = ProjectValue(entry.first);
        return std::isfinite(v.value) && std::isfinite(v.normvalue);
    });
}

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

    // Opens the damaged file: the values are named as found and refused
    // whichever way the sizing is reached, a save right after writes their
    // elements as found, which open again alike; a number typed again is
    // sized and saved in its place.
    void ExpectRefusedAsFound(const std::string& right, const RefusedCase& c)
    {
        SCOPED_TRACE(c.what);
        CPageData& page = *m_view->DataPage();
        TestApp().SetLanguage(c.language);
        const std::string text = Damaged(right, c.damages);
        std::set<std::string> elements = ElementsOf(c.damages);
        const std::string name = std::to_string(++m_opened);
        Open(text, name + ".zbt");
        const std::vector<std::string> warning{kRefusedValuesWarning.at(c.language) + c.named};
        EXPECT_EQ(m_boxes.texts, warning);
        std::vector<std::string> shown;
        for (const std::string& element : elements)
            if (kControls.count(element))
                shown.push_back(Shown(page, element));
        EXPECT_EQ(shown, c.shown);
        zb::test::SaveScreenshot(m_frame->grab().toImage(),
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                     name);
        EXPECT_EQ(g_projectData.ValidSelectedResult(), nullptr);
        EXPECT_TRUE(ProjectHoldsOnlyFiniteValues());
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts.size(), 1u);

        const fs::path again = m_folder / (name + "-again.zbt");
        m_dialogs.path = QString::fromStdString(again.string());
        EXPECT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string saved = zb::test::ReadWholeFile(again);
        EXPECT_EQ(saved.find("<result"), std::string::npos);
        EXPECT_EQ(LinesBeside(saved, elements), LinesBeside(text, elements));
        for (const std::string& element : elements)
            EXPECT_EQ(ElementLine(saved, element), ElementLine(text, element));
        Open(saved, name + "-again.zbt");
        EXPECT_EQ(m_boxes.texts, warning);

        if (c.typed) {
            const std::string element = c.damages.front().element;
            Retype(page, kControls.at(element).field, c.typed);
            EXPECT_EQ(MetersOf(SizedRows()), MetersOf(m_sizedRows));
            EXPECT_NEAR(ProjectValue(element).normvalue, c.internal, 1e-9);
            m_view->OnShowData();
            EXPECT_TRUE(m_frame->Document()->FileSave());
            const std::string typed = ElementLine(zb::test::ReadWholeFile(again), element);
            EXPECT_EQ(ParseDocumentNumber(AttributeText(typed, "value")), std::stod(c.typed)) << typed;
        }
        TestApp().SetLanguage("en");
    }

    const fs::path m_folder = zb::test::MakeTempDir("damaged-unit");
    int m_opened = 0;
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
        // Another conversion, where the internal value saved is the row's.
        {"lb/h by the factor of kg/h", {{"maxflow", "conversionfactor", "1"}}, "100.0 lb/h", 45.359237, nullptr},
        {"psi gauge by 0.07", {{"pressure", "conversionfactor", "0.07"}}, "14.5 psi", kGauge14_5Psi, nullptr},
        {"kg/m3 by 0.002", {{"density", "conversionfactor", "0.002"}}, "998.2 kg/m³", 0.9982, nullptr},
        {"degrees F from 273.15 K",
         {{"temperature", "conversionoffset", "255.37222222222223"}},
         "68.0 °F",
         293.0,
         nullptr},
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
    const RefusedCase cases[] = {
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
    for (const RefusedCase& c : cases)
        ExpectRefusedAsFound(right, c);
    m_frame->Document()->SetModifiedFlag(false);
}

// A number, factor or offset whose text is no finite number ("inf", "nan",
// text, empty, hexadecimal, beyond the largest double) is neither 0 nor the
// largest number: the warning names the value with the file's own text where
// the number is none, the field stays empty in the unit its label names, and
// a save writes the file's text back until a number is typed in its place.
TEST_F(DamagedUnitTest, ANumberWhoseTextIsNoneIsNamedAsFoundAndSavedBackAsFound)
{
    const std::string right = SavedWater();
    const std::vector<Damage> celsiusUnderIndex0 = {{"temperature", "value", "20"},
                                                    {"temperature", "unitname", "°C"},
                                                    {"temperature", "unitindex", "0"},
                                                    {"temperature", "conversionfactor", "1"}};
    const auto withOffset = [&](const char* offset) {
        std::vector<Damage> damages = celsiusUnderIndex0;
        damages.push_back({"temperature", "conversionoffset", offset});
        return damages;
    };
    const RefusedCase cases[] = {
        {"density inf", "en", {{"density", "value", "inf"}}, "Density: inf kg/m³\n", {" kg/m³"}, "998.2", 0.9982},
        {"density 0x1p10", "en", {{"density", "value", "0x1p10"}}, "Density: 0x1p10 kg/m³\n", {" kg/m³"}, nullptr, 0.0},
        {"density 1e309", "en", {{"density", "value", "1e309"}}, "Density: 1e309 kg/m³\n", {" kg/m³"}, nullptr, 0.0},
        {"pressure nan", "en", {{"pressure", "value", "nan"}}, "Pressure: nan psi\n", {" psi"}, nullptr, 0.0},
        // The reference is part of the element as found.
        {"pressure nan under a reference that is text",
         "en",
         {{"pressure", "value", "nan"}, {"pressure", "reference", "abc"}},
         "Pressure: nan psi\n",
         {" psi"},
         nullptr,
         0.0},
        {"density inf under a reference of 02",
         "en",
         {{"density", "value", "inf"}, {"density", "reference", "02"}},
         "Density: inf kg/m³\n",
         {" kg/m³"},
         nullptr,
         0.0},
        {"flow 1e400 kg/h",
         "en",
         {{"maxflow", "value", "1e400"},
          {"maxflow", "unitname", "kg/h"},
          {"maxflow", "unitindex", "74"},
          {"maxflow", "conversionfactor", "1"}},
         "Maximum flow: 1e400 kg/h\n",
         {" kg/h"},
         "45.359237",
         45.359237},
        {"volume flow 1e400 m3/h",
         "en",
         {{"substance", "flowtype", "2"},
          {"substance", "volumereference", "2"},
          {"maxflow", "value", "1e400"},
          {"maxflow", "unitname", "m³/h"},
          {"maxflow", "unitindex", "2"},
          {"maxflow", "conversionfactor", "1000"}},
         "Maximum flow: 1e400 m³/h\n",
         {" m³/h"},
         nullptr,
         0.0},
        {"20 degrees C offset nan under index 0",
         "en",
         withOffset("nan"),
         "Temperature: 20.0 °C\n",
         {" °C"},
         "20",
         293.0},
        {"20 degrees C offset text under index 0",
         "en",
         withOffset("abc"),
         "Temperature: 20.0 °C\n",
         {" °C"},
         nullptr,
         0.0},
        {"20 degrees C offset empty under index 0",
         "en",
         withOffset(""),
         "Temperature: 20.0 °C\n",
         {" °C"},
         nullptr,
         0.0},
        {"viscosity factor 1e309 under index 0",
         "en",
         {{"viscosity", "unitindex", "0"}, {"viscosity", "conversionfactor", "1e309"}},
         "Viscosity: 1.002 mPa.s\n",
         {" mPa.s"},
         nullptr,
         0.0},
        {"temperature -1e400 and density abc, in German",
         "de",
         {{"temperature", "value", "-1e400"}, {"density", "value", "abc"}},
         "Temperatur: -1e400 °F\nDichte: abc kg/m³\n",
         {" kg/m³", " °F"},
         nullptr,
         0.0},
    };
    for (const RefusedCase& c : cases)
        ExpectRefusedAsFound(right, c);
    m_frame->Document()->SetModifiedFlag(false);
}

// A number of the fluid element whose text is no finite number is not read
// as 0: the warning names it with the file's text, its field opens empty, a
// gas is refused before sizing as with that field empty, and a save writes
// the file's text back until a number is typed there. A number that nothing
// sizes with (a liquid's gas numbers, the concentration, which the page has
// no field for) is not given and never asked for: the liquid keeps its
// stored meter, on every opening, and is sized as before.
TEST_F(DamagedUnitTest, AFluidNumberWhoseTextIsNoneIsNamedOpensEmptyAndIsSavedBackAsFound)
{
    const std::string right = SavedWater();
    const struct {
        const char* what;
        const char* language;
        std::vector<Damage> damages;
        std::string named;
        int field;  // 0 where the page has none
        const char* refusal;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"ratio of specific heats abc", "en", GasWith("rosh", "abc"), "Ratio of spec. heats: abc\n",
         datapage::IDC_RATIO_HEATS, "The ratio of spec. heats of gases must be greater than zero.", "1.3",
         "rosh=\"1.300000\""},
        {"compressibility factor nan", "en", GasWith("compressibilityfactor", "nan"), "Compr. factor: nan\n",
         datapage::IDC_COMP_FACTOR, "The compressibility factor for gases must be greater than zero.", "0.99",
         "compressibilityfactor=\"0.990000\""},
        {"compressibility factor empty", "en", GasWith("compressibilityfactor", ""), "Compr. factor: \n",
         datapage::IDC_COMP_FACTOR, "The compressibility factor for gases must be greater than zero.", nullptr,
         nullptr},
        {"molecular weight 1e400, in German",
         "de",
         {{"substance", "aggregate", "2"}, {"substance", "molecularweight", "1e400"}},
         "Molekulargewicht: 1e400\n",
         datapage::IDC_MOL_WEIGHT,
         "Das Molekulargewicht von Gasen muss größer als Null sein.",
         "18",
         "molecularweight=\"18.000000\""},
        {"molecular weight 0x1p10 and rosh inf",
         "en",
         {{"substance", "aggregate", "2"}, {"substance", "molecularweight", "0x1p10"}, {"substance", "rosh", "inf"}},
         "Ratio of spec. heats: inf\nMolecular weight: 0x1p10\n",
         datapage::IDC_MOL_WEIGHT,
         "The molecular weight of gases must be greater than zero.",
         nullptr,
         nullptr},
        // Numbers that nothing sizes with: never asked for, the stored meter stays.
        {"a liquid's concentration abc",
         "en",
         {{"substance", "concentration", "abc"}},
         "",
         0,
         nullptr,
         nullptr,
         nullptr},
        {"a liquid's ratio of specific heats abc",
         "en",
         {{"substance", "rosh", "abc"}},
         "",
         0,
         nullptr,
         nullptr,
         nullptr},
        {"a liquid's compressibility factor empty",
         "en",
         {{"substance", "compressibilityfactor", ""}},
         "",
         0,
         nullptr,
         nullptr,
         nullptr},
        {"a liquid's molecular weight 1,4",
         "en",
         {{"substance", "molecularweight", "1,4"}},
         "",
         0,
         nullptr,
         nullptr,
         nullptr},
    };
    CPageData& page = *m_view->DataPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp().SetLanguage(c.language);
        const std::string text = Damaged(right, c.damages);
        const std::string name = std::to_string(++m_opened);
        Open(text, name + ".zbt");
        const bool asked = !c.named.empty();
        std::vector<std::string> warning;
        if (asked)
            warning.push_back(kRefusedValuesWarning.at(c.language) + c.named);
        EXPECT_EQ(m_boxes.texts, warning);
        if (c.field) {
            EXPECT_EQ(FieldText(page, c.field), "");
        }
        zb::test::SaveScreenshot(m_frame->grab().toImage(), std::string("fluid-number-") + name);
        EXPECT_EQ(g_projectData.ValidSelectedResult() == nullptr, asked);
        // Opening changed nothing that closing would ask to save.
        EXPECT_TRUE(m_frame->Document()->SaveModified());
        EXPECT_TRUE(m_boxes.texts == warning);
        EXPECT_FALSE(m_frame->Document()->IsModified());
        m_boxes.texts.clear();
        const fs::path again = m_folder / (name + "-again.zbt");
        m_dialogs.path = QString::fromStdString(again.string());
        EXPECT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string saved = zb::test::ReadWholeFile(again);
        // An unused number's meter is written beside it again, and kept on every opening.
        EXPECT_EQ(saved.find("<result") == std::string::npos, asked);
        EXPECT_EQ(ElementLine(saved, "substance"), ElementLine(text, "substance"));
        EXPECT_EQ(LinesBeside(saved, {"substance"}), LinesBeside(text, {"substance"}));
        Open(saved, name + "-again.zbt");
        EXPECT_EQ(m_boxes.texts, warning);
        EXPECT_EQ(g_projectData.ValidSelectedResult() == nullptr, asked);
        m_boxes.texts.clear();
        if (c.refusal) {
            ClickCalculateMeters(page);
            EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
            ASSERT_EQ(m_boxes.texts.size(), 1u);
            EXPECT_NE(m_boxes.texts.front().find(c.refusal), std::string::npos) << m_boxes.texts.front();
        } else {
            EXPECT_EQ(SizedRows(), m_sizedRows);
            m_view->OnShowData();
        }

        if (c.typed) {
            Retype(page, c.field, c.typed);
            EXPECT_TRUE(m_frame->Document()->FileSave());
            const std::string typed = ElementLine(zb::test::ReadWholeFile(again), "substance");
            EXPECT_NE(typed.find(c.saved), std::string::npos) << typed;
            Open(zb::test::ReadWholeFile(again), name + "-typed.zbt");
            EXPECT_TRUE(m_boxes.texts.empty());
        }
        TestApp().SetLanguage("en");
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A unit whose file says two things is not sized as a third quantity: a label
// of another quantity's list (a volume unit on a mass flow, a temperature unit
// on a density, a density unit on a temperature) and a conversion that its
// index and label contradict, where their row does not give the internal value
// saved, are named as found and refused.
TEST_F(DamagedUnitTest, AUnitThatSaysTwoThingsIsNamedAndNotSizedAsAThirdQuantity)
{
    const std::string right = SavedWater();
    const RefusedCase cases[] = {
        {"m3/h on a mass flow",
         "en",
         {{"maxflow", "value", "1000"},
          {"maxflow", "normvalue", "998200"},
          {"maxflow", "unitname", "m³/h"},
          {"maxflow", "unitindex", "2"},
          {"maxflow", "conversionfactor", "1000"}},
         "Maximum flow: 1000.0 m³/h\n",
         {" kg/h"},
         "45.359237",
         45.359237},
        {"kg/s by the factor of kg/h, sized so",
         "en",
         {{"maxflow", "value", "1000"},
          {"maxflow", "normvalue", "1000"},
          {"maxflow", "unitname", "kg/s"},
          {"maxflow", "unitindex", "76"},
          {"maxflow", "conversionfactor", "1"}},
         "Maximum flow: 1000.0 kg/s\n",
         {" kg/s"},
         nullptr,
         0.0},
        {"kg/m3 by 0.002, sized so",
         "en",
         {{"density", "conversionfactor", "0.002"}, {"density", "normvalue", "1.9964"}},
         "Density: 998.2 kg/m³\n",
         {" kg/m³"},
         "998.2",
         0.9982},
        {"psi gauge by 0.07, sized so",
         "en",
         {{"pressure", "conversionfactor", "0.07"}, {"pressure", "normvalue", "2.028"}},
         "Pressure: 14.5 psi\n",
         {" psi"},
         nullptr,
         0.0},
        {"degrees C on a density",
         "en",
         {{"density", "unitname", "°C"},
          {"density", "unitindex", "1"},
          {"density", "conversionfactor", "1"},
          {"density", "conversionoffset", "273"}},
         "Density: 998.2 °C\n",
         {" kg/dm³"},
         nullptr,
         0.0},
        {"kg/m3 on a temperature, in German",
         "de",
         {{"temperature", "unitname", "kg/m³"},
          {"temperature", "unitindex", "29"},
          {"temperature", "conversionfactor", "0.001"},
          {"temperature", "conversionoffset", "0"}},
         "Temperatur: 68,0 kg/m³\n",
         {" °C"},
         nullptr,
         0.0},
        {"m3/h by 1 on a volume flow, sized so",
         "en",
         {{"substance", "flowtype", "2"},
          {"substance", "volumereference", "2"},
          {"maxflow", "value", "0.1"},
          {"maxflow", "normvalue", "0.09982"},
          {"maxflow", "unitname", "m³/h"},
          {"maxflow", "unitindex", "2"},
          {"maxflow", "conversionfactor", "1"}},
         "Maximum flow: 0.1 m³/h\n",
         {" m³/h"},
         nullptr,
         0.0},
    };
    for (const RefusedCase& c : cases)
        ExpectRefusedAsFound(right, c);

    // The internal value of a volume flow is its mass flow: where that is the
    // row's, the row is taken without a word (beside a meter sized for it).
    Open(Damaged(right,
                 {{"substance", "flowtype", "2"},
                  {"substance", "volumereference", "2"},
                  {"maxflow", "value", "0.1"},
                  {"maxflow", "normvalue", "99.82"},
                  {"maxflow", "unitname", "m³/h"},
                  {"maxflow", "unitindex", "2"},
                  {"maxflow", "conversionfactor", "1"},
                  {"result", "maxflow", "0.1"},
                  {"result", "minflow", "0.001"}}),
         "volume.zbt");
    EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
    EXPECT_EQ(Shown(*m_view->DataPage(), "maxflow"), "0.1 m³/h");
    m_view->OnShowPreselection();
    EXPECT_NEAR(g_projectData.m_maxFlow.normvalue, 99.82, 1e-9);
    EXPECT_EQ(g_projectData.m_maxFlow.conversionfactor, 1000.0);
    m_frame->Document()->SetModifiedFlag(false);
}

// A code that says what a number is and names neither of its two (a pressure
// neither gauge nor absolute, a flow neither mass nor volume, a gas's density
// or volume flow at neither standard nor operating conditions) leaves the
// number unread: it is named as found and refused, not sized as whichever the
// page shows first, nor a volume flow as the mass of its factor alone.
TEST_F(DamagedUnitTest, ACodeThatNamesNeitherOfItsTwoLeavesItsNumberUnread)
{
    const std::string right = SavedWater();
    const RefusedCase cases[] = {
        {"psi under a reference that names neither",
         "en",
         {{"pressure", "reference", "abc"}},
         "Pressure: 14.5 psi\n",
         {" psi"},
         "14.5",
         kGauge14_5Psi},
        {"a gas's density under a reference of 0",
         "en",
         {{"substance", "aggregate", "2"},
          {"substance", "molecularweight", "18.000000"},
          {"density", "reference", "0"}},
         "Density: 998.2 kg/m³\n",
         {" kg/m³"},
         nullptr,
         0.0},
    };
    for (const RefusedCase& c : cases)
        ExpectRefusedAsFound(right, c);

    // The flow's codes stand on the fluid's element, which the page writes.
    const std::vector<Damage> volume = {{"maxflow", "value", "0.1"},
                                        {"maxflow", "normvalue", "99.82"},
                                        {"maxflow", "unitname", "m³/h"},
                                        {"maxflow", "unitindex", "2"},
                                        {"maxflow", "conversionfactor", "1000"}};
    const auto with = [&volume](std::vector<Damage> damages) {
        damages.insert(damages.end(), volume.begin(), volume.end());
        return damages;
    };
    const struct {
        const char* what;
        std::vector<Damage> damages;
    } flows[] = {
        {"a flow type of text", with({{"substance", "flowtype", "abc"}})},
        {"a flow type of 3", with({{"substance", "flowtype", "3"}})},
        {"a gas's volume flow under a reference of 7",
         with({{"substance", "aggregate", "2"},
               {"substance", "molecularweight", "18"},
               {"substance", "flowtype", "2"},
               {"substance", "volumereference", "7"}})},
    };
    CPageData& page = *m_view->DataPage();
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.what);
        Open(Damaged(right, flow.damages), "flow.zbt");
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{kRefusedValuesWarning.at("en") + "Maximum flow: 0.1 m³/h\n"});
        EXPECT_EQ(FieldText(page, datapage::IDC_FLOW_MAX), "");
        EXPECT_EQ(g_projectData.ValidSelectedResult(), nullptr);
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{kIncomplete + "Flow must be greater than zero.\n"});
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A saved result belongs to no inputs that no sizing takes: beside a density,
// viscosity or maximum flow whose number is 0, reads as 0 or is negative, or
// a gas's number that is not above 0, it is dropped on opening, where a
// report would print it beside that value, and the warning says so; the
// value itself opens as saved.
TEST_F(DamagedUnitTest, AResultBesideAValueNoSizingTakesIsDroppedOnOpening)
{
    const std::string right = SavedWater();
    const struct {
        const char* what;
        std::vector<Damage> damages;
        bool kept;
    } cases[] = {
        {"density 0", {{"density", "value", "0"}}, false},
        {"density -0", {{"density", "value", "-0"}}, false},
        {"density 1e-400", {{"density", "value", "1e-400"}}, false},
        {"density -998.2", {{"density", "value", "-998.2"}}, false},
        {"density 1e-320", {{"density", "value", "1e-320"}}, false},
        {"viscosity 0", {{"viscosity", "value", "0.000000"}}, false},
        {"flow 0", {{"maxflow", "value", "0"}}, false},
        {"flow -100", {{"maxflow", "value", "-100"}}, false},
        {"a gas", GasWith("rosh", "1.000000"), true},
        {"a gas whose compressibility factor is 0", GasWith("compressibilityfactor", "0"), false},
        {"a gas whose molecular weight is -18", GasWith("molecularweight", "-18"), false},
        {"a gas whose ratio of specific heats is -1", GasWith("rosh", "-1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Damaged(right, c.damages), "beside.zbt");
        std::vector<std::string> warning;
        if (!c.kept)
            warning.push_back(ApplicationTexts().Text(IDS_STORED_SIZING_DOES_NOT_FIT));
        EXPECT_EQ(m_boxes.texts, warning);
        EXPECT_EQ(g_projectData.ValidSelectedResult() != nullptr, c.kept);
        EXPECT_EQ(g_projectData.m_meterResults.empty(), !c.kept);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A value taken in its row converts with the row's own conversion from the
// moment the file opens: a factor written with six decimals by an older
// version, or another one whose internal value is the row's, never sizes,
// shows or saves the meters' flows in another scale.
TEST_F(DamagedUnitTest, AValueConvertsWithItsRowFromOpeningOn)
{
    const std::string right = SavedWater();
    // Each beside a meter sized for its flow.
    const auto kilogramsPerHourBy = [](const char* factor) {
        return std::vector<Damage>{
            {"maxflow", "value", "1000"},   {"maxflow", "normvalue", "1000"},        {"maxflow", "unitname", "kg/h"},
            {"maxflow", "unitindex", "74"}, {"maxflow", "conversionfactor", factor}, {"result", "maxflow", "1000"}};
    };
    const struct {
        const char* what;
        std::vector<Damage> damages;
        double rowFactor;
        const char* rangeEnd;
    } cases[] = {
        {"370 lb/h by six decimals",
         {{"maxflow", "value", "370"},
          {"maxflow", "normvalue", "167.8291769"},
          {"maxflow", "conversionfactor", "0.453592"},
          {"result", "maxflow", "370"}},
         0.45359237,
         " ... 370.0 lb/h"},
        {"kg/h by 1000", kilogramsPerHourBy("1000"), 1.0, " ... 1000.0 kg/h"},
        {"kg/h by 0.5", kilogramsPerHourBy("0.5"), 1.0, " ... 1000.0 kg/h"},
        {"kg/h by 1e-6", kilogramsPerHourBy("0.000001"), 1.0, " ... 1000.0 kg/h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Open(Damaged(right, c.damages), "row.zbt");
        EXPECT_TRUE(m_boxes.texts.empty());
        EXPECT_EQ(g_projectData.m_maxFlow.conversionfactor, c.rowFactor);
        const std::vector<std::string> rows = SizedRows();
        ASSERT_FALSE(rows.empty());
        for (const std::string& row : rows)
            EXPECT_TRUE(row.ends_with(c.rangeEnd)) << row;
        EXPECT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
        ASSERT_TRUE(m_frame->Document()->FileSave());
        const std::string saved = ElementLine(zb::test::ReadWholeFile(file), "maxflow");
        EXPECT_NE(saved.find("conversionfactor=\"" + FormatExactDocumentDouble(c.rowFactor) + "\""), std::string::npos)
            << saved;
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// The converted maximum flow that the page shows.
std::string ConvertedFlow(CPageData& page)
{
    return static_cast<QLabel*>(page.Control(datapage::IDC_QMAX_CALC))->text().toStdString();
}

// A value refused on opening feeds no other number. Methane's standard volume
// beside its density at operating conditions needs the temperature, the
// pressure and the compressibility factor: while one of them is refused, the
// page shows no converted flow, the refusal names only what is missing, the
// flow keeps the file's own internal value through a save, and closing after
// an opening that changed nothing asks nothing. The field is empty while the
// warning is up. Typed again, every number is reckoned as before.
TEST_F(DamagedUnitTest, ARefusedValueFeedsNoOtherNumber)
{
    SizeFluid([](CPageData& page) {
        EnterFluid(page,
                   TypedFluid{AGGREGATE_GAS, "Methane", "15", PRESSURE_GAUGE, "40", REFERENCE_OPERATING, "30.2",
                              "0.011", "", "1.31", "16.04"});
        Type(page, datapage::IDC_COMP_FACTOR, "0.92");
        Choose(page, datapage::IDC_FLOW_TYPE, FLOWTYPE_VOLUME);
        Choose(page, datapage::IDC_FLOW_UNIT, 7);  // a gas's m³/h
        Choose(page, datapage::IDC_VOLUME_REF, REFERENCE_STANDARD);
        Type(page, datapage::IDC_FLOW_MAX, "5000");
    });
    CPageData& page = *m_view->DataPage();
    m_view->OnShowData();
    const std::string convertedFlow = ConvertedFlow(page);
    ASSERT_FALSE(convertedFlow.empty());
    m_dialogs.path = QString::fromStdString((m_folder / "methane.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    const std::string right = zb::test::ReadWholeFile(m_folder / "methane.zbt");
    const std::string flowLine = ElementLine(right, "maxflow");

    const struct {
        const char* what;
        std::vector<Damage> damages;
        int field;
        const char* named;
        const char* refusal;
        const char* typed;
    } cases[] = {
        {"temperature abc",
         {{"temperature", "value", "abc"}},
         datapage::IDC_TEMPERATURE,
         "Temperature: abc °C\n",
         "Please enter a temperature value.",
         "15"},
        {"compressibility factor nan",
         {{"substance", "compressibilityfactor", "nan"}},
         datapage::IDC_COMP_FACTOR,
         "Compr. factor: nan\n",
         "The compressibility factor for gases must be greater than zero.",
         "0.92"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fieldWhileWarned = "not shown";
        m_boxes.whileShown = [&] { fieldWhileWarned = FieldText(page, c.field); };
        const fs::path file = Open(Damaged(right, c.damages), "refused.zbt");
        m_boxes.whileShown = nullptr;
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{kRefusedValuesWarning.at("en") + c.named});
        EXPECT_EQ(fieldWhileWarned, "");
        EXPECT_EQ(FieldText(page, c.field), "");
        EXPECT_EQ(FieldText(page, datapage::IDC_FLOW_MAX), "5000.0");
        EXPECT_EQ(ConvertedFlow(page), "");

        // Closing asks nothing; a save keeps the flow's own line.
        m_boxes.texts.clear();
        EXPECT_TRUE(m_frame->Document()->SaveModified());
        EXPECT_TRUE(m_boxes.texts.empty());
        ASSERT_TRUE(m_frame->Document()->FileSave());
        EXPECT_EQ(ElementLine(zb::test::ReadWholeFile(file), "maxflow"), flowLine);

        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        ASSERT_EQ(m_boxes.texts.size(), 1u);
        EXPECT_NE(m_boxes.texts.front().find(c.refusal), std::string::npos) << m_boxes.texts.front();
        EXPECT_EQ(m_boxes.texts.front().find("Flow must be greater than zero."), std::string::npos);

        Retype(page, c.field, c.typed);
        EXPECT_EQ(ConvertedFlow(page), convertedFlow);
        m_boxes.texts.clear();
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A gas number refused on opening stays refused through a sizing that the
// page refuses: its field stays empty, where the page re-entered would show
// 0, and a save keeps the file's text, until a number is typed.
TEST_F(DamagedUnitTest, ARefusedGasNumberStaysEmptyThroughARefusedSizing)
{
    const std::string right = SavedWater();
    TestApp().SetLanguage("de");
    CPageData& page = *m_view->DataPage();
    const fs::path file = Open(Damaged(right, GasWith("compressibilityfactor", "abc")), "gas.zbt");
    EXPECT_EQ(FieldText(page, datapage::IDC_COMP_FACTOR), "");
    for (int refused = 0; refused < 2; ++refused) {
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts.size(), 1u);
        // The page hears "enter" once more through the queue.
        QCoreApplication::processEvents();
        EXPECT_EQ(FieldText(page, datapage::IDC_COMP_FACTOR), "");
    }
    ASSERT_TRUE(m_frame->Document()->FileSave());
    EXPECT_EQ(ElementLine(zb::test::ReadWholeFile(file), "substance"),
              ElementLine(Damaged(right, GasWith("compressibilityfactor", "abc")), "substance"));

    Retype(page, datapage::IDC_COMP_FACTOR, "0,99");
    m_view->OnShowPreselection();
    m_view->OnShowData();
    QCoreApplication::processEvents();
    EXPECT_EQ(FieldText(page, datapage::IDC_COMP_FACTOR), "0,99");
    TestApp().SetLanguage("en");
    m_frame->Document()->SetModifiedFlag(false);
}

// A value in a unit that the unit lists lack opens converted into a listed
// unit and keeps its stored meter; leaving the page untouched sizes the same
// value, so the meter stays, the project is not changed and a save writes
// the unit as found. A factor saved with six decimals converts with its
// row's own factor (10197.16 mmH2O is 1 bar gauge).
TEST_F(DamagedUnitTest, AValueInAnUnlistedUnitKeepsItsMeterThroughThePage)
{
    const std::string right = SavedWater();
    const struct {
        const char* what;
        std::vector<Damage> damages;
        double internal;
    } cases[] = {
        {"45359.237 g/h",
         {{"maxflow", "value", "45359.237"},
          {"maxflow", "unitname", "g/h"},
          {"maxflow", "unitindex", "11"},
          {"maxflow", "conversionfactor", "0.001000"},
          {"result", "maxflow", "45359.237"}},  // sized in that unit
         45.359237},
        {"0.9982 kg/l",
         {{"density", "value", "0.9982"},
          {"density", "unitname", "kg/l"},
          {"density", "unitindex", "33"},
          {"density", "conversionfactor", "1.000000"}},
         0.9982},
        {"1002 µPa.s",
         {{"viscosity", "value", "1002"},
          {"viscosity", "unitname", "µPa.s"},
          {"viscosity", "unitindex", "9"},
          {"viscosity", "conversionfactor", "0.001000"}},
         1.002},
        {"16 °Ré",
         {{"temperature", "value", "16"},
          {"temperature", "unitname", "°Ré"},
          {"temperature", "unitindex", "5"},
          {"temperature", "conversionfactor", "1.250000"},
          {"temperature", "conversionoffset", "273.000000"}},
         293.0},
        {"10197.16 mmH2O gauge by six decimals",
         {{"pressure", "value", "10197.16"},
          {"pressure", "normvalue", "2.013"},
          {"pressure", "unitname", "mmH2O"},
          {"pressure", "unitindex", "10"},
          {"pressure", "conversionfactor", "0.000098"}},
         10197.16 * 9.80665e-05 + 1.013},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string element = c.damages.front().element;
        const std::string text = Damaged(right, c.damages);
        const fs::path file = Open(text, "unlisted.zbt");
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
        EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);
        m_view->OnShowPreselection();
        EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);
        EXPECT_FALSE(m_frame->Document()->IsModified());
        EXPECT_NEAR(ProjectValue(element).normvalue, c.internal, 1e-9);
        EXPECT_TRUE(m_frame->Document()->SaveModified());
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();

        m_view->OnShowData();
        EXPECT_EQ(MetersOf(SizedRows()), MetersOf(m_sizedRows));
        EXPECT_NEAR(ProjectValue(element).normvalue, c.internal, 1e-9);
        EXPECT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
        ASSERT_TRUE(m_frame->Document()->FileSave());
        const std::string saved = ElementLine(zb::test::ReadWholeFile(file), element);
        EXPECT_NE(saved.find("unitname=\"" + ProjectValue(element).unitname + "\""), std::string::npos) << saved;
        EXPECT_EQ(ProjectValue(element).unitname, AttributeText(ElementLine(text, element), "unitname"));
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A liquid's unused number at the largest double, which its field would show
// as INF, is not given as one that is no number: the field opens empty, the
// meter stays on leaving the page, a save writes the number as found and
// closing asks nothing. A state that is neither liquid nor gas is named as
// found, none is chosen, the meter is dropped with it and a save writes the
// state as found.
TEST_F(DamagedUnitTest, ALargestNumberAndAStateNeitherLiquidNorGasAreWrittenBackAsFound)
{
    const std::string right = SavedWater();
    CPageData& page = *m_view->DataPage();
    const struct {
        const char* what;
        Damage damage;
        std::string named;
        int field;
    } cases[] = {
        {"ratio of specific heats", {"substance", "rosh", "1.7976931348623157e308"}, "", datapage::IDC_RATIO_HEATS},
        {"compressibility factor",
         {"substance", "compressibilityfactor", "-1.7976931348623157e308"},
         "",
         datapage::IDC_COMP_FACTOR},
        {"molecular weight", {"substance", "molecularweight", "1.7976931348623157e308"}, "", datapage::IDC_MOL_WEIGHT},
        {"state abc", {"substance", "aggregate", "abc"}, "State: abc\n", 0},
        {"state 3", {"substance", "aggregate", "3"}, "State: 3\n", 0},
        {"state -1", {"substance", "aggregate", "-1"}, "State: -1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Open(Damaged(right, {c.damage}), "as-found.zbt");
        const bool kept = c.named.empty();
        EXPECT_EQ(m_boxes.texts,
                  kept ? std::vector<std::string>{}
                       : std::vector<std::string>{kRefusedValuesWarning.at("en") + c.named});
        if (c.field) {
            EXPECT_EQ(FieldText(page, c.field), "");
        }
        m_view->OnShowPreselection();
        m_view->OnShowData();
        EXPECT_EQ(g_projectData.ValidSelectedResult() != nullptr, kept);
        EXPECT_EQ(g_projectData.m_substance.aggregate, kept ? AGGREGATE_LIQUID : 0);
        m_boxes.texts.clear();
        EXPECT_TRUE(m_frame->Document()->SaveModified());
        EXPECT_TRUE(m_boxes.texts.empty());
        ASSERT_TRUE(m_frame->Document()->FileSave());
        const std::string saved = zb::test::ReadWholeFile(file);
        EXPECT_EQ(AttributeText(ElementLine(saved, "substance"), c.damage.attribute), c.damage.value);
        EXPECT_EQ(saved.find("<result") != std::string::npos, kept);
    }
    m_frame->Document()->SetModifiedFlag(false);
}
