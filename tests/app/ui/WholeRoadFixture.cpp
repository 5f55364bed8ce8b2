#include "WholeRoadFixture.h"

std::string PdfText(const fs::path& pdf)
{
    return fs::exists(pdf) ? zb::test::RunCommand({"pdftotext", pdf.string(), "-"}).output : std::string();
}

// The "Choose graphs" dialog answered with OK, the graphs unchanged.
int PressOk(CChooseGraphs& dialog)
{
    dialog.OnOK();
    return dialog.result();
}

// Types water into the data page: 20 degrees C, 1 bar gauge, 998.2 kg/m3
// (operating), 1.002 mPa s, 1000 kg/h, or the pressure and flow given.
void TypeWater(CPageData& page, const char* pressure, const char* maxFlow)
{
    // The user picks the state first: picking it resets the fluid.
    auto* state = static_cast<QComboBox*>(page.Control(datapage::IDC_AGGREGATE));
    const int liquid = CProcessInput::SelectByItemData(state, AGGREGATE_LIQUID);
    ASSERT_GE(liquid, 0);
    emit state->activated(liquid);
    const struct {
        int id;
        const char* text;
    } values[] = {{datapage::IDC_MEDIUM_NAME, "Water"}, {datapage::IDC_TEMPERATURE, "20"},
                  {datapage::IDC_PRESSURE, pressure},   {datapage::IDC_DENSITY, "998.2"},
                  {datapage::IDC_VISCOSITY, "1.002"},   {datapage::IDC_FLOW_MAX, maxFlow}};
    for (const auto& v : values) {
        auto* edit = static_cast<QLineEdit*>(page.Control(v.id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(v.text));
    }
    const struct {
        int id;
        int32_t itemData;
    } choices[] = {{datapage::IDC_TEMPERATURE_UNIT, 1}, {datapage::IDC_PRESSURE_UNIT, 2},
                   {datapage::IDC_PRESSURE_REF, 1},     {datapage::IDC_DENSITY_UNIT, 29},
                   {datapage::IDC_DENSITY_REF, 2},      {datapage::IDC_VISCOSITY_UNIT, 1},
                   {datapage::IDC_FLOW_TYPE, 1},        {datapage::IDC_FLOW_UNIT, 74}};
    for (const auto& c : choices)
        EXPECT_GE(CProcessInput::SelectByItemData(static_cast<QComboBox*>(page.Control(c.id)), c.itemData), 0) << c.id;
}

// What the data page shows: every list's choice, every field's and label's
// text, and whether each control is shown.
std::map<int, std::string> DataPageState(CPageData& page)
{
    std::map<int, std::string> state;
    for (int id = 1000; id < 1300; ++id) {
        QWidget* control = page.Control(id);
        if (!control)
            continue;
        std::string shown = control->isVisibleTo(&page) ? "shown: " : "hidden: ";
        if (auto* list = qobject_cast<QComboBox*>(control))
            shown += list->currentText().toStdString();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown += edit->text().toStdString();
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown += label->text().toStdString();
        state[id] = shown;
    }
    return state;
}

void Choose(CPageData& page, int list, int32_t itemData)
{
    auto* combo = static_cast<QComboBox*>(page.Control(list));
    const int index = CProcessInput::SelectByItemData(combo, itemData);
    ASSERT_GE(index, 0) << list;
    emit combo->activated(index);
}

void Type(CPageData& page, int field, const char* text)
{
    auto* edit = static_cast<QLineEdit*>(page.Control(field));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

void ClickCalculateMeters(CPageData& page)
{
    QTest::mouseClick(static_cast<QPushButton*>(page.Control(datapage::IDC_CALCULATE_METERES)), Qt::LeftButton);
}

// Empties the field as a user does, types the text and leaves it with Tab.
void Retype(CPageData& page, int field, const char* text)
{
    auto* edit = static_cast<QLineEdit*>(page.Control(field));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text().size(), static_cast<qsizetype>(std::strlen(text)));
}

// Types the text into a number field of "Select fluid/gas" in place of its own.
void TypeInDialog(CSelectSubstanceDlg& dialog, int id, const char* text)
{
    auto* field = static_cast<QLineEdit*>(dialog.Control(id));
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
}

// Clicks "?" beside the name and, once "Select fluid/gas" is up, lets
// change() work on it and presses "Accept values", which must close it, or
// "Cancel".
void AnswerSelectFluid(CPageData& page, const std::function<void(CSelectSubstanceDlg&)>& change, int button)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer, &change, button] {
        auto* dialog = qobject_cast<CSelectSubstanceDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        change(*dialog);
        QTest::mouseClick(static_cast<QPushButton*>(dialog->Control(button)), Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "refused: " << static_cast<QLabel*>(dialog->Control(kDialogStatus))->text().toStdString();
            dialog->reject();
        }
    });
    answer.start(10);
    QTest::mouseClick(static_cast<QPushButton*>(page.Control(datapage::IDC_SEARCH_NAME)), Qt::LeftButton);
}

void AcceptSelectFluid(CPageData& page, const std::function<void(CSelectSubstanceDlg&)>& change)
{
    AnswerSelectFluid(page, change, kDialogAccept);
}

