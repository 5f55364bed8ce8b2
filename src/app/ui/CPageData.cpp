/*
 * Builds the process-data page: customer, medium and flow groups created from row tables, each
 * control registered by id in m_controls. The widgets are then handed to the CProcessInput
 * controller, which fills the lists, converts the values and shows the converted ones. OnPageEnter
 * copies the project's substance and flow into the controller, writes them to the controls and
 * reads them back, keeping that result in m_shown. OnPageLeave reads the controls, reconciles them
 * with m_shown and the project, copies them back and emits modelChanged only when something
 * differs. The Build methods must run before any Control lookup.
 */
#include "app/ui/CPageData.h"

#include "app/model/CProjectData.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/DataPageControlIds.h"
#include "app/ui/WholeCharacterValidator.h"
#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/CSelectSubstanceDlg.h"
#include "physical/controls/ChoiceChange.h"
#include "platform/text/ReplaceAll.h"
#include "platform/text/Utf16Prefix.h"
#include "platform/ui/MessageBoxService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace datapage;

namespace {

// The page's dialog number, used by CPage and by the translation of the dialog's texts.
constexpr int kDialogId = 140;

// Label is a QLabel, Edit a QLineEdit, Number a CNumericEdit, List a width-capped combo box from
// NewList, and Button a narrow push button.
enum class Kind { Label, Edit, Number, List, Button };

// An id of 0 leaves the control unregistered, so Control cannot find it; text is used only by
// Label and Button.
struct ControlSpec {
    Kind kind;
    int id;
    const char* text;
};

// A labelId of 0 puts no label in column 0; the controls still start at column 1.
struct RowSpec {
    int labelId;
    const char* label;
    std::initializer_list<ControlSpec> controls;
};

constexpr qsizetype kCustomerLength = CommissionData::kCustomerLength;

// The text's first characters, no more than a field can use, never half of
// one: a field given megabytes converts them for nothing, and an edit lays
// them out, which for a line without blanks takes minutes.
QString Beginning(const std::string& text, qsizetype length)
{
    return QString::fromStdString(std::string(zb::Utf16Prefix(text, static_cast<std::size_t>(length))));
}

// A line edit cut at its limit keeps whole characters only.
void LimitLength(QLineEdit* edit, int length)
{
    // The maximum length counts UTF-16 units, the same measure Beginning cuts by.
    edit->setMaxLength(length);
    // The validator is a child of the edit and is freed with it.
    edit->setValidator(new zb::WholeCharacterValidator(edit));
}

void ShowText(QLineEdit* edit, const std::string& text)
{
    // Cut to the edit's own maximum length before setText, so a long project value arrives as
    // whole characters.
    edit->setText(Beginning(text, edit->maxLength()));
}

// A list as wide as its longest item, up to a width that keeps the page on a
// small screen: a project's user unit may have a name of any length, which the
// opened list shows whole.
QComboBox* NewList(QWidget* parent)
{
    constexpr int kMostCharacters = 24;
    auto* list = new QComboBox(parent);
    // The cap is the width of 24 'x' characters in the list's font; the list still shrinks to
    // shorter items.
    list->setMaximumWidth(list->fontMetrics().horizontalAdvance(QString(kMostCharacters, u'x')));
    return list;
}

}  // namespace

