#include "app/ui/CPageData.h"

#include "app/model/CProjectData.h"
#include "app/ui/CZentrobaltView.h"
#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "common/numbertext/NumberText.h"
#include "framework/ControlIds.h"
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/CSelectSubstanceDlg.h"
#include "physical/controls/ChoiceChange.h"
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

namespace {

std::string WithLineFeeds(std::string text)
{
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

constexpr int kDialogId = 140;
constexpr int kCalculateMeters = 1067;

enum class Kind { Label, Edit, Number, List, Button };

struct ControlSpec {
    Kind kind;
    int id;
    const char* text;
};

struct RowSpec {
    int labelId;
    const char* label;
    std::initializer_list<ControlSpec> controls;
};

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CPageData::CPageData(zb::TextService texts, QWidget* parent)
    : CPage(kDialogId, parent), m_texts(std::move(texts)), m_processInput(m_texts)
{
    auto* layout = new QGridLayout(this);
    BuildCustomerGroup();
    BuildMediumGroup();
    BuildFlowGroup();
    layout->addWidget(Control(1080), 0, 0);
    layout->addWidget(Control(1079), 0, 1, 2, 1);
    layout->addWidget(Control(1081), 1, 0);
    auto* calculate = new QPushButton(QStringLiteral("&Calculate meters"), this);
    Add(calculate, kCalculateMeters);
    layout->addWidget(calculate, 2, 1, Qt::AlignRight);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
    connect(calculate, &QPushButton::clicked, this, &CPageData::OnCalculateMeters);
    connect(static_cast<QPushButton*>(Control(1016)), &QPushButton::clicked, this,
            [this] { SelectSubstance("Medium", static_cast<QLineEdit*>(Control(1002))->text().toStdString()); });
    connect(static_cast<QPushButton*>(Control(1017)), &QPushButton::clicked, this,
            [this] { SelectSubstance("Chem_Formel", static_cast<QLineEdit*>(Control(1003))->text().toStdString()); });
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, &CPageData::modelChanged);
    for (QComboBox* list : findChildren<QComboBox*>())
        ConnectChoiceChange(list, this, [this] { emit modelChanged(); });
    connect(m_customer, &QPlainTextEdit::textChanged, this, [this] {
        if (m_customer->hasFocus())
            emit modelChanged();
    });
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    ConnectController();
    InitialiseController();
    InstallKeyHandling();
}

void CPageData::ConnectController()
{
    CProcessInput& c = m_processInput;
    const auto list = [this](int id) { return static_cast<QComboBox*>(Control(id)); };
    const auto label = [this](int id) { return static_cast<QLabel*>(Control(id)); };
    const auto number = [this](int id) { return static_cast<CNumericEdit*>(Control(id)); };
    c.m_stateList = list(1001);
    c.m_nameField = static_cast<QLineEdit*>(Control(1002));
    c.m_formulaField = static_cast<QLineEdit*>(Control(1003));
    c.m_temperatureUnitList = list(1005);
    c.m_temperatureField = number(1004);
    c.m_convTemperatureUnitList = list(1039);
    c.m_convTemperatureDisplay = label(1023);
    c.m_pressureReferenceList = list(1015);
    c.m_pressureUnitList = list(1007);
    c.m_pressureField = number(1006);
    c.m_convPressureReferenceList = list(1029);
    c.m_convPressureUnitList = list(1040);
    c.m_convPressureDisplay = label(1024);
    c.m_densityReferenceList = list(1014);
    c.m_densityUnitList = list(1009);
    c.m_densityField = number(1008);
    c.m_convDensityReferenceList = list(1033);
    c.m_convDensityUnitList = list(1034);
    c.m_convDensityDisplay = label(1025);
    c.m_viscosityUnitList = list(1011);
    c.m_viscosityField = number(1010);
    c.m_convViscosityUnitList = list(1038);
    c.m_convViscosityDisplay = label(1026);
    c.m_flowTypeList = list(1018);
    c.m_flowUnitList = list(1021);
    c.m_convFlowDisplay = label(1028);
    c.m_maxFlowField = number(1020);
    c.m_volumeReferenceLabel = label(1030);
    c.m_volumeReferenceList = list(1019);
    c.m_compressibilityLabel = label(1031);
    c.m_compressibilityField = number(1013);
    c.m_ratioOfHeatsField = number(1022);
    c.m_ratioOfHeatsLabel = label(1032);
    c.m_molecularWeightField = number(1066);
    c.m_molecularWeightLabel = label(1042);
    c.m_molecularWeightUnitLabel = label(1201);
    // A new state forgets the chosen device; connected first, so it sees the old state.
    ConnectChoiceChange(c.m_stateList, this, [this] {
        if (CProcessInput::SelectedItemData(m_processInput.m_stateList) != m_processInput.m_substance.aggregate)
            g_projectData.m_deviceId = 0;
    });
    c.ConnectUserActions();
}

void CPageData::InitialiseController()
{
    CProcessInput& c = m_processInput;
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
    OnStateChanged();
    c.EnableControls(1);
}

void CPageData::RestoreStartControls()
{
    // The project was just made or read: its device id is not the page's to forget.
    const std::int32_t deviceId = g_projectData.m_deviceId;
    InitialiseController();
    g_projectData.m_deviceId = deviceId;
}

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
    const bool imperial =
        flowUnit.rfind("lb/", 0) == 0 || densityUnit.rfind("lb/", 0) == 0 || densityUnit.rfind("imp.", 0) == 0;
    if (imperial) {
        g_projectData.m_velocityFactor = 0.3048;
        g_projectData.m_velocityUnit = "ft/s";
    }
}

