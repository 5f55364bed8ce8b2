/*
 * Builds a CProcessInput over real widgets and drives it the way the data page does. The
 * constructor creates every control as a child of one page widget and assigns it to the
 * controller's pointer members, so the controller works on live combos, number edits and labels.
 * Initialise replays the page's first fill and selection sequence and has to run before the
 * controls are worked; Enter replays entering the page with given records. The static helpers read
 * the item data of a combo and pick an entry by item data, emitting activated as a user pick
 * would.
 */
#include "ProcessInputForm.h"

#include "framework/ApplicationTexts.h"

namespace zb::test {

// page is declared before input, so it already exists when the lambdas parent the controls to it,
// and as their Qt parent it deletes them.
ProcessInputForm::ProcessInputForm(CSubstanceDatabase& database, CUserUnits& userUnits)
    : input(ApplicationTexts(), database, userUnits)
{
    CProcessInput& p = input;
    const auto combo = [this] { return new QComboBox(&page); };
    const auto number = [this] { return new CNumericEdit(ApplicationTexts(), &page); };
    const auto label = [this] { return new QLabel(&page); };
    p.m_stateList = combo();
    p.m_nameField = new QLineEdit(&page);
    p.m_formulaField = new QLineEdit(&page);
    p.m_temperatureUnitList = combo();
    p.m_temperatureField = number();
    p.m_convTemperatureUnitList = combo();
    p.m_convTemperatureDisplay = label();
    p.m_pressureReferenceList = combo();
    p.m_pressureUnitList = combo();
    p.m_pressureField = number();
    p.m_convPressureReferenceList = combo();
    p.m_convPressureUnitList = combo();
    p.m_convPressureDisplay = label();
    p.m_densityReferenceList = combo();
    p.m_densityUnitList = combo();
    p.m_densityField = number();
    p.m_convDensityReferenceList = combo();
    p.m_convDensityUnitList = combo();
    p.m_convDensityDisplay = label();
    p.m_viscosityUnitList = combo();
    p.m_viscosityField = number();
    p.m_convViscosityUnitList = combo();
    p.m_convViscosityDisplay = label();
    p.m_flowTypeList = combo();
    p.m_flowUnitList = combo();
    p.m_convFlowDisplay = label();
    p.m_maxFlowField = number();
    p.m_volumeReferenceLabel = label();
    p.m_volumeReferenceList = combo();
    p.m_compressibilityLabel = label();
    p.m_compressibilityField = number();
    p.m_ratioOfHeatsField = number();
    p.m_ratioOfHeatsLabel = label();
    p.m_molecularWeightField = number();
    p.m_molecularWeightLabel = label();
    p.m_molecularWeightUnitLabel = label();
}

void ProcessInputForm::Initialise()
{
    CProcessInput& p = input;
    p.FillAggregateStates(0);
    p.FillTemperatureUnits();
    p.FillPressureUnits();
    p.FillPressureReferences();
    p.FillDensityReferences();
    p.FillViscosityUnits();
    p.FillFlowTypes();
    p.FillVolumeReferences();
    p.FillFlowUnits();
    p.SelectPressureReference(1, p.m_pressureReferenceList);
    p.SelectPressureReference(2, p.m_convPressureReferenceList);
    p.SelectFlowType(1);
    p.SelectVolumeReference(1);
    p.SelectAggregateState(1);
    p.m_substance.aggregate = -1;
    p.Reset();
    p.OnAggregateStateChanged(1);
    p.EnableControls(1);
}

void ProcessInputForm::Enter(const SubstanceData& substance, const FlowValue& flow)
{
    CProcessInput& p = input;
    p.FillAggregateStates(0);
    p.Reset();
    // User units go into the lists before the records are stored and written, so a record whose
    // unit is a user unit can find its list entry.
    p.AddUserUnits();
    p.m_substance = substance;
    p.m_maxFlow = flow;
    p.WriteControls();
    // Reading the controls back and converting leaves the stored records as the controls show
    // them, which the round-trip checks compare with the records handed in.
    p.ReadControls();
    p.ConvertValues();
}

std::vector<int32_t> ProcessInputForm::ItemData(const QComboBox* list)
{
    std::vector<int32_t> data;
    for (int k = 0; k < list->count(); ++k)
        data.push_back(list->itemData(k).toInt());
    return data;
}

void ProcessInputForm::Choose(QComboBox* list, int32_t itemData)
{
    // SelectByItemData returns -1 when no entry carries that data, and then no activated signal is
    // sent.
    const int index = CProcessInput::SelectByItemData(list, itemData);
    if (index >= 0)
        emit list->activated(index);
}

}  // namespace zb::test