// m_processInput is built from m_texts, so m_texts must be initialised before it.
CPageData::CPageData(zb::TextService texts, QWidget* parent)
    : CPage(kDialogId, parent), m_texts(std::move(texts)), m_processInput(m_texts)
{
    // Customer sits top left, the medium group spans both rows on the right, and flow sits below
    // customer. Row 3 and column 2 stretch, so spare space goes below and to the right of the
    // groups.
    auto* layout = new QGridLayout(this);
    BuildCustomerGroup();
    BuildMediumGroup();
    BuildFlowGroup();
    layout->addWidget(Control(IDC_CUSTOMER_FRAME), 0, 0);
    layout->addWidget(Control(IDC_MEDIUM_FRAME), 0, 1, 2, 1);
    layout->addWidget(Control(IDC_FLOW_FRAME), 1, 0);
    auto* calculate = new QPushButton(QStringLiteral("&Calculate meters"), this);
    Add(calculate, IDC_CALCULATE_METERES);
    layout->addWidget(calculate, 2, 1, Qt::AlignRight);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    connect(calculate, &QPushButton::clicked, this, &CPageData::OnCalculateMeters);
    // Each search button opens the substance dialog on its own column, with the current field text
    // as the search.
    connect(static_cast<QPushButton*>(Control(IDC_SEARCH_NAME)), &QPushButton::clicked, this, [this] {
        SelectSubstance("Medium", static_cast<QLineEdit*>(Control(IDC_MEDIUM_NAME))->text().toStdString());
    });
    connect(static_cast<QPushButton*>(Control(IDC_SEARCH_FORMULA)), &QPushButton::clicked, this, [this] {
        SelectSubstance("Chem_Formel", static_cast<QLineEdit*>(Control(IDC_FORMULA))->text().toStdString());
    });
    // textEdited fires only for typing, not for setText, so filling the fields from the project
    // marks nothing as changed.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, &CPageData::modelChanged);
    for (QComboBox* list : findChildren<QComboBox*>())
        ConnectChoiceChange(list, this, [this] { emit modelChanged(); });
    // textChanged also fires for setPlainText, so the focus test keeps WriteCustomerControls from
    // reporting a change.
    connect(m_customer, &QPlainTextEdit::textChanged, this, [this] {
        if (m_customer->hasFocus())
            emit modelChanged();
    });
    // Without an application object the page keeps the texts it was built with.
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    // Connect before Initialise, so the fill and select calls find the controller's widget
    // pointers set. Key handling comes last, so every control created above gets the filter.
    ConnectController();
    InitialiseController();
    InstallKeyHandling();
}

// The controller reaches the widgets only through these pointers. Each id must have been
// registered by a Build method with the matching type, because the casts are not checked.
void CPageData::ConnectController()
{
    CProcessInput& c = m_processInput;
    const auto list = [this](int id) { return static_cast<QComboBox*>(Control(id)); };
    const auto label = [this](int id) { return static_cast<QLabel*>(Control(id)); };
    const auto number = [this](int id) { return static_cast<CNumericEdit*>(Control(id)); };
    c.m_stateList = list(IDC_AGGREGATE);
    c.m_nameField = static_cast<QLineEdit*>(Control(IDC_MEDIUM_NAME));
    c.m_formulaField = static_cast<QLineEdit*>(Control(IDC_FORMULA));
    c.m_temperatureUnitList = list(IDC_TEMPERATURE_UNIT);
    c.m_temperatureField = number(IDC_TEMPERATURE);
    c.m_convTemperatureUnitList = list(IDC_TEMPERATURE_UNIT_CALC);
    c.m_convTemperatureDisplay = label(IDC_TEMPERATURE_CALC);
    c.m_pressureReferenceList = list(IDC_PRESSURE_REF);
    c.m_pressureUnitList = list(IDC_PRESSURE_UNIT);
    c.m_pressureField = number(IDC_PRESSURE);
    c.m_convPressureReferenceList = list(IDC_PRESSURE_REF_CALC);
    c.m_convPressureUnitList = list(IDC_PRESSURE_UNIT_CALC);
    c.m_convPressureDisplay = label(IDC_PRESSURE_CALC);
    c.m_densityReferenceList = list(IDC_DENSITY_REF);
    c.m_densityUnitList = list(IDC_DENSITY_UNIT);
    c.m_densityField = number(IDC_DENSITY);
    c.m_convDensityReferenceList = list(IDC_DENSITY_REF_CALC);
    c.m_convDensityUnitList = list(IDC_DENSITY_UNIT_CALC);
    c.m_convDensityDisplay = label(IDC_DENSITY_CALC);
    c.m_viscosityUnitList = list(IDC_VISCOSITY_UNIT);
    c.m_viscosityField = number(IDC_VISCOSITY);
    c.m_convViscosityUnitList = list(IDC_VISCOSITY_UNIT_CALC);
    c.m_convViscosityDisplay = label(IDC_VISCOSITY_CALC);
    c.m_flowTypeList = list(IDC_FLOW_TYPE);
    c.m_flowUnitList = list(IDC_FLOW_UNIT);
    c.m_convFlowDisplay = label(IDC_QMAX_CALC);
    c.m_maxFlowField = number(IDC_FLOW_MAX);
    c.m_volumeReferenceLabel = label(IDC_VOLUME_REF_TXT);
    c.m_volumeReferenceList = list(IDC_VOLUME_REF);
    c.m_compressibilityLabel = label(IDC_COMP_FACTOR_TXT);
    c.m_compressibilityField = number(IDC_COMP_FACTOR);
    c.m_ratioOfHeatsField = number(IDC_RATIO_HEATS);
    c.m_ratioOfHeatsLabel = label(IDC_RATIO_HEATS_TXT);
    c.m_molecularWeightField = number(IDC_MOL_WEIGHT);
    c.m_molecularWeightLabel = label(IDC_MOL_WEIGHT_TXT);
    c.m_molecularWeightUnitLabel = label(IDC_MOL_WEIGHT_UNIT);
    // A new state forgets the chosen device; connected first, so it sees the old state.
    ConnectChoiceChange(c.m_stateList, this, [this] {
        if (CProcessInput::SelectedItemData(m_processInput.m_stateList) != m_processInput.m_substance.aggregate)
            g_projectData.m_deviceId = 0;
    });
    c.ConnectUserActions();
}