void CPageData::SelectSubstance(const std::string& searchColumn, const std::string& searchText)
{
    CProcessInput& c = m_processInput;
    c.ConvertValues();
    const SubstanceData& s = c.m_substance;
    CSelectSubstanceDlg dialog(m_texts, this);
    const int answer = dialog.Select(searchColumn, searchText, s.aggregate, s.temperature.value,
                                     s.temperature.unitindex, s.pressure.value, s.pressure.unitindex,
                                     s.pressurereference, s.concentration, s.rosh, s.molecularweight,
                                     s.compressibilityfactor);
    if (answer != 1)
        return;
    const char separator = m_texts.DecimalSeparator();
    const auto setText = [this](int id, const std::string& text) {
        static_cast<QLineEdit*>(Control(id))->setText(QString::fromStdString(text));
    };
    setText(1002, dialog.FluidName());
    setText(1003, dialog.Formula());
    c.SelectAggregateState(dialog.StateBits());
    c.OnAggregateStateChanged(1);
    setText(1004, DoubleToText(dialog.Temperature(), separator));
    c.SelectTemperatureUnit(dialog.TemperatureUnit(), c.m_temperatureUnitList);
    setText(1006, DoubleToText(dialog.Pressure(), separator));
    c.SelectPressureUnit(dialog.PressureUnit(), c.m_pressureUnitList);
    c.SelectPressureReference(dialog.PressureReference(), c.m_pressureReferenceList);
    setText(1010, dialog.ViscosityText());
    c.SelectViscosityUnit(1, c.m_viscosityUnitList);
    setText(1008, dialog.DensityText());
    c.SelectDensityUnit(29, c.m_densityUnitList);
    // The dialog's density holds at the entered temperature and pressure: an
    // operating density, so a gas's is not converted a second time.
    c.SelectDensityReference(REFERENCE_OPERATING, c.m_densityReferenceList);
    setText(1013, dialog.CompressibilityText());
    setText(1022, dialog.RatioOfHeatsText());
    setText(1066, dialog.MolecularWeightText());
    c.ReadControls();
    c.m_substance.concentration = dialog.Concentration();
    c.ConvertValues();
    emit modelChanged();
}

QWidget* CPageData::Add(QWidget* control, int controlId)
{
    zb::SetControlId(control, controlId);
    m_controls[controlId] = control;
    return control;
}

QWidget* CPageData::Control(int controlId) const
{
    const auto found = m_controls.find(controlId);
    return found == m_controls.end() ? nullptr : found->second;
}

