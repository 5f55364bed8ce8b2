/*
 * Drives a form of process data: the aggregate state, name and formula, temperature, pressure,
 * density, viscosity, the gas-only numbers and a maximum flow. Each quantity has a field and a
 * unit list, and some also have a reference list plus a converted-value list and display. Unit
 * lists are filled from the substance database's unit tables, filtered by the state letter (and
 * for flow by the flow type). Entries of CUserUnits are then appended, and negative item data
 * marks them. ReadControls copies fields and choices into m_substance and m_maxFlow and resolves
 * their units, and ConvertValues then fills the converted displays. WriteControls goes the other
 * way, first rebuilding the lists for the stored state and flow type. ConnectUserActions wires
 * list changes and focus losses so that each edit re-reads and reconverts; most steps skip a null
 * control.
 */
#include "physical/controls/CProcessInput.h"

#include "common/numbertext/NumberText.h"
#include "common/numbertext/TextToDouble.h"
#include "common/text/TextIds.h"
#include "physical/PhysicalGlobals.h"
#include "physical/UnitTable.h"
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/ChoiceChange.h"
#include "physical/controls/UnitTableError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace {

// Unit IDs of the unit tables that the controller chooses itself.
constexpr int32_t kCelsius = 1;
// Kelvin and bar can share a number because each is an ID within its own table.
constexpr int32_t kKelvin = 2;
constexpr int32_t kBar = 2;
constexpr int32_t kKgPerDm3 = 27;
constexpr int32_t kKgPerM3 = 29;
constexpr int32_t kMilliPascalSecond = 1;
constexpr int32_t kLiquidVolumeFlow = 2;
constexpr int32_t kGasVolumeFlow = 7;
constexpr int32_t kKgPerHour = 74;

// A text ID for the entry's label and the item data stored with it.
struct ListEntry {
    unsigned stringId;
    int32_t itemData;
};

// Empties the list and adds the entries, leaving it without a selection.
void FillList(const zb::TextService& texts, QComboBox* list, std::initializer_list<ListEntry> entries)
{
    if (!list)
        return;
    list->clear();
    for (const ListEntry& entry : entries)
        list->addItem(QString::fromStdString(texts.Text(entry.stringId)), QVariant(static_cast<int>(entry.itemData)));
    // QComboBox selects the first item added to an empty list, so the selection is cleared
    // afterwards.
    list->setCurrentIndex(-1);
}

void SelectFirst(QComboBox* list)
{
    if (list && list->count() > 0)
        list->setCurrentIndex(0);
}

// Fills the main list (and the converted-value list when there is one) with
// the accepted rows of the table, both without a selection; false after
// telling that the table could not be opened.
template <class Accessor, class Accept>
bool FillUnitLists(const zb::TextService& texts, CSubstanceDatabase& database, QComboBox* main, QComboBox* converted,
                   Accept accept)
{
    // No value means the table could not be opened. Both lists are still emptied before the error
    // is shown.
    const std::optional<std::vector<UnitChoice>> choices = UnitChoices<Accessor>(database, accept);
    for (QComboBox* list : {main, converted}) {
        if (!list)
            continue;
        list->clear();
        for (const UnitChoice& choice : choices.value_or(std::vector<UnitChoice>{}))
            list->addItem(QString::fromStdString(choice.label), QVariant(static_cast<int>(choice.id)));
        list->setCurrentIndex(-1);
    }
    if (!choices) {
        ShowUnitTableError(texts, UnitTableWord<Accessor>());
        return false;
    }
    return true;
}

// The row filter for tables whose every row is offered.
template <class Accessor> bool AcceptAll(const Accessor&)
{
    return true;
}

// A substring test, so a column holding "LG" matches both "L" and "G".
bool Contains(const char* column, const char* letter)
{
    return std::strstr(column, letter) != nullptr;
}

// None for a field that holds no number: empty, or only a sign or a separator.
std::optional<double> FieldNumber(const zb::TextService& texts, const CNumericEdit* field)
{
    // Parsed with the text service's separator, not with a separator fixed on the field.
    return LeadingNumber(field->text().toStdString(), texts.DecimalSeparator());
}

void SetNumber(CNumericEdit* field, double value)
{
    if (field)
        field->SetNumber(value);
}

// The conversion of the unit that a list of that category shows; factor 0
// when it shows none.
UnitValue ShownUnit(const QComboBox* list, int32_t category, CSubstanceDatabase& database, const CUserUnits& users)
{
    // A list without a selection returns the default UnitValue.
    UnitValue unit;
    if (!list || list->currentIndex() < 0)
        return unit;
    const int32_t item = CProcessInput::SelectedItemData(list);
    // Picks the accessor type that matches the category, so ResolveUnit reads the right table.
    VisitUnitTableOf(category, [&]<class Accessor>(std::type_identity<Accessor>) {
        ResolveUnit<Accessor>(item, unit, {category}, database, users);
    });
    return unit;
}