void CPageData::InitialiseController()
{
    // The page starts from nothing, but the project it shows (a file read
    // before the page was built, say) keeps its device id.
    const std::int32_t deviceId = g_projectData.m_deviceId;
    CProcessInput& c = m_processInput;
    // Every list is filled first; then the defaults are selected: gauge pressure entered, absolute
    // pressure converted, mass flow, standard volume reference and the liquid state.
    c.FillAggregateStates(0);
    c.FillTemperatureUnits();
    c.FillPressureUnits();
    c.FillPressureReferences();
    c.FillDensityReferences();
    c.FillViscosityUnits();
    c.FillFlowTypes();
    c.FillVolumeReferences();
    c.FillFlowUnits();
    c.SelectPressureReference(PRESSURE_GAUGE, c.m_pressureReferenceList);
    c.SelectPressureReference(PRESSURE_ABSOLUTE, c.m_convPressureReferenceList);
    c.SelectFlowType(FLOWTYPE_MASS);
    c.SelectVolumeReference(REFERENCE_STANDARD);
    c.SelectAggregateState(AGGREGATE_LIQUID);
    // The state selected next is always applied.
    c.m_substance.aggregate = -1;
    // With the applied state at -1, liquid always differs, so OnStateChanged resets and applies
    // it. That also zeroes the device id, hence the restore just below.
    OnStateChanged();
    g_projectData.m_deviceId = deviceId;
    c.EnableControls(1);
}

// Returns the lists and selections to the start defaults without rebuilding any widgets.
void CPageData::RestoreStartControls()
{
    InitialiseController();
}

// Returns early when the selected state is the one already applied, so repeated calls keep the
// entered values. Otherwise it resets the controller, applies the new state and forgets the chosen
// device.
void CPageData::OnStateChanged()
{
    CProcessInput& c = m_processInput;
    if (CProcessInput::SelectedItemData(c.m_stateList) == c.m_substance.aggregate)
        return;
    c.Reset();
    c.OnAggregateStateChanged(1);
    g_projectData.m_deviceId = 0;
}

void CPageData::UpdateVelocityUnit()
{
    const std::string& flowUnit = g_projectData.m_maxFlow.unitname;
    const std::string& densityUnit = g_projectData.m_substance.density.unitname;
    // rfind with position 0 tests for a prefix. A flow unit "lb/h" or a density unit starting
    // "imp." selects ft/s with factor 0.3048.
    const bool imperial =
        flowUnit.rfind("lb/", 0) == 0 || densityUnit.rfind("lb/", 0) == 0 || densityUnit.rfind("imp.", 0) == 0;
    // Otherwise nothing is written: the unit and factor stay as the project had them.
    if (imperial) {
        g_projectData.m_velocityFactor = 0.3048;
        g_projectData.m_velocityUnit = "ft/s";
    }
}