void CPageData::BuildCustomerGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Customer data"), this);
    Add(group, 1080);
    auto* grid = new QGridLayout(group);
    m_customer = new QPlainTextEdit(group);
    m_customer->setTabChangesFocus(true);
    m_customer->setFixedHeight(70);
    m_tagNo = new QLineEdit(group);
    m_reference = new QLineEdit(group);
    m_paNo = new QLineEdit(group);
    m_vkNo = new QLineEdit(group);
    m_pos = new QLineEdit(group);
    m_tagNo->setMaxLength(70);
    m_reference->setMaxLength(70);
    m_paNo->setMaxLength(9);
    m_vkNo->setMaxLength(9);
    m_pos->setMaxLength(4);
    m_pos->setValidator(new QIntValidator(0, 9999, m_pos));
    const struct {
        int labelId;
        const char* label;
        QWidget* edit;
        int editId;
    } rows[] = {
        {1082, "Customer:", m_customer, 1035}, {1083, "Tag-No:", m_tagNo, 1036},
        {1084, "Reference:", m_reference, 1037}, {1097, "PA-No:", m_paNo, 1041},
        {1098, "VK-No:", m_vkNo, 1043},          {1099, "Pos.:", m_pos, 1044},
    };
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(Add(new QLabel(QString::fromUtf8(r.label), group), r.labelId), row, 0, Qt::AlignTop);
        grid->addWidget(Add(r.edit, r.editId), row, 1);
        ++row;
    }
}

