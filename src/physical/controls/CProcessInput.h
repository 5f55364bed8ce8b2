#pragma once
// The process-data controls of the data page: the fluid's state, name and
// formula, temperature, pressure, density and viscosity with their units and
// references, the gas properties, the maximum flow with its flow type, unit
// and volume reference, and the "Converted Values" group. Fills the unit
// lists from the unit tables and the user-units list, keeps the controls
// consistent with the state and the flow type, loads the two standard media,
// and moves the values between the controls and the working data
// (ProcessInputValues), converting them.
//
// The controller neither creates nor owns its controls; any pointer may be
// null, and the work of a missing control is skipped. List entries carry
// their meaning in their item data (an int32 in Qt::UserRole): codes, unit
// IDs, and user units as UserUnitItemData(index).
//
// Only user actions are to drive the handlers (QComboBox::activated, a
// number field's focusLost); programmatic selections and texts never do.
#include <cstdint>

#include "common/text/TextService.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/CUserUnits.h"
#include "physical/ProcessInputValues.h"

class CNumericEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class CProcessInput : public ProcessInputValues {
public:
    // The database and the user-units list default to the program's globals.
    explicit CProcessInput(zb::TextService texts);
    CProcessInput(zb::TextService texts, CSubstanceDatabase& database, CUserUnits& userUnits);
    ~CProcessInput() override;

    CProcessInput(const CProcessInput&) = delete;
    CProcessInput& operator=(const CProcessInput&) = delete;

    // Fills: 1 when done, 0 when a needed list is missing or its table
    // could not be opened (told in a message box).
    int FillAggregateStates(int withStandard);
    int FillTemperatureUnits();
    int FillPressureUnits();
    int FillDensityUnits();
    int FillViscosityUnits();
    int FillFlowUnits();
    int FillPressureReferences();
    // Gauge and absolute, with their codes as item data; nothing selected.
    static void FillPressureReferenceList(const zb::TextService& texts, QComboBox* list);
    int FillDensityReferences();
    int FillFlowTypes();
    int FillVolumeReferences();

    // Selections by item data: the selected index, or -1 (selection kept).
    int SelectAggregateState(int32_t itemData);
    int SelectFlowType(int32_t itemData);
    int SelectVolumeReference(int32_t itemData);
    int SelectFlowUnit(int32_t itemData);
    int SelectTemperatureUnit(int32_t itemData, QComboBox* list);
    int SelectPressureUnit(int32_t itemData, QComboBox* list);
    int SelectPressureReference(int32_t itemData, QComboBox* list);
    int SelectDensityUnit(int32_t itemData, QComboBox* list);
    int SelectDensityReference(int32_t itemData, QComboBox* list);
    int SelectViscosityUnit(int32_t itemData, QComboBox* list);

    int OnAggregateStateChanged(int readAndConvert);
    // Whether the state list offers that state.
    bool OffersState(int32_t state) const;
    // Selects and applies a state chosen outside the state list, keeping
    // the maximum flow: its number, flow type, unit and volume reference stay
    // where the new state offers them; a volume unit it does not offer gives
    // way to its default unit, with the same volume converted into it. The
    // working data must hold what the controls show. Nothing happens when
    // the state is the one selected.
    void ApplyStateKeepingFlow(int32_t state);
    // The temperature and the pressure as the unit tables' lists can show
    // them: in their own unit when it is an offered row, else converted
    // into degrees Celsius or bar.
    UnitValue TemperatureInTableUnit() const;
    UnitValue PressureInTableUnit() const;
    int OnFlowTypeChanged(int readAndConvert);
    void AddUserUnits();
    void RemoveUserUnits();
    void EnableControls(int enable);
    void Reset();

    // Controls into the working data; always 1.
    int ReadControls();
    // Internal values, densities, converted-values group and its displays.
    void ConvertValues();
    // Working data into the controls, then ConvertValues; always 1.
    int WriteControls();
    int Update(int flag);

    // The handlers of the data page for user actions on these controls: a
    // unit or reference chosen or a number field left reads and converts; a
    // flow type chosen applies it; a state chosen that differs from the
    // fluid's resets and applies it.
    void ConnectUserActions();

    // The item data of the list's selection; -1 without list or selection.
    static int32_t SelectedItemData(const QComboBox* list);
    static int SelectByItemData(QComboBox* list, int32_t itemData);

    // The page's controls.
    QComboBox* m_stateList = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_formulaField = nullptr;
    QComboBox* m_temperatureUnitList = nullptr;
    CNumericEdit* m_temperatureField = nullptr;
    QComboBox* m_convTemperatureUnitList = nullptr;
    QLabel* m_convTemperatureDisplay = nullptr;
    QComboBox* m_pressureReferenceList = nullptr;
    QComboBox* m_pressureUnitList = nullptr;
    CNumericEdit* m_pressureField = nullptr;
    QComboBox* m_convPressureReferenceList = nullptr;
    QComboBox* m_convPressureUnitList = nullptr;
    QLabel* m_convPressureDisplay = nullptr;
    QComboBox* m_densityReferenceList = nullptr;
    QComboBox* m_densityUnitList = nullptr;
    CNumericEdit* m_densityField = nullptr;
    QComboBox* m_convDensityReferenceList = nullptr;
    QComboBox* m_convDensityUnitList = nullptr;
    QLabel* m_convDensityDisplay = nullptr;
    QComboBox* m_viscosityUnitList = nullptr;
    CNumericEdit* m_viscosityField = nullptr;
    QComboBox* m_convViscosityUnitList = nullptr;
    QLabel* m_convViscosityDisplay = nullptr;
    QComboBox* m_flowTypeList = nullptr;
    QComboBox* m_flowUnitList = nullptr;
    QLabel* m_convFlowDisplay = nullptr;
    CNumericEdit* m_maxFlowField = nullptr;
    QLabel* m_volumeReferenceLabel = nullptr;
    QComboBox* m_volumeReferenceList = nullptr;
    QLabel* m_compressibilityLabel = nullptr;
    CNumericEdit* m_compressibilityField = nullptr;
    CNumericEdit* m_ratioOfHeatsField = nullptr;
    QLabel* m_ratioOfHeatsLabel = nullptr;
    CNumericEdit* m_molecularWeightField = nullptr;
    QLabel* m_molecularWeightLabel = nullptr;
    QLabel* m_molecularWeightUnitLabel = nullptr;

private:
    // The selected state, 0 without a selection; its letter "L" or "G".
    int32_t SelectedState() const;
    const char* StateLetter() const;
    void ShowGasControls(bool gas, bool showVolumeReference);
    void LoadStandardMedium(int32_t state);
    void ReadUnits();
    void ReadAndConvert();
    // Selects the user unit of value in list, adding it to the user units
    // when new; false when it is no usable unit.
    bool SelectUserUnit(QComboBox* list, const UnitValue& value, int32_t category);
    // Selects value's unit in its list, or else converts value into the
    // unit the list shows, so that its number is never read in another unit.
    void ShowUnitOf(QComboBox* list, UnitValue& value, int32_t category);

    CSubstanceDatabase& m_database;
    CUserUnits& m_userUnits;
    zb::TextService m_texts;
};