void CPageData::SelectSubstance(const std::string& searchColumn, const std::string& searchText)
{
    CProcessInput& c = m_processInput;
    // The working data must hold what the page shows: the flow is kept from it.
    c.ReadControls();
    c.ConvertValues();
    const SubstanceData& s = c.m_substance;
    // The dialog offers only the unit tables' rows.
    const UnitValue temperature = c.TemperatureInTableUnit();
    const UnitValue pressure = c.PressureInTableUnit();
    CSelectSubstanceDlg dialog(m_texts, this);
    const int answer = dialog.Select(searchColumn, searchText, s.aggregate, temperature.value, temperature.unitindex,
                                     pressure.value, pressure.unitindex, s.pressurereference, s.concentration, s.rosh,
                                     s.molecularweight, s.compressibilityfactor);
    // Any answer other than 1 leaves the page as it was.
    if (answer != 1)
        return;
    // When the found substance's states are not among those the state list offers, only the
    // message appears and no field is filled.
    if (!c.OffersState(dialog.StateBits())) {
        zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_ONLY_LIQUIDS_GAS_FOUND), m_texts.Caption(IDS_INFO),
                                            MB_ICONEXCLAMATION);
        return;
    }
    const auto setText = [this](int id, const std::string& text) {
        static_cast<QLineEdit*>(Control(id))->setText(QString::fromStdString(text));
    };
    const auto setNumber = [this](int id, double value) { static_cast<CNumericEdit*>(Control(id))->SetNumber(value); };
    setText(IDC_MEDIUM_NAME, dialog.FluidName());
    setText(IDC_FORMULA, dialog.Formula());
    c.ApplyStateKeepingFlow(dialog.StateBits());
    setNumber(IDC_TEMPERATURE, dialog.Temperature());
    c.SelectTemperatureUnit(dialog.TemperatureUnit(), c.m_temperatureUnitList);
    setNumber(IDC_PRESSURE, dialog.Pressure());
    c.SelectPressureUnit(dialog.PressureUnit(), c.m_pressureUnitList);
    c.SelectPressureReference(dialog.PressureReference(), c.m_pressureReferenceList);
    setText(IDC_VISCOSITY, dialog.ViscosityText());
    // The dialog's viscosity and density come as texts, paired here with fixed unit indices rather
    // than units the dialog reports.
    c.SelectViscosityUnit(1, c.m_viscosityUnitList);
    setText(IDC_DENSITY, dialog.DensityText());
    c.SelectDensityUnit(29, c.m_densityUnitList);
    // The dialog's density holds at the entered temperature and pressure: an
    // operating density, so a gas's is not converted a second time.
    c.SelectDensityReference(REFERENCE_OPERATING, c.m_densityReferenceList);
    setText(IDC_COMP_FACTOR, dialog.CompressibilityText());
    setText(IDC_RATIO_HEATS, dialog.RatioOfHeatsText());
    setText(IDC_MOL_WEIGHT, dialog.MolecularWeightText());
    // The fields just written are read back and converted, so the working data matches the page.
    // Concentration has no control, so it is set between reading and converting.
    c.ReadControls();
    c.m_substance.concentration = dialog.Concentration();
    c.ConvertValues();
    // Emitted on every accepted selection, even one that repeats the current substance.
    emit modelChanged();
}

// Sets the id property and the map entry; a second Add with the same id replaces the entry. It
// returns the control so it can be passed straight into addWidget.
QWidget* CPageData::Add(QWidget* control, int controlId)
{
    zb::SetControlId(control, controlId);
    m_controls[controlId] = control;
    return control;
}

// Null for an id that was never added.
QWidget* CPageData::Control(int controlId) const
{
    const auto found = m_controls.find(controlId);
    return found == m_controls.end() ? nullptr : found->second;
}