// The value in its own unit when that is an offered row of the unit table,
// else converted into the row fallbackId.
template <class Accessor>
UnitValue InTableUnit(const UnitValue& value, int32_t fallbackId, CSubstanceDatabase& database)
{
    Accessor row;
    // Only a positive unit index found in the table keeps the value as it is; a user unit or a
    // missing row is converted.
    if (value.unitindex > 0 && ReadUnitById(database.GetSession(), value.unitindex, row))
        return value;
    // When the fallback row cannot be read either, the value is returned unchanged.
    if (!ReadUnitById(database.GetSession(), fallbackId, row))
        return value;
    UnitValue converted;
    // The value goes to its norm value through its own conversion and back through the fallback
    // row's conversion, with no density given.
    ApplyUnitRow(row, database, converted);
    converted.normvalue = UnitValue::ToNormValue(value, nullptr);
    converted.value = UnitValue::FromNormValue(converted, nullptr);
    return converted;
}

void SetVisible(QWidget* widget, bool visible)
{
    if (widget)
        widget->setVisible(visible);
}

void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

void SetText(QLineEdit* field, const QString& text)
{
    if (field)
        field->setText(text);
}

}  // namespace

// Uses the process-wide substance database and user units.
CProcessInput::CProcessInput(zb::TextService texts) : CProcessInput(std::move(texts), g_substanceDb, g_userUnits)
{ }

// Both are held by reference, so they must outlive this object.
CProcessInput::CProcessInput(zb::TextService texts, CSubstanceDatabase& database, CUserUnits& userUnits)
    : m_database(database), m_userUnits(userUnits), m_texts(std::move(texts))
{ }

CProcessInput::~CProcessInput() = default;

// Returns -1 when there is no list or no selection; otherwise the item data read as an int.
int32_t CProcessInput::SelectedItemData(const QComboBox* list)
{
    if (!list || list->currentIndex() < 0)
        return -1;
    return static_cast<int32_t>(list->itemData(list->currentIndex()).toInt());
}

// Selects the first item with that data and returns its index. When none matches, the selection is
// unchanged and the result is -1.
int CProcessInput::SelectByItemData(QComboBox* list, int32_t itemData)
{
    if (!list)
        return -1;
    for (int index = 0; index < list->count(); ++index) {
        if (static_cast<int32_t>(list->itemData(index).toInt()) == itemData) {
            list->setCurrentIndex(index);
            return index;
        }
    }
    return -1;
}

int32_t CProcessInput::SelectedState() const
{
    // A list without a selection counts as state 0, never as every bit.
    const int32_t state = SelectedItemData(m_stateList);
    return state < 0 ? 0 : state;
}

// Gives the letter that the unit tables' Aggregate column uses. A state of 0 (no selection) counts
// as liquid; any state without the liquid bit counts as gas.
const char* CProcessInput::StateLetter() const
{
    const int32_t state = SelectedState();
    return (state == 0 || (state & AGGREGATE_LIQUID) != 0) ? "L" : "G";
}

// withStandard adds the two standard-state entries. The list is left without a selection.
int CProcessInput::FillAggregateStates(int withStandard)
{
    if (!m_stateList)
        return 0;
    if (withStandard)
        FillList(m_texts, m_stateList,
                 {{IDS_AGGREGATE_LIQUID, AGGREGATE_LIQUID},
                  {IDS_AGGREGATE_GASEOUS, AGGREGATE_GAS},
                  {IDS_AGGREGATE_LIQUID_STD, AGGREGATE_LIQUID_STANDARD},
                  {IDS_AGGREGATE_GASEOUS_STD, AGGREGATE_GAS_STANDARD}});
    else
        FillList(m_texts, m_stateList,
                 {{IDS_AGGREGATE_LIQUID, AGGREGATE_LIQUID}, {IDS_AGGREGATE_GASEOUS, AGGREGATE_GAS}});
    return 1;
}

int CProcessInput::FillTemperatureUnits()
{
    if (!m_temperatureUnitList)
        return 0;
    // Returns 0 without selecting anything when the table cannot be opened.
    if (!FillUnitLists<CFactorUTemperatureAccessor>(m_texts, m_database, m_temperatureUnitList,
                                                    m_convTemperatureUnitList, AcceptAll<CFactorUTemperatureAccessor>))
        return 0;
    SelectFirst(m_temperatureUnitList);
    // The converted temperature list starts in kelvin, the main list on its first row.
    SelectByItemData(m_convTemperatureUnitList, kKelvin);
    return 1;
}

int CProcessInput::FillPressureUnits()
{
    if (!m_pressureUnitList)
        return 0;
    if (!FillUnitLists<CFactorUPressureAccessor>(m_texts, m_database, m_pressureUnitList, m_convPressureUnitList,
                                                 AcceptAll<CFactorUPressureAccessor>))
        return 0;
    SelectFirst(m_pressureUnitList);
    SelectFirst(m_convPressureUnitList);
    return 1;
}

