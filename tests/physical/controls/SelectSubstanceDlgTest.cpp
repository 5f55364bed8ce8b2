// The "Select fluid/gas" dialog offscreen: lookups over the built Units.mdb
// and fixture databases, preselection, number checks, answers and layout.
#include "WidgetTestSupport.h"

#include "common/numbertext/TextToDouble.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "physical/UnitsFixture.h"
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/CSelectSubstanceDlg.h"
#include "physical/controls/DialogUnits.h"
#include "physical/controls/SubstanceSelection.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using zb::test::LanguageScope;
using zb::test::RealUnitsDatabase;
using zb::test::RecordingMessageBoxes;

// Unit codes passed to SetValues and compared with what the dialog hands back: Celsius, bar and
// the gauge pressure reference.
constexpr int kCelsius = 1;
constexpr int kBar = 2;
constexpr int kGauge = 1;

// Reads the visible text of an edit, label or button. Any other widget, such as a combo box, gives
// an empty string, so a comparison against it sees "".
std::string Text(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().toStdString();
    return {};
}

// A number shown in the language's separator, near the expected value.
void ExpectNumber(double expected, double tolerance, const std::string& text)
{
    // The separator follows the current language, so a German run fails on "998.2" and an English
    // one on "998,2" even when the value is right.
    const char separator = zb::test::App().DecimalSeparator();
    EXPECT_NE(std::string::npos, text.find(separator)) << text;
    EXPECT_NEAR(expected, TextToDouble(text, separator), tolerance) << text;
}

// Wraps the dialog so tests reach controls by resource id. Status reads control 1046, List casts
// 1043 to the fluid tree and AcceptEnabled checks control 1.
struct Dialog {
    explicit Dialog(CSubstanceDatabase& database) : dialog(ApplicationTexts(), database) { }

    // The page's values: a liquid at 20 degC and 0 bar gauge unless told otherwise.
    void Open(const char* searchText, int32_t stateBits = 1, double temperature = 20.0, double pressure = 0.0,
              const char* column = "Medium", double concentration = 100.0, int32_t reference = kGauge)
    {
        // The last three values are the page's ratio of specific heats, molecular weight and
        // compressibility factor, in the order the other tests pass them.
        dialog.SetValues(column, searchText, stateBits, temperature, kCelsius, pressure, kBar, reference, concentration,
                         1.4, 28.96, 0.99);
        // OnInitDialog reads what SetValues stored, so it must come second. It fills the list,
        // preselects a row and, with these defaults, already runs the lookup.
        dialog.OnInitDialog();
    }
    QWidget* operator[](int id) const { return dialog.Control(id); }
    std::string Status() const { return Text(dialog.Control(1046)); }
    // The cast is unchecked: the id must belong to a QTreeWidget.
    QTreeWidget* List() const { return static_cast<QTreeWidget*>(dialog.Control(1043)); }
    // Same unchecked cast, so only ids of line edits may be passed.
    void SetField(int id, const char* text) { static_cast<QLineEdit*>(dialog.Control(id))->setText(text); }
    bool AcceptEnabled() const { return dialog.Control(1)->isEnabled(); }

    CSelectSubstanceDlg dialog;
};