void CPageData::BuildCustomerGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Customer data"), this);
    Add(group, IDC_CUSTOMER_FRAME);
    auto* grid = new QGridLayout(group);
    m_customer = new QPlainTextEdit(group);
    // Tab leaves the customer text instead of inserting a tab character.
    m_customer->setTabChangesFocus(true);
    m_customer->setFixedHeight(70);
    m_tagNo = new QLineEdit(group);
    m_reference = new QLineEdit(group);
    m_paNo = new QLineEdit(group);
    m_vkNo = new QLineEdit(group);
    m_pos = new QLineEdit(group);
    LimitLength(m_tagNo, CommissionData::kTagNoLength);
    LimitLength(m_reference, CommissionData::kReferenceLength);
    LimitLength(m_paNo, CommissionData::kPaNoLength);
    LimitLength(m_vkNo, CommissionData::kVkNoLength);
    // Digits only: its own validator refuses any other character.
    m_pos->setMaxLength(CommissionData::kPosLength);
    // Accepts integers from 0 to 9999 only.
    m_pos->setValidator(new QIntValidator(0, 9999, m_pos));
    const struct {
        int labelId;
        const char* label;
        QWidget* edit;
        int editId;
    } rows[] = {
        {IDC_CUSTOMER_LBL, "Customer:", m_customer, IDC_CUSTOMER},
        {IDC_TAG_LBL, "Tag-No:", m_tagNo, IDC_TAG},
        {IDC_CUST_REF_LBL, "Reference:", m_reference, IDC_CUST_REF},
        {IDC_PA_NO_LBL, "PA-No:", m_paNo, IDC_PA_NO},
        {IDC_VK_NO_LBL, "VK-No:", m_vkNo, IDC_VK_NO},
        {IDC_POS_LBL, "Pos.:", m_pos, IDC_POS},
    };
    int row = 0;
    for (const auto& r : rows) {
        // Labels are aligned to the top, so the customer label lines up with the first line of its
        // 70-pixel-high edit.
        grid->addWidget(Add(new QLabel(QString::fromUtf8(r.label), group), r.labelId), row, 0, Qt::AlignTop);
        grid->addWidget(Add(r.edit, r.editId), row, 1);
        ++row;
    }
}

// Columns are: 1 value, 2 unit, 3 reference, 4 converted unit, 5 converted reference, 6 converted
// value. An empty label with id 0 fills a cell that a quantity lacks, such as temperature's two
// reference columns.
void CPageData::BuildMediumGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Medium"), this);
    Add(group, IDC_MEDIUM_FRAME);
    auto* grid = new QGridLayout(group);
    const RowSpec rows[] = {
        {IDC_AGGREGATE_LBL, "State:", {{Kind::List, IDC_AGGREGATE, ""}}},
        {IDC_MEDIUM_NAME_LBL, "Name:", {{Kind::Edit, IDC_MEDIUM_NAME, ""}, {Kind::Button, IDC_SEARCH_NAME, "?"}}},
        {IDC_FORMULA_LBL, "Formula:", {{Kind::Edit, IDC_FORMULA, ""}, {Kind::Button, IDC_SEARCH_FORMULA, "?"}}},
        {0,
         "",
         {{Kind::Label, 0, ""}, {Kind::Label, IDC_UNIT_LBL, "Unit"}, {Kind::Label, IDC_REFERENCE_LBL, "Reference"}}},
        {IDC_TEMPERATURE_LBL,
         "Temperature:",
         {{Kind::Number, IDC_TEMPERATURE, ""},
          {Kind::List, IDC_TEMPERATURE_UNIT, ""},
          {Kind::Label, 0, ""},
          {Kind::List, IDC_TEMPERATURE_UNIT_CALC, ""},
          {Kind::Label, 0, ""},
          {Kind::Label, IDC_TEMPERATURE_CALC, "0.0"}}},
        {IDC_PRESSURE_LBL,
         "Pressure:",
         {{Kind::Number, IDC_PRESSURE, ""},
          {Kind::List, IDC_PRESSURE_UNIT, ""},
          {Kind::List, IDC_PRESSURE_REF, ""},
          {Kind::List, IDC_PRESSURE_UNIT_CALC, ""},
          {Kind::List, IDC_PRESSURE_REF_CALC, ""},
          {Kind::Label, IDC_PRESSURE_CALC, "0.0"}}},
        {IDC_DENSITY_LBL,
         "Density:",
         {{Kind::Number, IDC_DENSITY, ""},
          {Kind::List, IDC_DENSITY_UNIT, ""},
          {Kind::List, IDC_DENSITY_REF, ""},
          {Kind::List, IDC_DENSITY_UNIT_CALC, ""},
          {Kind::List, IDC_DENSITY_REF_CALC, ""},
          {Kind::Label, IDC_DENSITY_CALC, "0.0"}}},
        {IDC_VISCOSITY_LBL,
         "Viscosity:",
         {{Kind::Number, IDC_VISCOSITY, ""},
          {Kind::List, IDC_VISCOSITY_UNIT, ""},
          {Kind::Label, 0, ""},
          {Kind::List, IDC_VISCOSITY_UNIT_CALC, ""},
          {Kind::Label, 0, ""},
          {Kind::Label, IDC_VISCOSITY_CALC, "0.0"}}},
        {IDC_MOL_WEIGHT_TXT,
         "Molecular weight:",
         {{Kind::Number, IDC_MOL_WEIGHT, ""}, {Kind::Label, IDC_MOL_WEIGHT_UNIT, "g/mol"}}},
        {IDC_RATIO_HEATS_TXT, "Ratio of spec. heats:", {{Kind::Number, IDC_RATIO_HEATS, ""}}},
        {IDC_COMP_FACTOR_TXT, "Compr. factor:", {{Kind::Number, IDC_COMP_FACTOR, ""}}},
    };
    int row = 0;
    for (const RowSpec& r : rows) {
        // A row with labelId 0 (the header row) gets nothing in column 0.
        if (r.labelId)
            grid->addWidget(Add(new QLabel(QString::fromUtf8(r.label), group), r.labelId), row, 0);
        int column = 1;
        for (const ControlSpec& c : r.controls) {
            QWidget* control = nullptr;
            switch (c.kind) {
            case Kind::Label: control = new QLabel(QString::fromUtf8(c.text), group); break;
            case Kind::Edit: control = new QLineEdit(group); break;
            case Kind::Number: control = new CNumericEdit(m_texts, group); break;
            case Kind::List: control = NewList(group); break;
            case Kind::Button:
                control = new QPushButton(QString::fromUtf8(c.text), group);
                control->setFixedWidth(28);
                break;
            }
            if (c.id)
                Add(control, c.id);
            grid->addWidget(control, row, column++);
        }
        ++row;
    }
    LimitLength(static_cast<QLineEdit*>(Control(IDC_MEDIUM_NAME)), 63);
    LimitLength(static_cast<QLineEdit*>(Control(IDC_FORMULA)), 31);
    auto* converted = new QLabel(QStringLiteral("Converted Values"), group);
    // Row 3 is the header row: "Unit" sits at column 2 and "Reference" at column 3. This label
    // spans columns 4 to 6, over the converted unit, reference and value.
    grid->addWidget(Add(converted, IDC_CONVERTED_FRAME), 3, 4, 1, 3);
}

