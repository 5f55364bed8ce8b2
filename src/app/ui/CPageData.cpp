#include "app/ui/CPageData.h"

#include "app/model/AppText.h"
#include "app/model/CProjectData.h"
#include "app/ui/CZentrobaltView.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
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

constexpr int kDialogId = 140;
constexpr int kCalculateMeters = 1067;

enum class Kind { Label, Edit, List, Button };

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

CPageData::CPageData(QWidget* parent)
    : CPage(kDialogId, parent)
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
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, &CPageData::modelChanged);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::activated, this, &CPageData::modelChanged);
    connect(m_customer, &QPlainTextEdit::textChanged, this, [this] {
        if (m_customer->hasFocus())
            emit modelChanged();
    });
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    InstallKeyHandling();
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
         {{Kind::Edit, 1004, ""}, {Kind::List, 1005, ""}, {Kind::Label, 0, ""}, {Kind::List, 1039, ""},
          {Kind::Label, 0, ""}, {Kind::Label, 1023, "0.0"}}},
        {1092, "Pressure:",
         {{Kind::Edit, 1006, ""}, {Kind::List, 1007, ""}, {Kind::List, 1015, ""}, {Kind::List, 1040, ""},
          {Kind::List, 1029, ""}, {Kind::Label, 1024, "0.0"}}},
        {1093, "Density:",
         {{Kind::Edit, 1008, ""}, {Kind::List, 1009, ""}, {Kind::List, 1014, ""}, {Kind::List, 1034, ""},
          {Kind::List, 1033, ""}, {Kind::Label, 1025, "0.0"}}},
        {1094, "Viscosity:",
         {{Kind::Edit, 1010, ""}, {Kind::List, 1011, ""}, {Kind::Label, 0, ""}, {Kind::List, 1038, ""},
          {Kind::Label, 0, ""}, {Kind::Label, 1026, "0.0"}}},
        {1042, "Molecular weight:", {{Kind::Edit, 1066, ""}, {Kind::Label, 1201, "g/mol"}}},
        {1032, "Ratio of spec. heats:", {{Kind::Edit, 1022, ""}}},
        {1031, "Compr. factor:", {{Kind::Edit, 1013, ""}}},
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
    grid->addWidget(Add(new QLineEdit(group), 1020), 2, 1);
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
    // The customer text is limited like its edit on the form.
    c.m_customer = m_customer->toPlainText().left(511).toStdString();
    c.m_tagNo = m_tagNo->text().toStdString();
    c.m_reference = m_reference->text().toStdString();
    c.m_paNo = m_paNo->text().toStdString();
    c.m_vkNo = m_vkNo->text().toStdString();
    c.m_pos = m_pos->text().toStdString();
}

int CPageData::OnPageEnter()
{
    if (g_projectData.m_meterType < 1) {
        const std::string caption = AppString(9) + ": " + AppString(171);
        zb::CurrentMessageBoxService().Show(AppString(199), caption, MB_ICONEXCLAMATION);
        return 1;
    }
    WriteCustomerControls();
    return 0;
}

int CPageData::OnPageLeave()
{
    ReadCustomerControls();
    return 0;
}

void CPageData::OnCalculateMeters()
{
    if (auto* view = qobject_cast<CZentrobaltView*>(parentWidget()))
        view->OnShowMeters();
}
