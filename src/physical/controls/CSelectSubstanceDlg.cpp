/*
 * Runs a modal dialog for choosing a fluid or gas from the substance table and working out its
 * density, viscosity and compressibility factor at an entered temperature, pressure and
 * concentration. Select stores the caller's values, and OnInitDialog fills the unit and reference
 * lists and shows the liquid or gas controls. FillList then lists the rows matching the state
 * bits, preselects the searched row and calculates once. Clicking a row or Calculate sends the
 * field texts and selected units to the lookup session, which shows the results and a status and
 * decides whether Accept is enabled. The members keep the accepted values for the caller after
 * Select returns.
 */
#include "physical/controls/CSelectSubstanceDlg.h"

#include "common/numbertext/NumberText.h"
#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
#include "physical/PhysicalGlobals.h"
#include "physical/UnitTable.h"
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/CProcessInput.h"
#include "physical/controls/DialogUnits.h"
#include "physical/controls/SubstanceSelection.h"
#include "physical/controls/UnitTableError.h"
#include "platform/ui/MessageBoxService.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <initializer_list>
#include <vector>

namespace {

// Control numbers of the dialog.
constexpr int IDC_SUBSTANCE_LIST = 1043;
constexpr int IDC_CONCENTRATION_LBL = 1044;
constexpr int IDC_CONCENTRATION = 1041;
constexpr int IDC_WEIGHT_LBL = 1045;
constexpr int IDC_TEMPERATURE_LBL = 1088;
constexpr int IDC_TEMPERATURE = 1004;
constexpr int IDC_TEMPERATURE_UNIT = 1005;
constexpr int IDC_PRESSURE_LBL = 1092;
constexpr int IDC_PRESSURE = 1006;
constexpr int IDC_PRESSURE_UNIT = 1007;
constexpr int IDC_PRESSURE_REFERENCE = 1015;
constexpr int IDC_DENSITY_LBL = 1093;
constexpr int IDC_DENSITY = 1008;
constexpr int IDC_DENSITY_UNIT = 1223;
constexpr int IDC_VISCOSITY_LBL = 1094;
constexpr int IDC_VISCOSITY = 1010;
constexpr int IDC_ROSH_LBL = 1048;
constexpr int IDC_ROSH = 1013;
constexpr int IDC_MOL_WEIGHT_LBL = 1049;
constexpr int IDC_MOL_WEIGHT = 1066;
constexpr int IDC_COMPRESSION_FACTOR_LBL = 1047;
constexpr int IDC_COMPRESSION_FACTOR = 1012;
constexpr int IDC_STATUS_FRAME = 1100;
constexpr int IDC_STATUS = 1046;
constexpr int IDC_WARNING_ICON = 1069;
constexpr int IDC_OK = 1;
constexpr int IDC_CANCEL = 2;
constexpr int IDC_CALCULATE = 1042;

// The search column that makes FillList match the search text against names rather than formulas;
// with any other column an unmatched text is kept as the formula.
constexpr const char* kSearchByName = "Medium";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A number handed in shows as the page shows it, so that accepting it
// brings back the same number.
std::string NumberText(const zb::TextService& texts, double value)
{
    return ShownNumberText(value, texts.DecimalSeparator());
}

// The caption is passed in: ControlsToValues uses the application name, while OnOK builds its own
// message with the warning caption.
void ShowEnterNumber(const zb::TextService& texts, const std::string& caption)
{
    zb::CurrentMessageBoxService().Show(texts.Text(AFX_IDP_PARSE_REAL), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Delegates with the program's global substance database.
CSelectSubstanceDlg::CSelectSubstanceDlg(zb::TextService texts, QWidget* parent)
    : CSelectSubstanceDlg(std::move(texts), g_substanceDb, parent)
{ }

CSelectSubstanceDlg::CSelectSubstanceDlg(zb::TextService texts, CSubstanceDatabase& database, QWidget* parent)
    : QDialog(parent), m_texts(std::move(texts)), m_database(database), m_lookup(database.GetSession())
{
    zb::SetDialogId(this, IDD);
    setWindowTitle(QStringLiteral("Select fluid/gas"));
    // The font is set before CreateControls because Place maps every geometry from this font's
    // base units; setting it later would leave the controls sized for another font.
    QFont font = this->font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    setFont(font);
    CreateControls();
}

CSelectSubstanceDlg::~CSelectSubstanceDlg() = default;

// Control number 0 marks an unnumbered label that Control can never find. Every placed widget gets
// this dialog as its event filter, so eventFilter sees the key presses of all of them.
template <class Widget>
Widget* CSelectSubstanceDlg::Place(Widget* widget, int controlId, int x, int y, int width, int height)
{
    if (controlId != 0)
        zb::SetControlId(widget, controlId);
    widget->setGeometry(MapDialogRect(x, y, width, height, BaseUnitsOf(font())));
    widget->installEventFilter(this);
    return widget;
}

void CSelectSubstanceDlg::CreateControls()
{
    const auto label = [this](int id, const char* text, int x, int y, int width, int height) {
        return Place(new QLabel(QString::fromUtf8(text), this), id, x, y, width, height);
    };
    const auto readOnlyField = [this](int id, int x, int y) {
        auto* field = Place(new QLineEdit(this), id, x, y, 50, 14);
        field->setReadOnly(true);
        return field;
    };
    const auto numberField = [this](int id, int x, int y) {
        auto* field = Place(new CNumericEdit(m_texts, this), id, x, y, 50, 14);
        // The number fields accept both comma and point as separator, whichever the text service's
        // separator is.
        field->SetAcceptCommaAndPoint(1);
        return field;
    };
    const auto comboBox = [this](int id, int x, int y) { return Place(new QComboBox(this), id, x, y, 50, 14); };

    // The dialog's fixed size, like every control's rectangle, is given in dialog units and scales
    // with the font.
    setFixedSize(MapDialogRect(0, 0, 355, 247, BaseUnitsOf(font())).size());

    m_list = Place(new QTreeWidget(this), IDC_SUBSTANCE_LIST, 7, 7, 162, 211);
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sorting stays off so that row i of the tree is the i-th value pushed into searchValues in
    // FillList; FindPreselection's index is used directly with topLevelItem.
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setStretchLastSection(false);

    label(IDC_CONCENTRATION_LBL, "Concentration:", 181, 7, 50, 8);
    m_concentrationField = numberField(IDC_CONCENTRATION, 181, 18);
    label(IDC_WEIGHT_LBL, "Weight %", 237, 21, 44, 8);
    label(IDC_TEMPERATURE_LBL, "Temperature:", 181, 40, 50, 8);
    m_temperatureField = numberField(IDC_TEMPERATURE, 181, 49);
    m_temperatureUnitList = comboBox(IDC_TEMPERATURE_UNIT, 237, 50);
    label(IDC_PRESSURE_LBL, "Pressure:", 181, 71, 50, 8);
    m_pressureField = numberField(IDC_PRESSURE, 181, 80);
    m_pressureUnitList = comboBox(IDC_PRESSURE_UNIT, 237, 81);
    m_pressureReferenceList = comboBox(IDC_PRESSURE_REFERENCE, 294, 81);
    label(IDC_DENSITY_LBL, "Density:", 181, 101, 50, 8);
    m_densityField = readOnlyField(IDC_DENSITY, 181, 111);
    // The label keeps its text so that OnInitDialog can pass it through the database's
    // FormatUnitLabel.
    m_densityUnitLabel = label(IDC_DENSITY_UNIT, "kg/m³", 237, 114, 30, 8);
    label(IDC_VISCOSITY_LBL, "Viscosity:", 268, 102, 50, 8);
    m_viscosityField = readOnlyField(IDC_VISCOSITY, 268, 111);
    label(0, "mPa.s", 324, 114, 30, 8);
    label(IDC_ROSH_LBL, "Ratio of spec. heats:", 181, 131, 82, 8);
    m_ratioOfHeatsField = readOnlyField(IDC_ROSH, 181, 140);
    label(IDC_MOL_WEIGHT_LBL, "Mol. weight:", 267, 131, 82, 8);
    m_molecularWeightField = readOnlyField(IDC_MOL_WEIGHT, 267, 140);
    label(IDC_COMPRESSION_FACTOR_LBL, "Compr. factor:", 181, 160, 50, 8);
    m_compressibilityField = readOnlyField(IDC_COMPRESSION_FACTOR, 181, 169);
    Place(new QGroupBox(QStringLiteral("Status"), this), IDC_STATUS_FRAME, 242, 163, 106, 77);
    m_status = label(IDC_STATUS, "Ready...", 246, 173, 97, 62);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The warning icon stays hidden until the first Calculate, which shows it and then sets it
    // from the status.
    m_warningIcon = Place(new QLabel(this), IDC_WARNING_ICON, 210, 194, 20, 20);
    m_warningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(m_warningIcon->size()));
    m_warningIcon->hide();

    m_acceptButton = Place(new QPushButton(QStringLiteral("&Accept values"), this), IDC_OK, 7, 226, 88, 14);
    auto* cancel = Place(new QPushButton(QStringLiteral("&Cancel"), this), IDC_CANCEL, 117, 226, 50, 14);
    auto* calculate = Place(new QPushButton(QStringLiteral("Ca&lculate"), this), IDC_CALCULATE, 181, 226, 50, 14);
    // Enter moves on, so no button is pressed by it.
    for (QPushButton* button : {m_acceptButton, cancel, calculate}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(m_acceptButton, &QPushButton::clicked, this, &CSelectSubstanceDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(calculate, &QPushButton::clicked, this, &CSelectSubstanceDlg::OnCalculate);
    // itemClicked leads to OnClickSubstanceList, which reads the tree's current item rather than
    // the clicked one.
    connect(m_list, &QTreeWidget::itemClicked, this, &CSelectSubstanceDlg::OnClickSubstanceList);
}

// Linear search of the direct children by control number; nullptr when none matches. OnInitDialog
// dereferences the result, so every number it passes must belong to a placed control.
QWidget* CSelectSubstanceDlg::Control(int controlId) const
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (zb::ControlId(child) == controlId)
            return child;
    return nullptr;
}

// Only the placed controls have this filter. Escape is swallowed there, so the keyboard cannot
// reject the dialog from a control. Return and Enter move the focus to the next control and are
// consumed, so they never press a button.
bool CSelectSubstanceDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns 2 when the dialog is rejected and 1 when it is accepted; the values then read from the
// controls stay in the members.
int CSelectSubstanceDlg::Select(const std::string& searchColumn, const std::string& searchText, int32_t stateBits,
                                double temperature, int32_t temperatureUnit, double pressure, int32_t pressureUnit,
                                int32_t pressureReference, double concentration, double ratioOfSpecificHeats,
                                double molecularWeight, double compressibilityFactor)
{
    SetValues(searchColumn, searchText, stateBits, temperature, temperatureUnit, pressure, pressureUnit,
              pressureReference, concentration, ratioOfSpecificHeats, molecularWeight, compressibilityFactor);
    OnInitDialog();
    return exec() == QDialog::Rejected ? 2 : 1;
}

// The three gas properties are kept as text formatted the way the page shows them, so that
// accepting them unchanged gives back the same numbers.
void CSelectSubstanceDlg::SetValues(const std::string& searchColumn, const std::string& searchText, int32_t stateBits,
                                    double temperature, int32_t temperatureUnit, double pressure, int32_t pressureUnit,
                                    int32_t pressureReference, double concentration, double ratioOfSpecificHeats,
                                    double molecularWeight, double compressibilityFactor)
{
    m_searchColumn = searchColumn;
    m_searchText = searchText;
    m_stateBits = stateBits;
    m_temperature = temperature;
    m_temperatureUnit = temperatureUnit;
    m_pressure = pressure;
    m_pressureUnit = pressureUnit;
    m_pressureReference = pressureReference;
    m_concentration = concentration;
    m_ratioOfHeatsText = NumberText(m_texts, ratioOfSpecificHeats);
    m_molecularWeightText = NumberText(m_texts, molecularWeight);
    m_compressibilityText = NumberText(m_texts, compressibilityFactor);
}

// Refills list from the temperature or the pressure unit table. When the table cannot be read, the
// list stays empty, the unit-table error is shown and false is returned. Otherwise the row whose
// item data equals selectedId is selected, or the first row when no row matches; for example, an
// ID missing from the table gives findData -1 and selects row 0.
bool CSelectSubstanceDlg::FillUnitList(QComboBox* list, bool temperature, int32_t selectedId)
{
    list->clear();
    const std::optional<std::vector<UnitChoice>> choices = temperature
        ? UnitChoices<CFactorUTemperatureAccessor>(m_database)
        : UnitChoices<CFactorUPressureAccessor>(m_database);
    // value_or gives an empty vector when the table failed, so the loop adds nothing before the
    // error is shown.
    for (const UnitChoice& choice : choices.value_or(std::vector<UnitChoice>{}))
        list->addItem(Q(choice.label), QVariant(static_cast<int>(choice.id)));
    if (!choices) {
        ShowUnitTableError(m_texts,
                           temperature ? UnitTableWord<CFactorUTemperatureAccessor>()
                                       : UnitTableWord<CFactorUPressureAccessor>());
        return false;
    }
    const int index = list->findData(QVariant(static_cast<int>(selectedId)));
    list->setCurrentIndex(index >= 0 ? index : 0);
    return true;
}

// Translation runs first, so that the later texts, such as the density unit label and the column
// headers, are set after it.
bool CSelectSubstanceDlg::OnInitDialog()
{
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(IDD, this);

    FillUnitList(m_temperatureUnitList, true, m_temperatureUnit);
    CProcessInput::FillPressureReferenceList(m_texts, m_pressureReferenceList);
    // An unknown reference code falls back to the first entry, just as FillUnitList does for
    // units.
    const int reference = m_pressureReferenceList->findData(QVariant(static_cast<int>(m_pressureReference)));
    m_pressureReferenceList->setCurrentIndex(reference >= 0 ? reference : 0);
    FillUnitList(m_pressureUnitList, false, m_pressureUnit);
    m_densityUnitLabel->setText(Q(m_database.FormatUnitLabel(m_densityUnitLabel->text().toStdString())));

    // Any set gas bit counts as gas: state bits holding both the liquid and the gas bit show the
    // gas properties and hide the concentration.
    const bool gas = (m_stateBits & SUBSTANCE_GAS) != 0;
    for (int id : {IDC_CONCENTRATION, IDC_CONCENTRATION_LBL, IDC_WEIGHT_LBL})
        Control(id)->setVisible(!gas);
    for (int id : {IDC_COMPRESSION_FACTOR, IDC_ROSH, IDC_MOL_WEIGHT, IDC_COMPRESSION_FACTOR_LBL, IDC_ROSH_LBL,
                   IDC_MOL_WEIGHT_LBL})
        Control(id)->setVisible(gas);

    m_list->setHeaderLabels({Q(m_texts.Text(IDS_COLUMN_SUBSTANCE)), Q(m_texts.Text(IDS_COLUMN_FORMULA))});
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 60);
    FillList();
    return true;
}

// When the fluid list cannot be queried, only the status is set: the tree stays empty and the
// number fields are not filled.
void CSelectSubstanceDlg::FillList()
{
    m_list->clear();
    std::vector<FluidListRow> rows;
    if (!m_lookup.QueryFluidList(m_texts.Language(), m_searchColumn, rows)) {
        SubstanceLookupStatus status;
        status.stringIds = {IDS_ERROR_NO_SUBSTANCE_TABLE};
        ShowStatus(status);
        return;
    }
    const bool byName = m_searchColumn == kSearchByName;
    std::vector<QString> searchValues;
    for (const FluidListRow& row : rows) {
        // A row is listed only when its aggregate's state bits share a bit with the requested
        // ones.
        if ((SubstanceStateOfAggregate(row.aggregate) & m_stateBits) == 0)
            continue;
        auto* item = new QTreeWidgetItem(m_list, {Q(row.medium), Q(row.formula)});
        item->setData(0, Qt::UserRole, QVariant(static_cast<int>(row.id)));
        searchValues.push_back(Q(byName ? row.medium : row.formula));
    }

    // On a match, the search text becomes the row's name even when the search was by formula,
    // because QueryFluidRow and Calculate look fluids up by name.
    const int preselected = FindPreselection(searchValues, Q(m_searchText));
    if (preselected >= 0) {
        QTreeWidgetItem* item = m_list->topLevelItem(preselected);
        m_fluidName = item->text(0).toStdString();
        m_formula = item->text(1).toStdString();
        m_searchText = m_fluidName;
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
        ReadFluidRowValues();  // the page's values belong to the fluid typed there, not to this one
    } else if (byName) {
        m_fluidName = m_searchText;
        m_formula.clear();
    } else {
        m_formula = m_searchText;
        m_fluidName.clear();
    }

    ValuesToControls();
    // With temperature and pressure both 0 the fields are cleared, so they show blanks instead of
    // zeros and no calculation runs.
    if (m_temperature != 0.0 || m_pressure != 0.0) {
        Calculate();
    } else {
        m_temperatureField->clear();
        m_pressureField->clear();
    }
}

void CSelectSubstanceDlg::ValuesToControls()
{
    m_concentrationField->SetNumber(m_concentration);
    m_pressureField->SetNumber(m_pressure);
    m_temperatureField->SetNumber(m_temperature);
    SetResultTexts(m_densityText, m_viscosityText, m_compressibilityText);
    m_ratioOfHeatsField->setText(Q(m_ratioOfHeatsText));
    m_molecularWeightField->setText(Q(m_molecularWeightText));
}

// The fields are parsed in the order concentration, pressure, temperature. The first one that
// fails gets the message, the focus and the selection, and false is returned, while the values
// parsed before it are already stored. The result texts are copied only after all three succeed.
bool CSelectSubstanceDlg::ControlsToValues()
{
    const char separator = m_texts.DecimalSeparator();
    const struct {
        CNumericEdit* field;
        double* value;
    } numbers[] = {
        {m_concentrationField, &m_concentration},
        {m_pressureField, &m_pressure},
        {m_temperatureField, &m_temperature},
    };
    for (const auto& number : numbers) {
        double value = 0.0;
        if (!ParseWholeNumber(number.field->text().toStdString(), separator, value)) {
            ShowEnterNumber(m_texts, m_texts.Text(IDS_APP_NAME));
            number.field->setFocus();
            number.field->selectAll();
            return false;
        }
        *number.value = value;
    }
    m_densityText = m_densityField->text().toStdString();
    m_viscosityText = m_viscosityField->text().toStdString();
    m_compressibilityText = m_compressibilityField->text().toStdString();
    m_ratioOfHeatsText = m_ratioOfHeatsField->text().toStdString();
    m_molecularWeightText = m_molecularWeightField->text().toStdString();
    return true;
}

void CSelectSubstanceDlg::SetResultTexts(const std::string& density, const std::string& viscosity,
                                         const std::string& compressibility)
{
    m_densityField->setText(Q(density));
    m_viscosityField->setText(Q(viscosity));
    m_compressibilityField->setText(Q(compressibility));
}

// The status's string IDs are resolved through the text service, and its numbers use the page's
// decimal separator.
void CSelectSubstanceDlg::ShowStatus(const SubstanceLookupStatus& status)
{
    const std::string text = FormatLookupStatus(
        status, [this](unsigned id) { return m_texts.Text(id); }, m_texts.DecimalSeparator());
    m_status->setText(Q(text));
}

// The name column becomes both the search text and the fluid name before the row's ratio and
// molecular weight are read and the values recalculated.
void CSelectSubstanceDlg::OnClickSubstanceList()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    m_searchText = item->text(0).toStdString();
    m_fluidName = m_searchText;
    m_formula = item->text(1).toStdString();
    ReadFluidRowValues();
    Calculate();
}

// When the row is not found, the gas-property fields keep their previous texts.
void CSelectSubstanceDlg::ReadFluidRowValues()
{
    double rosh = 0.0;
    double molecularWeight = 0.0;
    if (m_lookup.QueryFluidRow(m_searchText, rosh, molecularWeight))
        ShowFluidRowValues(rosh, molecularWeight);
}

// The stored texts and the fields get the same strings, so a later ControlsToValues reads back
// exactly what is stored here.
void CSelectSubstanceDlg::ShowFluidRowValues(double rosh, double molecularWeight)
{
    m_ratioOfHeatsText = NumberText(m_texts, rosh);
    m_molecularWeightText = NumberText(m_texts, molecularWeight);
    m_ratioOfHeatsField->setText(Q(m_ratioOfHeatsText));
    m_molecularWeightField->setText(Q(m_molecularWeightText));
}

void CSelectSubstanceDlg::OnCalculate()
{
    Calculate();
}

// The warning icon is shown first and remains shown on the early return for an empty temperature
// or pressure. In that case the results are cleared and the lookup runs only for its status,
// leaving the Accept button unchanged.
void CSelectSubstanceDlg::Calculate()
{
    m_warningIcon->show();
    SubstanceLookupInput input;
    input.temperatureText = m_temperatureField->text().toStdString();
    input.pressureText = m_pressureField->text().toStdString();
    input.decimalSeparator = m_texts.DecimalSeparator();
    if (input.temperatureText.empty() || input.pressureText.empty()) {
        SetResultTexts({}, {}, {});
        ShowStatus(m_lookup.Calculate(input).status);
        return;
    }
    // Text that does not parse disables Accept; ControlsToValues has already shown the message and
    // focused the field.
    if (!ControlsToValues()) {
        m_acceptButton->setEnabled(false);
        return;
    }
    SetResultTexts({}, {}, {});
    // Accept is disabled before the lookup, and only the result's status can enable it again.
    m_acceptButton->setEnabled(false);
    // SelectedItemData gives -1 when a list has no selection, and that value is passed to the
    // lookup unchanged.
    m_temperatureUnit = CProcessInput::SelectedItemData(m_temperatureUnitList);
    m_pressureUnit = CProcessInput::SelectedItemData(m_pressureUnitList);
    m_pressureReference = CProcessInput::SelectedItemData(m_pressureReferenceList);

    input.temperatureUnit = m_temperatureUnit;
    input.pressureUnit = m_pressureUnit;
    input.pressureReference = m_pressureReference;
    input.concentration = m_concentration;
    input.fluidName = m_searchText;
    const SubstanceLookupResult result = m_lookup.Calculate(input);
    // Non-zero state bits mean the lookup identified a fluid, whose state, name, formula and gas
    // properties replace the dialog's. An empty density text leaves the result fields cleared.
    if (result.stateBits != 0)
        TakeFoundFluid(result);
    if (!result.densityText.empty())
        SetResultTexts(result.densityText, result.viscosityText, result.compressibilityText);
    ShowStatus(result.status);
    m_warningIcon->setVisible(result.status.warningIcon);
    m_acceptButton->setEnabled(result.status.acceptEnabled);
}

// m_searchText is left as it was; only the state bits, the name, the formula and the gas-property
// texts are taken from the result.
void CSelectSubstanceDlg::TakeFoundFluid(const SubstanceLookupResult& result)
{
    m_stateBits = result.stateBits;
    m_fluidName = result.fluidName;
    m_formula = result.formula;
    ShowFluidRowValues(result.rosh, result.molecularWeight);
}

void CSelectSubstanceDlg::OnOK()
{
    // An empty temperature, pressure or concentration field stops OK with a message and no
    // calculation.
    for (const CNumericEdit* field : {m_temperatureField, m_pressureField, m_concentrationField}) {
        if (field->text().isEmpty()) {
            zb::CurrentMessageBoxService().Show(m_texts.Text(AFX_IDP_PARSE_REAL), m_texts.Text(IDS_WARNING),
                                                MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // OK always recalculates first. The second ControlsToValues also copies the result texts that
    // Calculate just wrote into the members, so the caller receives the latest results.
    Calculate();
    if (m_acceptButton->isEnabled() && ControlsToValues())
        accept();
}