// Flow type and volume reference use plain combo boxes without a width cap. The flow unit list,
// which can hold user units, uses NewList.
void CPageData::BuildFlowGroup()
{
    auto* group = new QGroupBox(QStringLiteral("maximum flowrate"), this);
    Add(group, IDC_FLOW_FRAME);
    auto* grid = new QGridLayout(group);
    grid->addWidget(Add(new QLabel(QStringLiteral("Flow type:"), group), IDC_FLOW_TYPE_LBL), 0, 0);
    grid->addWidget(Add(new QComboBox(group), IDC_FLOW_TYPE), 0, 1, 1, 2);
    grid->addWidget(Add(new QLabel(QStringLiteral("Volumereference:"), group), IDC_VOLUME_REF_TXT), 1, 0);
    grid->addWidget(Add(new QComboBox(group), IDC_VOLUME_REF), 1, 1, 1, 2);
    grid->addWidget(Add(new QLabel(QStringLiteral("maximum flowrate:"), group), IDC_FLOW_MAX_LBL), 2, 0);
    grid->addWidget(Add(new CNumericEdit(m_texts, group), IDC_FLOW_MAX), 2, 1);
    grid->addWidget(Add(NewList(group), IDC_FLOW_UNIT), 2, 2);
    auto* convertedRow = new QHBoxLayout;
    convertedRow->addWidget(Add(new QLabel(QStringLiteral("0.0"), group), IDC_QMAX_CALC));
    // The converted maximum flow is always shown with this fixed kg/h text.
    convertedRow->addWidget(new QLabel(QStringLiteral(" kg/h"), group));
    convertedRow->addStretch();
    grid->addLayout(convertedRow, 3, 1, 1, 2);
}

void CPageData::WriteCustomerControls()
{
    const CommissionData& c = g_projectData.m_commission;
    // Leaving the page keeps the first characters that the edit gives back;
    // it makes one line break of a file's two (CR LF), so twice as many do.
    m_customer->setPlainText(Beginning(c.m_customer, 2 * kCustomerLength));
    // A project value longer than a field's limit is shown cut, and ReadCustomerControls then
    // stores that cut text.
    ShowText(m_tagNo, c.m_tagNo);
    ShowText(m_reference, c.m_reference);
    ShowText(m_paNo, c.m_paNo);
    ShowText(m_vkNo, c.m_vkNo);
    ShowText(m_pos, c.m_pos);
}