int CProcessInput::FillViscosityUnits()
{
    if (!m_viscosityUnitList)
        return 0;
    if (!FillUnitLists<CFactorUViscosityAccessor>(m_texts, m_database, m_viscosityUnitList, m_convViscosityUnitList,
                                                  AcceptAll<CFactorUViscosityAccessor>))
        return 0;
    SelectFirst(m_viscosityUnitList);
    SelectFirst(m_convViscosityUnitList);
    return 1;
}

int CProcessInput::FillDensityUnits()
{
    if (!m_densityUnitList || !m_stateList)
        return 0;
    const char* letter = StateLetter();
    // Only rows whose Aggregate column holds the current state letter are offered.
    if (!FillUnitLists<CFactorUDensityAccessor>(
            m_texts, m_database, m_densityUnitList, m_convDensityUnitList,
            [letter](const CFactorUDensityAccessor& row) { return Contains(row.Aggregate, letter); }))
        return 0;
    // The main list defaults to kg/dm³ for a liquid and kg/m³ for a gas. Either list stays without
    // a selection when the state's rows lack that ID.
    SelectByItemData(m_densityUnitList, std::strcmp(letter, "L") == 0 ? kKgPerDm3 : kKgPerM3);
    SelectByItemData(m_convDensityUnitList, kKgPerDm3);
    return 1;
}

int CProcessInput::FillFlowUnits()
{
    if (!m_flowUnitList || !m_stateList || !m_flowTypeList)
        return 0;
    // Keep the user's choice when it is offered again.
    const int32_t remembered = m_flowUnitList->currentIndex() >= 0 ? SelectedItemData(m_flowUnitList) : 0;
    const char* stateLetter = StateLetter();
    const int32_t flowType = SelectedItemData(m_flowTypeList);
    // Any flow type other than volume, including no selection (-1), filters for mass rows.
    const char* flowLetter = flowType == FLOWTYPE_VOLUME ? "V" : "M";
    if (!FillUnitLists<CFactorUFlowRateAccessor>(
            m_texts, m_database, m_flowUnitList, nullptr, [&](const CFactorUFlowRateAccessor& row) {
                return Contains(row.Aggregate, stateLetter) && Contains(row.FlowType, flowLetter);
            }))
        return 0;
    // Restores the earlier unit when it is among the new rows.
    if (remembered != 0)
        SelectByItemData(m_flowUnitList, remembered);
    // The default is chosen only when nothing was restored: kg/h for mass, or the liquid or gas
    // volume unit by state. When the table lacks that unit, the first row is used.
    if (m_flowUnitList->count() > 0 && m_flowUnitList->currentIndex() < 0) {
        int32_t defaultUnit = kKgPerHour;
        if (flowType == FLOWTYPE_VOLUME)
            defaultUnit = std::strcmp(stateLetter, "L") == 0 ? kLiquidVolumeFlow : kGasVolumeFlow;
        if (SelectByItemData(m_flowUnitList, defaultUnit) < 0)
            SelectFirst(m_flowUnitList);
    }
    return 1;
}

int CProcessInput::FillPressureReferences()
{
    if (!m_pressureReferenceList)
        return 0;
    // The converted list is filled the same way when there is one.
    for (QComboBox* list : {m_pressureReferenceList, m_convPressureReferenceList})
        FillPressureReferenceList(m_texts, list);
    return 1;
}

void CProcessInput::FillPressureReferenceList(const zb::TextService& texts, QComboBox* list)
{
    FillList(texts, list, {{IDS_PRESSURE_REF_GAUGE, PRESSURE_GAUGE}, {IDS_PRESSURE_REF_ABS, PRESSURE_ABSOLUTE}});
}

int CProcessInput::FillDensityReferences()
{
    if (!m_densityReferenceList)
        return 0;
    for (QComboBox* list : {m_densityReferenceList, m_convDensityReferenceList})
        FillList(m_texts, list,
                 {{IDS_DENSITY_REF_NORMAL, REFERENCE_STANDARD}, {IDS_DENSITY_REF_OPERATIONAL, REFERENCE_OPERATING}});
    return 1;
}

int CProcessInput::FillFlowTypes()
{
    if (!m_flowTypeList)
        return 0;
    FillList(m_texts, m_flowTypeList, {{IDS_FLOWTYPE_MASS, FLOWTYPE_MASS}, {IDS_FLOWTYPE_VOLUME, FLOWTYPE_VOLUME}});
    return 1;
}

int CProcessInput::FillVolumeReferences()
{
    if (!m_volumeReferenceList)
        return 0;
    FillList(m_texts, m_volumeReferenceList,
             {{IDS_VOLUME_REF_NORMAL, REFERENCE_STANDARD}, {IDS_VOLUME_REF_OPERATIONAL, REFERENCE_OPERATING}});
    return 1;
}

int CProcessInput::SelectAggregateState(int32_t itemData)
{
    return SelectByItemData(m_stateList, itemData);
}

int CProcessInput::SelectFlowType(int32_t itemData)
{
    return SelectByItemData(m_flowTypeList, itemData);
}