// Chooses air in "Select fluid/gas" at 20 degrees C and 10 bar gauge, and
// types its molecular weight and ratio of specific heats and 500 kg/h.
void SelectAir(CPageData& page)
{
    Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
    Type(page, datapage::IDC_MEDIUM_NAME, "Air");
    AcceptSelectFluid(page, [](CSelectSubstanceDlg& dialog) {
        TypeInDialog(dialog, kDialogTemperature, "20");
        TypeInDialog(dialog, kDialogPressure, "10");
        EXPECT_GE(CProcessInput::SelectByItemData(static_cast<QComboBox*>(dialog.Control(kDialogPressureUnit)), kBar),
                  0);
        EXPECT_GE(CProcessInput::SelectByItemData(static_cast<QComboBox*>(dialog.Control(kDialogPressureReference)),
                                                  PRESSURE_GAUGE),
                  0);
    });
    EXPECT_EQ(static_cast<QLineEdit*>(page.Control(datapage::IDC_TEMPERATURE))->text().toStdString(), "20.0");
    // The gas values that the dialog does not look up.
    Type(page, datapage::IDC_MOL_WEIGHT, "28.96");
    Type(page, datapage::IDC_RATIO_HEATS, "1.4");
    Type(page, datapage::IDC_FLOW_MAX, "500");
}

// A gas at 20 degrees C, its density at standard conditions, and 100 kg/h.
TypedFluid Gas(const char* name, int32_t pressureReference, const char* pressure, const char* density,
               const char* viscosity, const char* ratioOfHeats, const char* molecularWeight)
{
    return {AGGREGATE_GAS, name,      "20",  pressureReference, pressure,       REFERENCE_STANDARD,
            density,       viscosity, "100", ratioOfHeats,      molecularWeight};
}

// Syrup, 1,300 kg/m3 and 5,000 mPa s at 30 degrees C and 1 bar gauge: the
// drop at the smallest flow of a dual bent tube is more than the inlet
// pressure; in the small split tube only its second flow's is.
TypedFluid Syrup(const char* maxFlow)
{
    return {AGGREGATE_LIQUID, "Syrup", "30", PRESSURE_GAUGE, "1", REFERENCE_OPERATING, "1300", "5000", maxFlow};
}

void EnterFluid(CPageData& page, const TypedFluid& fluid)
{
    Choose(page, datapage::IDC_AGGREGATE, fluid.state);  // picking the state resets the fluid
    const std::pair<int, int32_t> choices[] = {{datapage::IDC_PRESSURE_REF, fluid.pressureReference},
                                               {datapage::IDC_DENSITY_UNIT, 29},
                                               {datapage::IDC_DENSITY_REF, fluid.densityReference},
                                               {datapage::IDC_FLOW_TYPE, FLOWTYPE_MASS},
                                               {datapage::IDC_FLOW_UNIT, 74}};
    for (const auto& [list, itemData] : choices)
        Choose(page, list, itemData);
    const std::pair<int, const char*> fields[] = {
        {datapage::IDC_MEDIUM_NAME, fluid.name},         {datapage::IDC_TEMPERATURE, fluid.temperature},
        {datapage::IDC_PRESSURE, fluid.pressure},        {datapage::IDC_DENSITY, fluid.density},
        {datapage::IDC_VISCOSITY, fluid.viscosity},      {datapage::IDC_FLOW_MAX, fluid.maxFlow},
        {datapage::IDC_RATIO_HEATS, fluid.ratioOfHeats}, {datapage::IDC_MOL_WEIGHT, fluid.molecularWeight}};
    for (const auto& [field, text] : fields)
        if (*text)
            Type(page, field, text);
}

std::string FieldText(CPageData& page, int field)
{
    return static_cast<QLineEdit*>(page.Control(field))->text().toStdString();
}

int32_t ListChoice(CPageData& page, int list)
{
    return CProcessInput::SelectedItemData(static_cast<QComboBox*>(page.Control(list)));
}

// A project file's element lines: the text with an attribute of the first
// element of that name set to value, the line of that element, and every
// line but those of the named elements and of the result.
std::string WithAttribute(std::string text, const std::string& element, const std::string& attribute,
                          const std::string& value)
{
    const size_t start = text.find("<" + element + " ");
    const std::string key = " " + attribute + "=\"";
    const size_t at = text.find(key, start);
    if (start == std::string::npos || at == std::string::npos || at > text.find('>', start)) {
        ADD_FAILURE() << "no " << element << " " << attribute;
        return text;
    }
    const size_t begin = at + key.size();
    text.replace(begin, text.find('"', begin) - begin, value);
    return text;
}

std::string ElementLine(const std::string& text, const std::string& element)
{
    const size_t start = text.find("<" + element + " ");
    return start == std::string::npos ? std::string() : text.substr(start, text.find('\n', start) - start);
}

std::vector<std::string> LinesBeside(const std::string& text, const std::set<std::string>& elements)
{
    std::vector<std::string> lines;
    bool inResult = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        inResult = inResult || line.find("<result") != std::string::npos;
        const bool named = std::any_of(elements.begin(), elements.end(), [&line](const std::string& element) {
            return line.find("<" + element + " ") != std::string::npos;
        });
        if (!inResult && !named)
            lines.push_back(line);
        inResult = inResult && line.find("</result>") == std::string::npos;
    }
    return lines;
}

// Writes the text as a project file; its path as the open dialog answers it.
QString WrittenProject(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
    return QString::fromStdString(file.string());
}