// In each language a partial name preselects the full one and replaces the search text with it.
// Density 998.2 and viscosity 1.0016 are checked to half a unit in the last digit.
TEST(SelectSubstanceDlgTest, WaterAtTwentyDegreesAndZeroBarGauge)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        const bool german = std::string(language) == "de";
        Dialog d(RealUnitsDatabase());
        d.Open(german ? "wass" : "wat");
        EXPECT_EQ(german ? "Messstoff auswählen" : "Select fluid/gas", d.dialog.windowTitle().toStdString());
        EXPECT_EQ(german ? "&Werte übernehmen" : "&Accept values", Text(d[1]));
        EXPECT_EQ(german ? "Wasser" : "Water", d.dialog.SearchText());
        // ASSERT because the next line dereferences the current item.
        ASSERT_NE(nullptr, d.List()->currentItem());
        EXPECT_EQ(d.dialog.SearchText(), d.List()->currentItem()->text(0).toStdString());
        ExpectNumber(998.2, 0.05, Text(d[1008]));
        ExpectNumber(1.0016, 0.00005, Text(d[1010]));
        EXPECT_EQ(german ? "Berechnung erfolgreich" : "Calculation successful", d.Status());
        // Control 1069 is hidden exactly when the status is plain success, as the status test
        // below checks.
        EXPECT_TRUE(d[1069]->isHidden());
        EXPECT_TRUE(d.AcceptEnabled());
        EXPECT_FALSE(d[1041]->isHidden());
        EXPECT_TRUE(d[1012]->isHidden());

        d.dialog.OnOK();
        EXPECT_EQ(QDialog::Accepted, d.dialog.result());
        // The answers are the exact texts of the fields as shown.
        EXPECT_EQ(Text(d[1008]), d.dialog.DensityText());
        EXPECT_EQ(Text(d[1010]), d.dialog.ViscosityText());
        EXPECT_EQ(german ? "Wasser" : "Water", d.dialog.FluidName());
        EXPECT_EQ("H2O", d.dialog.Formula());
        // The page's values come back unchanged after accepting: liquid state, 20 degC, bar, gauge
        // reference and a concentration of 100.
        EXPECT_EQ(1, d.dialog.StateBits());
        EXPECT_DOUBLE_EQ(20.0, d.dialog.Temperature());
        EXPECT_EQ(kCelsius, d.dialog.TemperatureUnit());
        EXPECT_EQ(kBar, d.dialog.PressureUnit());
        EXPECT_EQ(kGauge, d.dialog.PressureReference());
        EXPECT_DOUBLE_EQ(100.0, d.dialog.Concentration());
    }
}