int CProcessInput::SelectVolumeReference(int32_t itemData)
{
    return SelectByItemData(m_volumeReferenceList, itemData);
}

int CProcessInput::SelectFlowUnit(int32_t itemData)
{
    return SelectByItemData(m_flowUnitList, itemData);
}

// The unit and reference selectors take the list, so they can set either the main or the converted
// list.
int CProcessInput::SelectTemperatureUnit(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

int CProcessInput::SelectPressureUnit(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

int CProcessInput::SelectPressureReference(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

int CProcessInput::SelectDensityUnit(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

int CProcessInput::SelectDensityReference(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

int CProcessInput::SelectViscosityUnit(int32_t itemData, QComboBox* list)
{
    return SelectByItemData(list, itemData);
}

void CProcessInput::ShowGasControls(bool gas, bool showVolumeReference)
{
    // These controls show only for a gas. The volume reference additionally needs
    // showVolumeReference.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_compressibilityField, m_compressibilityLabel, m_ratioOfHeatsField, m_ratioOfHeatsLabel,
             m_molecularWeightField, m_molecularWeightLabel, m_molecularWeightUnitLabel, m_densityReferenceList,
             m_convDensityReferenceList})
        SetVisible(control, gas);
    // The volume reference is shown only for a gas with showVolumeReference set.
    SetVisible(m_volumeReferenceList, gas && showVolumeReference);
    SetVisible(m_volumeReferenceLabel, gas && showVolumeReference);
}

int CProcessInput::OnAggregateStateChanged(int readAndConvert)
{
    if (!m_stateList)
        return 0;
    const int32_t state = SelectedState();
    const int32_t flowType = m_flowTypeList ? SelectedItemData(m_flowTypeList) : FLOWTYPE_MASS;
    // The liquid bit is tested first, so a state with both bits counts as liquid.
    if ((state & AGGREGATE_LIQUID) != 0) {
        ShowGasControls(false, false);
        SelectDensityReference(REFERENCE_OPERATING, m_densityReferenceList);
        SelectDensityReference(REFERENCE_OPERATING, m_convDensityReferenceList);
        SelectVolumeReference(REFERENCE_OPERATING);
    } else if ((state & AGGREGATE_GAS) != 0) {
        ShowGasControls(true, flowType != FLOWTYPE_MASS);
        SelectDensityReference(REFERENCE_STANDARD, m_densityReferenceList);
        SelectDensityReference(REFERENCE_STANDARD, m_convDensityReferenceList);
        SelectVolumeReference(REFERENCE_STANDARD);
    } else {
        // A state with neither bit changes nothing further and returns 0.
        return 0;
    }
    // Runs after either branch, so the converted density reference ends on operating even for a
    // gas.
    SelectDensityReference(REFERENCE_OPERATING, m_convDensityReferenceList);

    // Without a selection the fill chooses the default flow unit.
    if (m_flowUnitList)
        m_flowUnitList->setCurrentIndex(-1);
    // The flow and density fills read the new state letter. They rebuild their lists and drop user
    // units, so AddUserUnits must follow them.
    FillFlowUnits();
    FillDensityUnits();
    AddUserUnits();

    // A state with the bit value 4 loads the standard medium. Otherwise all controls are
    // re-enabled, undoing a standard medium's locking, but only while the state list itself is
    // enabled.
    if ((state & 4) != 0)
        LoadStandardMedium(state);
    else if (m_stateList->isEnabled())
        EnableControls(1);

    // WriteControls passes 0 because it fills the fields itself afterwards.
    if (readAndConvert)
        ReadAndConvert();
    return 1;
}

void CProcessInput::LoadStandardMedium(int32_t state)
{
    // Any state with the liquid bit loads water; any other loads air. Only the language "de" gets
    // German names.
    const bool water = (state & AGGREGATE_LIQUID) != 0;
    const bool german = m_texts.Language() == "de";
    struct Number {
        CNumericEdit* field;
        double value;
    };
    SetText(m_nameField, QString::fromUtf8(water ? (german ? "Wasser" : "Water") : (german ? "Luft" : "Air")));
    SetText(m_formulaField, water ? QStringLiteral("H2O") : QString());
    for (const Number& number :
         {Number{m_temperatureField, 20.0}, Number{m_pressureField, water ? 1.0 : 1.013},
          Number{m_densityField, water ? 1.0 : 1.293}, Number{m_viscosityField, water ? 1.0 : 0.0181},
          Number{m_compressibilityField, 1.0}, Number{m_ratioOfHeatsField, 1.0}, Number{m_molecularWeightField, 1.0}})
        SetNumber(number.field, number.value);
    SelectTemperatureUnit(kCelsius, m_temperatureUnitList);
    SelectPressureUnit(kBar, m_pressureUnitList);
    SelectPressureReference(water ? PRESSURE_GAUGE : PRESSURE_ABSOLUTE, m_pressureReferenceList);
    SelectDensityUnit(water ? kKgPerDm3 : kKgPerM3, m_densityUnitList);
    SelectDensityReference(water ? REFERENCE_OPERATING : REFERENCE_STANDARD, m_densityReferenceList);
    SelectViscosityUnit(kMilliPascalSecond, m_viscosityUnitList);

    // The medium's data is locked, while the state list and the maximum flow stay editable; focus
    // moves to the maximum flow field.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_nameField, m_formulaField, m_temperatureField, m_temperatureUnitList, m_pressureField,
             m_pressureUnitList, m_pressureReferenceList, m_densityField, m_densityUnitList, m_densityReferenceList,
             m_viscosityField, m_viscosityUnitList, m_compressibilityField, m_ratioOfHeatsField,
             m_molecularWeightField})
        SetEnabled(control, false);
    if (m_maxFlowField)
        m_maxFlowField->setFocus();
}

int CProcessInput::OnFlowTypeChanged(int readAndConvert)
{
    if (!m_flowTypeList || !m_stateList)
        return 0;
    // Only a volume flow of a gas shows the volume reference.
    const bool gasVolume =
        SelectedItemData(m_flowTypeList) == FLOWTYPE_VOLUME && (SelectedState() & AGGREGATE_GAS) != 0;
    SelectVolumeReference(gasVolume ? REFERENCE_OPERATING : REFERENCE_STANDARD);
    // The label's visibility is changed only together with an existing list.
    if (m_volumeReferenceList) {
        SetVisible(m_volumeReferenceList, gasVolume);
        SetVisible(m_volumeReferenceLabel, gasVolume);
    }
    // The flow units depend on the flow type, and their rebuild drops user units, which are then
    // re-added.
    FillFlowUnits();
    AddUserUnits();
    if (readAndConvert)
        ReadAndConvert();
    return 1;
}

void CProcessInput::RemoveUserUnits()
{
    // Removes the entries with negative item data, which mark user units.
    for (QComboBox* list :
         {m_temperatureUnitList, m_pressureUnitList, m_densityUnitList, m_viscosityUnitList, m_flowUnitList}) {
        if (!list)
            continue;
        // Runs backwards so that a removal does not shift entries not yet visited.
        for (int index = list->count() - 1; index >= 0; --index)
            if (list->itemData(index).toInt() < 0)
                list->removeItem(index);
    }
}

void CProcessInput::AddUserUnits()
{
    QComboBox* const lists[] = {m_temperatureUnitList, m_pressureUnitList, m_densityUnitList, m_viscosityUnitList,
                                m_flowUnitList};
    // Remembered before the removal, so that a chosen user unit stays chosen.
    int32_t selected[std::size(lists)];
    for (size_t k = 0; k < std::size(lists); ++k)
        selected[k] = SelectedItemData(lists[k]);
    RemoveUserUnits();

    // Flow user units go into the flow list only when their kind matches the flow type; with no
    // flow type selected, neither kind is added.
    const int32_t flowType = SelectedItemData(m_flowTypeList);
    for (int32_t index = 0; index < m_userUnits.GetCount(); ++index) {
        const UserUnit unit = m_userUnits.GetAt(index);
        QComboBox* list = nullptr;
        switch (unit.category) {
        case USERUNIT_VOLUMEFLOW: list = flowType == FLOWTYPE_VOLUME ? m_flowUnitList : nullptr; break;
        case USERUNIT_MASSFLOW: list = flowType == FLOWTYPE_MASS ? m_flowUnitList : nullptr; break;
        case USERUNIT_TEMPERATURE: list = m_temperatureUnitList; break;
        case USERUNIT_PRESSURE: list = m_pressureUnitList; break;
        case USERUNIT_DENSITY: list = m_densityUnitList; break;
        case USERUNIT_VISCOSITY: list = m_viscosityUnitList; break;
        default: break;
        }
        if (list)
            list->addItem(QString::fromStdString(unit.name), QVariant(static_cast<int>(UserUnitItemData(index))));
    }
    // A remembered selection (or -1) that is no longer offered is not restored.
    for (size_t k = 0; k < std::size(lists); ++k)
        SelectByItemData(lists[k], selected[k]);
}

void CProcessInput::EnableControls(int enable)
{
    // The converted-value unit lists and pressure reference stay usable.
    for (QWidget* control : std::initializer_list<QWidget*>{m_stateList,
                                                            m_nameField,
                                                            m_formulaField,
                                                            m_temperatureUnitList,
                                                            m_temperatureField,
                                                            m_convTemperatureDisplay,
                                                            m_pressureReferenceList,
                                                            m_pressureUnitList,
                                                            m_pressureField,
                                                            m_convPressureDisplay,
                                                            m_densityReferenceList,
                                                            m_densityUnitList,
                                                            m_densityField,
                                                            m_convDensityReferenceList,
                                                            m_convDensityDisplay,
                                                            m_viscosityUnitList,
                                                            m_viscosityField,
                                                            m_convViscosityDisplay,
                                                            m_flowTypeList,
                                                            m_flowUnitList,
                                                            m_convFlowDisplay,
                                                            m_maxFlowField,
                                                            m_volumeReferenceLabel,
                                                            m_volumeReferenceList,
                                                            m_compressibilityLabel,
                                                            m_compressibilityField,
                                                            m_ratioOfHeatsField,
                                                            m_ratioOfHeatsLabel,
                                                            m_molecularWeightField,
                                                            m_molecularWeightLabel,
                                                            m_molecularWeightUnitLabel})
        SetEnabled(control, enable != 0);
}

void CProcessInput::Reset()
{
    // Clears the data and the name, formula and main number fields. The gas-only number fields and
    // all lists keep their contents.
    m_substance.Reset();
    m_maxFlow.Reset();
    for (QLineEdit* field :
         std::initializer_list<QLineEdit*>{m_nameField, m_formulaField, m_temperatureField, m_pressureField,
                                           m_densityField, m_viscosityField, m_maxFlowField})
        SetText(field, QString());
}

int CProcessInput::ReadControls()
{
    ResetForReading();
    SubstanceData& s = m_substance;
    if (m_nameField)
        s.name = m_nameField->text().toStdString();
    if (m_formulaField)
        s.formula = m_formulaField->text().toStdString();

    const struct {
        const CNumericEdit* field;
        double* target;
    } numbers[] = {
        {m_compressibilityField, &s.compressibilityfactor},
        {m_ratioOfHeatsField, &s.rosh},
        {m_molecularWeightField, &s.molecularweight},
        {m_densityField, &s.density.value},
        {m_viscosityField, &s.viscosity.value},
        {m_pressureField, &s.pressure.value},
        {m_temperatureField, &s.temperature.value},
        {m_maxFlowField, &m_maxFlow.value},
    };
    // An empty field, or one holding only a sign or separator, reads as 0.
    for (const auto& number : numbers)
        if (number.field)
            *number.target = FieldNumber(m_texts, number.field).value_or(0.0);
    // These flags separate a typed 0 from an empty field, and WriteControls relies on them.
    if (m_temperatureField)
        s.temperatureEntered = FieldNumber(m_texts, m_temperatureField).has_value();
    if (m_pressureField)
        s.pressureEntered = FieldNumber(m_texts, m_pressureField).has_value();

    const struct {
        const QComboBox* list;
        int32_t* target;
    } choices[] = {
        {m_densityReferenceList, &s.densityreference},       {m_convDensityReferenceList, &m_convDensityReference},
        {m_pressureReferenceList, &s.pressurereference},     {m_convPressureReferenceList, &m_convPressureReference},
        {m_volumeReferenceList, &m_maxFlow.volumereference}, {m_flowTypeList, &m_maxFlow.flowtype},
    };
    // A list without a selection stores -1.
    for (const auto& choice : choices)
        if (choice.list)
            *choice.target = SelectedItemData(choice.list);
    // The state is read through SelectedState, so no selection stores 0.
    if (m_stateList)
        s.aggregate = SelectedState();

    // The selected units are resolved into the values after the numbers are read.
    ReadUnits();
    return 1;
}

void CProcessInput::ReadUnits()
{
    SubstanceData& s = m_substance;
    CSubstanceDatabase& db = m_database;
    const CUserUnits& users = m_userUnits;
    // Each list's choice is resolved into its value; the braces give the user-unit categories that
    // list may hold.
    if (m_densityUnitList)
        ResolveUnit<CFactorUDensityAccessor>(SelectedItemData(m_densityUnitList), s.density, {USERUNIT_DENSITY}, db,
                                             users);
    if (m_convDensityUnitList)
        ResolveUnit<CFactorUDensityAccessor>(SelectedItemData(m_convDensityUnitList), m_convDensity, {USERUNIT_DENSITY},
                                             db, users);
    if (m_pressureUnitList)
        ResolveUnit<CFactorUPressureAccessor>(SelectedItemData(m_pressureUnitList), s.pressure, {USERUNIT_PRESSURE}, db,
                                              users);
    if (m_convPressureUnitList)
        ResolveUnit<CFactorUPressureAccessor>(SelectedItemData(m_convPressureUnitList), m_convPressure,
                                              {USERUNIT_PRESSURE}, db, users);
    if (m_temperatureUnitList)
        ResolveUnit<CFactorUTemperatureAccessor>(SelectedItemData(m_temperatureUnitList), s.temperature,
                                                 {USERUNIT_TEMPERATURE}, db, users);
    if (m_convTemperatureUnitList)
        ResolveUnit<CFactorUTemperatureAccessor>(SelectedItemData(m_convTemperatureUnitList), m_convTemperature,
                                                 {USERUNIT_TEMPERATURE}, db, users);
    // The flow list accepts both volume and mass user units.
    if (m_flowUnitList)
        ResolveUnit<CFactorUFlowRateAccessor>(SelectedItemData(m_flowUnitList), m_maxFlow,
                                              {USERUNIT_VOLUMEFLOW, USERUNIT_MASSFLOW}, db, users);
    if (m_viscosityUnitList)
        ResolveUnit<CFactorUViscosityAccessor>(SelectedItemData(m_viscosityUnitList), s.viscosity, {USERUNIT_VISCOSITY},
                                               db, users);
    if (m_convViscosityUnitList)
        ResolveUnit<CFactorUViscosityAccessor>(SelectedItemData(m_convViscosityUnitList), m_convViscosity,
                                               {USERUNIT_VISCOSITY}, db, users);
}

void CProcessInput::ConvertValues()
{
    ConvertToInternal();
    // The displays use the text service's separator.
    const char separator = m_texts.DecimalSeparator();
    const struct {
        const QLineEdit* field;
        QLabel* display;
        ConvertedDisplay value;
    } displays[] = {
        {m_densityField, m_convDensityDisplay, ConvertedDisplay::Density},
        {m_viscosityField, m_convViscosityDisplay, ConvertedDisplay::Viscosity},
        {m_pressureField, m_convPressureDisplay, ConvertedDisplay::Pressure},
        {m_temperatureField, m_convTemperatureDisplay, ConvertedDisplay::Temperature},
        {m_maxFlowField, m_convFlowDisplay, ConvertedDisplay::Flow},
    };
    // Each display gets text built from its field's text and the matching converted value.
    for (const auto& display : displays) {
        if (!display.field || !display.display)
            continue;
        display.display->setText(QString::fromStdString(ConvertedDisplayText(
            display.field->text().toStdString(), ConvertedDisplayValue(display.value), separator)));
    }
}

int CProcessInput::WriteControls()
{
    // The operating density, for a viscosity that must change its unit.
    ConvertToInternal();
    // Copies: the state and flow-type changes read nothing, but keep the
    // working data apart from the controls they rebuild.
    SubstanceData s = m_substance;
    FlowValue flow = m_maxFlow;

    // The state and flow type are applied first because they rebuild the unit lists that
    // ShowUnitOf then selects in.
    SelectAggregateState(s.aggregate);
    OnAggregateStateChanged(0);
    SelectFlowType(flow.flowtype);
    OnFlowTypeChanged(0);

    SetText(m_nameField, QString::fromStdString(s.name));
    SetText(m_formulaField, QString::fromStdString(s.formula));
    SetNumber(m_compressibilityField, s.compressibilityfactor);
    SetNumber(m_ratioOfHeatsField, s.rosh);
    SetNumber(m_molecularWeightField, s.molecularweight);

    // A field shows the value 0 only when that 0 was entered: as the
    // temperature and the pressure keep, or as a field that holds a number.
    const auto holdsNumber = [this](const CNumericEdit* field) { return field && FieldNumber(m_texts, field); };
    const struct {
        CNumericEdit* field;
        QComboBox* unitList;
        UnitValue* value;
        bool entered;
        int32_t category;
        QComboBox* referenceList;
        int32_t reference;
    } values[] = {
        {m_densityField, m_densityUnitList, &s.density, holdsNumber(m_densityField), USERUNIT_DENSITY,
         m_densityReferenceList, s.densityreference},
        {m_viscosityField, m_viscosityUnitList, &s.viscosity, holdsNumber(m_viscosityField), USERUNIT_VISCOSITY,
         nullptr, 0},
        {m_pressureField, m_pressureUnitList, &s.pressure, s.pressureEntered, USERUNIT_PRESSURE,
         m_pressureReferenceList, s.pressurereference},
        {m_temperatureField, m_temperatureUnitList, &s.temperature, s.temperatureEntered, USERUNIT_TEMPERATURE, nullptr,
         0},
        {m_maxFlowField, m_flowUnitList, &flow, holdsNumber(m_maxFlowField),
         flow.flowtype == FLOWTYPE_MASS ? USERUNIT_MASSFLOW : USERUNIT_VOLUMEFLOW, nullptr, 0},
    };
    for (const auto& entry : values) {
        UnitValue& v = *entry.value;
        // May convert v into the unit the list can show before its number is written.
        ShowUnitOf(entry.unitList, v, entry.category);
        if (v.value != 0.0 || entry.entered)
            SetNumber(entry.field, v.value);
        else
            SetText(entry.field, QString());
        if (entry.referenceList)
            SelectByItemData(entry.referenceList, entry.reference);
    }
    // Selected last, after the flow type's own handling has chosen a volume reference.
    SelectVolumeReference(flow.volumereference);
    // Refreshes the converted displays from the newly written fields.
    ConvertValues();
    return 1;
}

bool CProcessInput::SelectUserUnit(QComboBox* list, const UnitValue& value, int32_t category)
{
    // A negative index means the unit could not be added.
    const int32_t index = m_userUnits.AddFromValue(value.unitname, category, value.conversionfactor,
                                                   value.conversionoffset, value.conversionflags);
    if (index < 0)
        return false;
    // The lists are rebuilt so the new user unit appears before it is selected.
    AddUserUnits();
    return SelectByItemData(list, UserUnitItemData(index)) >= 0;
}

void CProcessInput::ShowUnitOf(QComboBox* list, UnitValue& value, int32_t category)
{
    if (!list)
        return;
    // A table row that the list does not offer (another edition's, or
    // another state's volume unit) is converted, not made a user unit.
    if (value.unitindex > 0 ? SelectByItemData(list, value.unitindex) >= 0 : SelectUserUnit(list, value, category))
        return;
    // Otherwise the value is converted into whatever unit the list currently shows.
    UnitValue shown = ShownUnit(list, category, m_database, m_userUnits);
    // Nothing is converted when the list shows no unit, or when the value has neither a conversion
    // factor nor an offset.
    if (shown.conversionfactor == 0.0 || (value.conversionfactor == 0.0 && value.conversionoffset == 0.0))
        return;
    // The conversion goes through the norm value. The operating density is passed for conversions
    // that need one.
    shown.normvalue = UnitValue::ToNormValue(value, &m_operatingDensity);
    shown.value = UnitValue::FromNormValue(shown, &m_operatingDensity);
    // Without the density it needs (one not given), the value stays as it is.
    if (std::isnan(shown.value))
        return;
    value = shown;
}

bool CProcessInput::OffersState(int32_t state) const
{
    // True only when an entry's item data equals the state exactly.
    return m_stateList && m_stateList->findData(QVariant(static_cast<int>(state))) >= 0;
}

void CProcessInput::ApplyStateKeepingFlow(int32_t state)
{
    // Reapplying the current state does nothing.
    if (!m_stateList || state == SelectedState())
        return;
    // Copied before OnAggregateStateChanged rebuilds the lists. The field test below is also made
    // before anything changes.
    FlowValue flow = m_maxFlow;
    const bool flowEntered = m_maxFlowField && FieldNumber(m_texts, m_maxFlowField);
    const bool volume = flow.flowtype == FLOWTYPE_VOLUME;
    // A liquid's volume is one at the process's conditions, as a gas's
    // operating volume: a standard volume becomes that first.
    if (volume && (SelectedState() & AGGREGATE_GAS) != 0 && flow.volumereference == REFERENCE_STANDARD &&
        m_operatingDensity > 0.0 && m_standardDensity > 0.0)
        flow.value *= m_standardDensity / m_operatingDensity;
    SelectAggregateState(state);
    OnAggregateStateChanged(0);
    ShowUnitOf(m_flowUnitList, flow, volume ? USERUNIT_VOLUMEFLOW : USERUNIT_MASSFLOW);
    // An empty flow field stays empty.
    if (flowEntered)
        SetNumber(m_maxFlowField, flow.value);
    // A volume flow keeps the operating reference; a mass flow keeps the reference it had.
    SelectVolumeReference(volume ? REFERENCE_OPERATING : flow.volumereference);
}

UnitValue CProcessInput::TemperatureInTableUnit() const
{
    // Falls back to degrees Celsius.
    return InTableUnit<CFactorUTemperatureAccessor>(m_substance.temperature, kCelsius, m_database);
}

UnitValue CProcessInput::PressureInTableUnit() const
{
    // Falls back to bar.
    return InTableUnit<CFactorUPressureAccessor>(m_substance.pressure, kBar, m_database);
}

int CProcessInput::Update(int flag)
{
    // A zero flag does nothing and returns 1.
    if (flag) {
        if (ReadControls() == 0)
            return 0;
        ConvertValues();
    }
    return 1;
}

void CProcessInput::ReadAndConvert()
{
    ReadControls();
    ConvertValues();
}

void CProcessInput::ConnectUserActions()
{
    for (QComboBox* list : {m_temperatureUnitList, m_pressureUnitList, m_densityUnitList, m_viscosityUnitList,
                            m_densityReferenceList, m_pressureReferenceList, m_volumeReferenceList, m_flowUnitList,
                            m_convPressureReferenceList, m_convDensityReferenceList, m_convDensityUnitList,
                            m_convViscosityUnitList, m_convTemperatureUnitList, m_convPressureUnitList})
        if (list)
            ConnectChoiceChange(list, list, [this] { ReadAndConvert(); });
    // The field is the connection's context, so the connection ends when the field is destroyed.
    for (CNumericEdit* field : {m_temperatureField, m_pressureField, m_densityField, m_viscosityField,
                                m_compressibilityField, m_maxFlowField})
        if (field)
            QObject::connect(field, &CNumericEdit::focusLost, field, [this] { ReadAndConvert(); });
    if (m_flowTypeList)
        ConnectChoiceChange(m_flowTypeList, m_flowTypeList, [this] { OnFlowTypeChanged(1); });
    if (m_stateList)
        ConnectChoiceChange(m_stateList, m_stateList, [this] {
            // Selecting the state already held in the data, as WriteControls does, never resets
            // the form.
            if (SelectedItemData(m_stateList) == m_substance.aggregate)
                return;
            // A new state clears the entered data before the lists are rebuilt, then re-reads and
            // reconverts.
            Reset();
            OnAggregateStateChanged(1);
        });
}