void CPageData::BuildMediumGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Medium"), this);
    Add(group, 1079);
    auto* grid = new QGridLayout(group);
    const RowSpec rows[] = {
        {1085, "State:", {{Kind::List, 1001, ""}}},
        {1086, "Name:", {{Kind::Edit, 1002, ""}, {Kind::Button, 1016, "?"}}},
        {1087, "Formula:", {{Kind::Edit, 1003, ""}, {Kind::Button, 1017, "?"}}},
        {0, "", {{Kind::Label, 0, ""}, {Kind::Label, 1089, "Unit"}, {Kind::Label, 1090, "Reference"}}},
        {1088, "Temperature:",
         {{Kind::Number, 1004, ""}, {Kind::List, 1005, ""}, {Kind::Label, 0, ""}, {Kind::List, 1039, ""},
          {Kind::Label, 0, ""}, {Kind::Label, 1023, "0.0"}}},
        {1092, "Pressure:",
         {{Kind::Number, 1006, ""}, {Kind::List, 1007, ""}, {Kind::List, 1015, ""}, {Kind::List, 1040, ""},
          {Kind::List, 1029, ""}, {Kind::Label, 1024, "0.0"}}},
        {1093, "Density:",
         {{Kind::Number, 1008, ""}, {Kind::List, 1009, ""}, {Kind::List, 1014, ""}, {Kind::List, 1034, ""},
          {Kind::List, 1033, ""}, {Kind::Label, 1025, "0.0"}}},
        {1094, "Viscosity:",
         {{Kind::Number, 1010, ""}, {Kind::List, 1011, ""}, {Kind::Label, 0, ""}, {Kind::List, 1038, ""},
          {Kind::Label, 0, ""}, {Kind::Label, 1026, "0.0"}}},
        {1042, "Molecular weight:", {{Kind::Number, 1066, ""}, {Kind::Label, 1201, "g/mol"}}},
        {1032, "Ratio of spec. heats:", {{Kind::Number, 1022, ""}}},
        {1031, "Compr. factor:", {{Kind::Number, 1013, ""}}},
    };
    int row = 0;
    for (const RowSpec& r : rows) {
        if (r.labelId)
            grid->addWidget(Add(new QLabel(QString::fromUtf8(r.label), group), r.labelId), row, 0);
        int column = 1;
        for (const ControlSpec& c : r.controls) {
            QWidget* control = nullptr;
            switch (c.kind) {
            case Kind::Label:
                control = new QLabel(QString::fromUtf8(c.text), group);
                break;
            case Kind::Edit:
                control = new QLineEdit(group);
                break;
            case Kind::Number:
                control = new CNumericEdit(m_texts, group);
                break;
            case Kind::List:
                control = new QComboBox(group);
                break;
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
    static_cast<QLineEdit*>(Control(1002))->setMaxLength(63);
    static_cast<QLineEdit*>(Control(1003))->setMaxLength(31);
    auto* converted = new QLabel(QStringLiteral("Converted Values"), group);
    grid->addWidget(Add(converted, 1091), 3, 4, 1, 3);
}

void CPageData::BuildFlowGroup()
{
    auto* group = new QGroupBox(QStringLiteral("maximum flowrate"), this);
    Add(group, 1081);
    auto* grid = new QGridLayout(group);
    grid->addWidget(Add(new QLabel(QStringLiteral("Flow type:"), group), 1095), 0, 0);
    grid->addWidget(Add(new QComboBox(group), 1018), 0, 1, 1, 2);
    grid->addWidget(Add(new QLabel(QStringLiteral("Volumereference:"), group), 1030), 1, 0);
    grid->addWidget(Add(new QComboBox(group), 1019), 1, 1, 1, 2);
    grid->addWidget(Add(new QLabel(QStringLiteral("maximum flowrate:"), group), 1096), 2, 0);
    grid->addWidget(Add(new CNumericEdit(m_texts, group), 1020), 2, 1);
    grid->addWidget(Add(new QComboBox(group), 1021), 2, 2);
    auto* convertedRow = new QHBoxLayout;
    convertedRow->addWidget(Add(new QLabel(QStringLiteral("0.0"), group), 1028));
    convertedRow->addWidget(new QLabel(QStringLiteral(" kg/h"), group));
    convertedRow->addStretch();
    grid->addLayout(convertedRow, 3, 1, 1, 2);
}

void CPageData::WriteCustomerControls()
{
    const CommissionData& c = g_projectData.m_commission;
    m_customer->setPlainText(Utf8(c.m_customer));
    m_tagNo->setText(Utf8(c.m_tagNo));
    m_reference->setText(Utf8(c.m_reference));
    m_paNo->setText(Utf8(c.m_paNo));
    m_vkNo->setText(Utf8(c.m_vkNo));
    m_pos->setText(Utf8(c.m_pos));
}

void CPageData::ReadCustomerControls()
{
    CommissionData& c = g_projectData.m_commission;
    // The customer text is limited like its edit on the form. The edit gives
    // its lines back with LF alone; a text from a file with CR LF that reads
    // back the same stays as it is, so that viewing it changes nothing.
    const std::string shown = m_customer->toPlainText().left(511).toStdString();
    if (shown != WithLineFeeds(c.m_customer))
        c.m_customer = shown;
    c.m_tagNo = m_tagNo->text().toStdString();
    c.m_reference = m_reference->text().toStdString();
    c.m_paNo = m_paNo->text().toStdString();
    c.m_vkNo = m_vkNo->text().toStdString();
    c.m_pos = m_pos->text().toStdString();
}

int CPageData::OnPageEnter()
{
    if (g_projectData.m_meterType < 1) {
        zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_NO_PRESELECTION), m_texts.Caption(IDS_INFO),
                                            MB_ICONEXCLAMATION);
        return 1;
    }
    CProcessInput& c = m_processInput;
    if (g_projectData.m_meterType == 2 || g_projectData.m_meterType == 3) {
        c.m_stateList->clear();
        c.m_stateList->addItem(QString::fromStdString(m_texts.Text(IDS_AGGREGATE_LIQUID)), AGGREGATE_LIQUID);
    } else {
        c.FillAggregateStates(0);
    }
    c.Reset();
    c.AddUserUnits();
    c.m_substance.CopyFrom(g_projectData.m_substance);
    c.m_maxFlow.CopyFrom(g_projectData.m_maxFlow);
    c.WriteControls();
    c.ReadControls();
    c.ConvertValues();
    WriteCustomerControls();
    return 0;
}

int CPageData::OnPageLeave()
{
    CProcessInput& c = m_processInput;
    c.ReadControls();
    c.ConvertValues();
    const bool changed = !g_projectData.m_substance.IsEqual(c.m_substance) ||
                         !g_projectData.m_maxFlow.IsEqual(c.m_maxFlow);
    const CommissionData before = g_projectData.m_commission;
    g_projectData.m_substance.CopyFrom(c.m_substance);
    g_projectData.m_maxFlow.CopyFrom(c.m_maxFlow);
    ReadCustomerControls();
    UpdateVelocityUnit();
    if (changed || !(before == g_projectData.m_commission))
        emit modelChanged();
    return 0;
}

void CPageData::OnCalculateMeters()
{
    if (auto* view = qobject_cast<CZentrobaltView*>(parentWidget()))
        view->OnShowMeters();
}