void CPageData::ReadCustomerControls()
{
    CommissionData& c = g_projectData.m_commission;
    // The customer text is limited like its edit on the form. The edit gives
    // its lines back with LF alone; a text from a file with CR LF that reads
    // back the same stays as it is, so that viewing it changes nothing.
    const std::string shown(
        zb::Utf16Prefix(m_customer->toPlainText().toStdString(), static_cast<std::size_t>(kCustomerLength)));
    // For example, a project text "A\r\nB" comes back from the edit as "A\nB". ReplaceAll turns
    // the stored text into the same string, so the CR LF version is kept.
    if (shown != zb::ReplaceAll(c.m_customer, "\r\n", "\n"))
        c.m_customer = shown;
    c.m_tagNo = m_tagNo->text().toStdString();
    c.m_reference = m_reference->text().toStdString();
    c.m_paNo = m_paNo->text().toStdString();
    c.m_vkNo = m_vkNo->text().toStdString();
    c.m_pos = m_pos->text().toStdString();
}

int CPageData::OnPageEnter()
{
    // A meter type below 1 refuses the page (the message names the missing preselection);
    // returning 1 keeps the current page.
    if (g_projectData.m_meterType < 1) {
        zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_NO_PRESELECTION), m_texts.Caption(IDS_INFO),
                                            MB_ICONEXCLAMATION);
        return 1;
    }
    if (g_projectData.GasForLiquidMeters()) {
        zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_ONLY_LIQUIDS), m_texts.Caption(IDS_INFO),
                                            MB_ICONEXCLAMATION);
        return 1;
    }
    CProcessInput& c = m_processInput;
    // For meter types that take only liquids, the state list holds the single liquid item.
    if (g_projectData.MeterTypeTakesOnlyLiquids()) {
        c.m_stateList->clear();
        c.m_stateList->addItem(QString::fromStdString(m_texts.Text(IDS_AGGREGATE_LIQUID)), AGGREGATE_LIQUID);
    } else {
        c.FillAggregateStates(0);
    }
    // Everything is rebuilt from the project on each call, so the second, queued Enter gives the
    // same result. User units are added to the lists before the values that may name them are
    // written.
    c.Reset();
    c.AddUserUnits();
    c.m_substance.CopyFrom(g_projectData.m_substance);
    c.m_maxFlow.CopyFrom(g_projectData.m_maxFlow);
    // Writing and reading back leaves the controller holding exactly what the controls show.
    // m_shown keeps that state for OnPageLeave to compare against.
    c.WriteControls();
    c.ReadControls();
    c.ConvertValues();
    m_shown.m_substance = c.m_substance;
    m_shown.m_maxFlow = c.m_maxFlow;
    WriteCustomerControls();
    return 0;
}

int CPageData::OnPageLeave()
{
    CProcessInput& c = m_processInput;
    // KeepProjectValuesShown runs between reading and converting, with the shown snapshot and the
    // project values. KeepInternalValuesNotReckoned runs after converting.
    c.ReadControls();
    KeepProjectValuesShown(c, m_shown, g_projectData.m_substance, g_projectData.m_maxFlow);
    c.ConvertValues();
    KeepInternalValuesNotReckoned(c, g_projectData.m_substance, g_projectData.m_maxFlow);
    // The comparison is made before the copy below overwrites the project values.
    const bool changed =
        !g_projectData.m_substance.IsEqual(c.m_substance) || !g_projectData.m_maxFlow.IsEqual(c.m_maxFlow);
    // The commission is copied before ReadCustomerControls, so edits to the customer fields count
    // as a change too.
    const CommissionData before = g_projectData.m_commission;
    g_projectData.m_substance.CopyFrom(c.m_substance);
    g_projectData.m_maxFlow.CopyFrom(c.m_maxFlow);
    ReadCustomerControls();
    // Runs after the copy, since it reads the flow and density units from the project.
    UpdateVelocityUnit();
    // Leaving without edits emits nothing, so a bare visit does not mark the project as changed.
    if (changed || !(before == g_projectData.m_commission))
        emit modelChanged();
    return 0;
}

void CPageData::OnCalculateMeters()
{
    // Works only while the page's parent is the view; otherwise the button does nothing.
    if (auto* view = qobject_cast<CZentrobaltView*>(parentWidget()))
        view->OnShowMeters();
}