// State bits 2 | 1 list liquids and gases together, so Air is a row even though "wat" preselects
// Water. Clicking Air looks it up and narrows the state to gas alone (2).
TEST(SelectSubstanceDlgTest, ClickingARowLooksItUp)
{
    Dialog d(RealUnitsDatabase());
    d.Open("wat", 2 | 1);
    QTreeWidgetItem* air = nullptr;
    for (int k = 0; k < d.List()->topLevelItemCount(); ++k)
        if (d.List()->topLevelItem(k)->text(0) == "Air")
            air = d.List()->topLevelItem(k);
    ASSERT_NE(nullptr, air);
    d.dialog.show();
    const QRect row = d.List()->visualItemRect(air);
    // The click goes to the centre of Air's row rectangle in viewport coordinates, so it selects
    // that item as a user would.
    QTest::mouseClick(d.List()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ("Air", d.dialog.FluidName());
    EXPECT_EQ("Air", d.dialog.SearchText());
    EXPECT_EQ(2, d.dialog.StateBits());
    EXPECT_EQ("Calculation successful", d.Status());
    EXPECT_EQ("1.4", Text(d[1013]));  // ROSH of air
    ExpectNumber(1.2, 0.05, Text(d[1008]));

    // 1012 is the compressibility factor and 1013 the ratio of specific heats.
    d.dialog.OnOK();
    ASSERT_EQ(QDialog::Accepted, d.dialog.result());
    EXPECT_EQ("1.4", d.dialog.RatioOfHeatsText());
    EXPECT_EQ(Text(d[1012]), d.dialog.CompressibilityText());
    // The compressibility of air at 20 degC and 0 bar gauge comes out within 0.01 of 1.
    ExpectNumber(1.0, 0.01, d.dialog.CompressibilityText());
    ExpectNumber(28.96, 0.05, d.dialog.MolecularWeightText());
}

// A preselected fluid hands back its own ratio of specific heats and
// molecular weight, not the ones the page had for the fluid before.
TEST(SelectSubstanceDlgTest, APreselectedFluidBringsItsOwnGasValues)
{
    // Each case holds the page's stale ratio and weight and what the fields must show afterwards.
    // For example, Air starts from 1.0 and 0.0 and must come back with 1.4 and 28.9586.
    const struct {
        const char* search;
        const char* column;
        double pageRatio, pageWeight;
        const char* ratio;
        const char* weight;
        bool preselected;
    } cases[] = {
        {"Air", "Medium", 1.0, 0.0, "1.4", "28.9586", true},
        {"CO2", "Chem_Formel", 1.4, 28.9586, "1.289", "44.01", true},
        {"xenon", "Medium", 1.4, 28.9586, "1.4", "28.9586", false},  // nothing preselected: the page's stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        Dialog d(RealUnitsDatabase());
        d.dialog.SetValues(c.column, c.search, 2, 20.0, kCelsius, 0.5, kBar, kGauge, 0.0, c.pageRatio, c.pageWeight,
                           1.0);
        d.dialog.OnInitDialog();
        // A current item marks a row that the search text preselected.
        EXPECT_EQ(c.preselected, d.List()->currentItem() != nullptr);
        EXPECT_EQ(c.ratio, Text(d[1013]));
        EXPECT_EQ(c.weight, Text(d[1066]));
        // Without a preselection no lookup has run, so there is no status or answer to check.
        if (!c.preselected)
            continue;
        EXPECT_EQ("Calculation successful", d.Status());
        d.dialog.OnOK();
        ASSERT_EQ(QDialog::Accepted, d.dialog.result());
        EXPECT_EQ(c.ratio, d.dialog.RatioOfHeatsText());
        EXPECT_EQ(c.weight, d.dialog.MolecularWeightText());
    }
}

// A name that no listed row starts with (another language or state) is
// still found by the lookup: the fluid comes with its own formula, ratio of
// specific heats and molecular weight, not with the page's.
TEST(SelectSubstanceDlgTest, AFluidFoundOutsideTheListBringsItsOwnValues)
{
    // Names from the other language (Kohlendioxid under English, Carbon dioxide under German), or
    // a gas typed on a liquid page, match no listed row, yet OnOK still finds them through the
    // lookup.
    const struct {
        const char* language;
        const char* search;
        int32_t pageState;
        double pageRatio, pageWeight;
        const char* formula;
        const char* ratio;
        const char* weight;
    } cases[] = {
        {"en", "Kohlendioxid", 2, 1.4, 28.9586, "CO2", "1.289", "44.01"},
        {"en", "Wasserstoff", 2, 1.4, 28.9586, "H2", "1.405", "2.016"},
        {"en", "Air", 1, 1.0, 18.015, "N2+O2", "1.4", "28.9586"},  // a gas typed on a liquid page
        {"de", "Carbon dioxide", 2, 1.4, 28.9586, "CO2", "1,289", "44,01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        const LanguageScope scope(c.language);
        Dialog d(RealUnitsDatabase());
        d.dialog.SetValues("Medium", c.search, c.pageState, 20.0, kCelsius, 0.5, kBar, kGauge, 100.0, c.pageRatio,
                           c.pageWeight, 1.0);
        d.dialog.OnInitDialog();
        // Confirms that the values come from the lookup and not from a selected row.
        ASSERT_EQ(nullptr, d.List()->currentItem());
        EXPECT_EQ(c.ratio, Text(d[1013]));
        EXPECT_EQ(c.weight, Text(d[1066]));
        d.dialog.OnOK();
        ASSERT_EQ(QDialog::Accepted, d.dialog.result()) << d.Status();
        // FluidName keeps the text as typed, such as "Kohlendioxid" even under English.
        EXPECT_EQ(c.search, d.dialog.FluidName());
        EXPECT_EQ(c.formula, d.dialog.Formula());
        // Even the Air case, opened with liquid state 1, comes back as gas (2).
        EXPECT_EQ(2, d.dialog.StateBits());
        EXPECT_EQ(c.ratio, d.dialog.RatioOfHeatsText());
        EXPECT_EQ(c.weight, d.dialog.MolecularWeightText());
    }
}

TEST(SelectSubstanceDlgTest, StatusMessagesOfTheLookup)
{
    // The fixture database supplies the made-up fluids of the cases: Testwater, Test gas, Nowhere
    // and Holey.
    const std::string folder = zb::test::MakeUnitsDatabase();
    CSubstanceDatabase database;
    ASSERT_EQ(S_OK, database.Open(folder));
    // Fields per case: label, language, fluid, state bits, the two field texts, concentration,
    // expected status and whether Accept ends enabled. The German case shows 20 bar gauge as 21,01
    // bar abs, about 1.01 bar added.
    const struct {
        const char* what;
        const char* language;
        const char* fluid;
        int32_t stateBits;
        const char* temperature;
        const char* pressure;
        double concentration;
        const char* status;
        bool accept;
    } cases[] = {
        // Without both numbers nothing is calculated and the button keeps its state.
        {"no temperature", "en", "Testwater", 1, "", "1", 10, "Please enter a temperature value.", true},
        {"neither", "en", "Testwater", 1, "", "", 10,
         "Please enter a temperature value.\nPressure must be greater than zero.", true},
        {"no fluid", "en", "zzz", 1, "20", "1", 10, "Unable to find desired fluid.", false},
        {"pressure out of range", "de", "Test gas", 2, "20", "20", 10,
         "Der Druck ist außerhalb des gültigen Bereichs.\nMin. 1,00 bar abs. bis max. 10,00 bar abs. (Eingabe 21,01 "
         "bar abs.)",
         false},
        {"concentration out of range", "en", "Testwater", 1, "20", "1", 60,
         "Concentration out of the valid range.\nMin. 0.00 % to max. 50.00 %", false},
        {"temperature out of range", "en", "Test gas", 2, "95", "2", 10,
         "Temperature out of the valid range.\nMin. -10.00 °C to max. 90.00 °C (Input 95.00 °C)", false},
        {"no property table", "en", "Nowhere", 2, "20", "2", 10, "Density and viscosity must not be zero!", false},
        {"missing corner", "en", "Holey", 2, "20", "2", 10, "Calculation successful. But values may be inaccurate!",
         true},
        {"found", "en", "Testwater", 1, "25", "0", 30, "Calculation successful", true},
    };
    for (const auto& c : cases) {
        const LanguageScope scope(c.language);
        Dialog d(database);
        // Opening with 0.0 and 0.0 leaves both fields empty, so the texts set next decide what
        // OnCalculate sees.
        d.Open(c.fluid, c.stateBits, 0.0, 0.0, "Medium", c.concentration);
        d.SetField(1004, c.temperature);
        d.SetField(1006, c.pressure);
        d.dialog.OnCalculate();
        // For German only the formatted lower bound is searched for, which still proves the comma
        // separator and the bound.
        if (std::string(c.language) == "en")
            EXPECT_EQ(c.status, d.Status()) << c.what;
        else
            EXPECT_NE(std::string::npos, d.Status().find("1,00 bar abs")) << c.what << ": " << d.Status();
        EXPECT_EQ(c.accept, d.AcceptEnabled()) << c.what;
        // The warning control 1069 shows for every other status, including the "may be inaccurate"
        // success.
        EXPECT_EQ(c.status == std::string("Calculation successful"), d[1069]->isHidden()) << c.what;
        // Accepting runs the calculation once more and closes only after a good one.
        if (!std::string(c.temperature).empty() && !std::string(c.pressure).empty()) {
            d.dialog.OnOK();
            EXPECT_EQ(c.accept, d.dialog.result() == QDialog::Accepted) << c.what;
        }
    }

    // The fluid list itself cannot be read.
    const std::filesystem::path bare = zb::test::MakeTempDir("nofluids");
    // Only the unit tables are created and no substance script runs, so the fluid table is
    // missing.
    zb::test::CreateDatabase(bare / "Units.mdb", zb::test::kUnitTablesScript);
    CSubstanceDatabase noFluids;
    // The folder is passed with a trailing slash, as RealUnitsDatabase does.
    ASSERT_EQ(S_OK, noFluids.Open(bare.string() + "/"));
    Dialog d(noFluids);
    d.Open("wat");
    // The lookup fails at the fluid table and leaves the list empty.
    EXPECT_EQ("Unable to open fluid table.", d.Status());
    EXPECT_EQ(0, d.List()->topLevelItemCount());
}

// Each text must be refused as a whole number: a lone sign or separator, an inner minus, nan, an
// overflowing exponent and a trailing letter. Each one must give exactly one warning box, no
// acceptance and a disabled Accept button.
TEST(SelectSubstanceDlgTest, NumbersMustBeWhollyNumbers)
{
    for (const char* text : {"-", ".", "1-2", "nan", "1e999", "12x"}) {
        // A fresh recorder per text starts with no messages, and its override ends with the
        // iteration.
        RecordingMessageBoxes boxes;
        Dialog d(RealUnitsDatabase());
        d.Open("wat");
        ASSERT_TRUE(d.AcceptEnabled());
        d.SetField(1004, text);
        d.dialog.OnOK();
        EXPECT_NE(QDialog::Accepted, d.dialog.result()) << text;
        EXPECT_FALSE(d.AcceptEnabled()) << text;
        ASSERT_EQ(1u, boxes.messages.size()) << text;
        EXPECT_EQ("Please enter a number.", boxes.messages[0].text);
        // MB_ICONMASK keeps only the icon bits of the box flags.
        EXPECT_EQ(MB_ICONEXCLAMATION, boxes.messages[0].flags & MB_ICONMASK);
    }
    // An empty field is refused before any lookup, with the warning caption.
    const LanguageScope german("de");
    RecordingMessageBoxes boxes;
    Dialog d(RealUnitsDatabase());
    d.Open("wass");
    d.SetField(1041, "");
    d.dialog.OnOK();
    ASSERT_EQ(1u, boxes.messages.size());
    EXPECT_EQ("Bitte geben Sie eine Zahl ein.", boxes.messages[0].text);
    EXPECT_EQ("Warnung", boxes.messages[0].caption);
    EXPECT_NE(QDialog::Accepted, d.dialog.result());
}

// A formula search for a gas, with temperature and pressure at 0.0. The fields stay empty and no
// lookup runs ("Ready..."). The gas-only list has no Water, and the preselected row sets the name
// Nitrogen and the formula N2.
TEST(SelectSubstanceDlgTest, OpenedForAGasWithoutOperatingPoint)
{
    Dialog d(RealUnitsDatabase());
    d.Open("N2", 2, 0.0, 0.0, "Chem_Formel");
    EXPECT_TRUE(d[1041]->isHidden());
    EXPECT_TRUE(d[1044]->isHidden());
    EXPECT_FALSE(d[1012]->isHidden());
    EXPECT_FALSE(d[1066]->isHidden());
    EXPECT_EQ("", Text(d[1004]));
    EXPECT_EQ("", Text(d[1006]));
    EXPECT_EQ("0.99", Text(d[1012]));  // the project's compressibility factor
    EXPECT_EQ("Ready...", d.Status());
    EXPECT_EQ("Nitrogen", d.dialog.SearchText());
    EXPECT_EQ("N2", d.dialog.Formula());
    for (int k = 0; k < d.List()->topLevelItemCount(); ++k)
        EXPECT_NE("Water", d.List()->topLevelItem(k)->text(0).toStdString());
    EXPECT_EQ("Operating fluid", d.List()->headerItem()->text(0).toStdString());
    EXPECT_EQ(100, d.List()->columnWidth(0));
}

TEST(SelectSubstanceDlgTest, Preselection)
{
    // The expectations fit this rule: the first name sharing the longest case-insensitive prefix
    // wins, with leading spaces ignored. "wax" shares "wa" with indices 1, 2 and 5 and gives 1,
    // "ÄTHER" shares "äth" with 3, and "xyz" or "" give -1. The non-BMP letter checks a match
    // across a surrogate pair.
    const std::vector<QString> names = {QStringLiteral("Argon"),       QStringLiteral("  Water"),
                                        QStringLiteral("Wasser"),      QStringLiteral("Äthanol"),
                                        QStringLiteral("\U0001D400x"), QStringLiteral("Wat")};
    const struct {
        const char* search;
        int expected;
    } cases[] = {
        {"wat", 1},   {"WATER", 1},       {"wax", 1},  {"wass", 2}, {"äth", 3},
        {"ÄTHER", 3}, {"\U0001D400y", 4}, {"xyz", -1}, {"", -1},    {"a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindPreselection(names, QString::fromUtf8(c.search))) << c.search;

    // Nothing matches: the typed text stays the name (or the formula).
    Dialog byName(RealUnitsDatabase());
    // With no match, the typed text becomes the fluid name and the formula stays empty; searching
    // the formula column swaps the two.
    byName.Open("Qqq", 1, 0.0, 0.0);
    EXPECT_EQ("Qqq", byName.dialog.FluidName());
    EXPECT_EQ("", byName.dialog.Formula());
    EXPECT_EQ(nullptr, byName.List()->currentItem());
    Dialog byFormula(RealUnitsDatabase());
    byFormula.Open("Qqq", 1, 0.0, 0.0, "Chem_Formel");
    EXPECT_EQ("Qqq", byFormula.dialog.Formula());
    EXPECT_EQ("", byFormula.dialog.FluidName());
}

// ParseWholeNumber accepts only text that is entirely one number with the given separator.
// Surrounding whitespace, one sign and a bare leading separator pass. The wrong separator, empty
// text, a lone or double sign, inf, overflow, an inner space and hex fail.
TEST(SelectSubstanceDlgTest, WholeNumbers)
{
    const struct {
        const char* text;
        char separator;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", '.', true, 12.5}, {" -1,5\t", ',', true, -1.5}, {"+3", '.', true, 3.0}, {".5", '.', true, 0.5},
        {"1.5", ',', false, 0},    {"", '.', false, 0},          {"-", '.', false, 0},   {"+-1", '.', false, 0},
        {"inf", '.', false, 0},    {"1e999", '.', false, 0},     {"1 2", '.', false, 0}, {"0x10", '.', false, 0},
    };
    for (const auto& c : cases) {
        // The sentinel -7 is overwritten on success; on failure the value is not checked.
        double value = -7.0;
        EXPECT_EQ(c.ok, ParseWholeNumber(c.text, c.separator, value)) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        }
    }
}

// Select shows the dialog modally. It must return 2 when control 2 is clicked and 1 after OnOK.
TEST(SelectSubstanceDlgTest, AnswersAndKeys)
{
    const struct {
        bool accept;
        int answer;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        CSelectSubstanceDlg dialog(ApplicationTexts(), RealUnitsDatabase());
        // A zero-delay timer fires once Select's event loop runs, so the lambda acts on the open
        // dialog; otherwise Select would block the test.
        QTimer::singleShot(0, &dialog, [&dialog, accept = c.accept] {
            // Enter moves on and Escape is swallowed: the dialog stays open.
            QTest::keyClick(dialog.Control(1004), Qt::Key_Return);
            QTest::keyClick(dialog.Control(1004), Qt::Key_Escape);
            EXPECT_TRUE(dialog.isVisible());
            if (accept)
                dialog.OnOK();
            else
                QTest::mouseClick(dialog.Control(2), Qt::LeftButton);
        });
        EXPECT_EQ(c.answer,
                  dialog.Select("Medium", "wat", 1, 20.0, kCelsius, 0.0, kBar, kGauge, 100.0, 1.0, 18.0, 1.0));
    }
}

// Dropping the temperature unit table gives one error box on opening. Combo 1005 is left empty
// while combo 1007 still has entries.
TEST(SelectSubstanceDlgTest, MissingUnitTable)
{
    RecordingMessageBoxes boxes;
    const std::string script =
        zb::test::kUnitTablesScript + zb::test::kSubstancesScript + "DROP TABLE Key_MDB_Factor_UTemperature;";
    const std::filesystem::path folder = zb::test::MakeTempDir("notemperature");
    zb::test::CreateDatabase(folder / "Units.mdb", script);
    CSubstanceDatabase database;
    ASSERT_EQ(S_OK, database.Open(folder.string() + "/"));
    Dialog d(database);
    d.Open("Testwater", 1, 0.0, 0.0);
    ASSERT_EQ(1u, boxes.messages.size());
    EXPECT_EQ("Unable to open Table 'Temperature'.", boxes.messages[0].text);
    EXPECT_EQ("Zentrobalt: Error", boxes.messages[0].caption);
    EXPECT_EQ(0, static_cast<QComboBox*>(d[1005])->count());
    EXPECT_GT(static_cast<QComboBox*>(d[1007])->count(), 0);
}

// The controls stand at their dialog-unit positions and none covers another.
TEST(SelectSubstanceDlgTest, LayoutInDialogUnits)
{
    for (const char* language : {"en", "de"}) {
        const LanguageScope scope(language);
        Dialog d(RealUnitsDatabase());
        d.Open("wat", 3);
        // Dialog units follow the font's base units, so the expected rectangles are mapped with
        // the same units the dialog used.
        const DialogBaseUnits units = BaseUnitsOf(d.dialog.font());
        // The whole dialog is 355 by 247 dialog units; the list and control 1042 are checked at
        // their exact places.
        EXPECT_EQ(MapDialogRect(0, 0, 355, 247, units).size(), d.dialog.size());
        EXPECT_EQ(MapDialogRect(7, 7, 162, 211, units), d[1043]->geometry());
        EXPECT_EQ(MapDialogRect(181, 226, 50, 14, units), d[1042]->geometry());
        // isVisible stays false until the dialog is shown, so the overlap check needs show first.
        d.dialog.show();
        std::vector<QWidget*> shown;
        for (QWidget* child : d.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !qobject_cast<QGroupBox*>(child))
                shown.push_back(child);
        // Each pair is compared once, and the texts of the pair name the two controls in the
        // failure output.
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
                    << Text(shown[a]) << " / " << Text(shown[b]);
        const QImage image = d.dialog.grab().toImage();
        // SaveScreenshot writes only when ZB_SCREENSHOT_DIR is set.
        zb::test::SaveScreenshot(image, std::string("select-substance-") + language);
    }
}

}  // namespace
