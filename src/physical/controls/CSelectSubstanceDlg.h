#pragma once
// The "Select fluid/gas" dialog: lists the fluids of the current language
// and state, preselects the one that best matches the text typed on the data
// page, takes temperature, pressure (with unit and reference) and, for a
// liquid, the concentration, looks the fluid's density, viscosity and
// compressibility factor up at that point (CSubstanceLookup) and hands the
// values back when the user accepts them.
//
// Enter moves to the next control and Escape is swallowed, as on every page
// and dialog of the program; "&Cancel" and the window's close button cancel.
#include <QDialog>

#include <cstdint>
#include <string>

#include "common/text/TextService.h"
#include "physical/CSubstanceDatabase.h"
#include "physical/CSubstanceLookup.h"

class CNumericEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CSelectSubstanceDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 142;

    explicit CSelectSubstanceDlg(zb::TextService texts, QWidget* parent = nullptr);
    CSelectSubstanceDlg(zb::TextService texts, CSubstanceDatabase& database, QWidget* parent = nullptr);
    ~CSelectSubstanceDlg() override;

    // Runs the dialog for the page's values: 1 when the values were
    // accepted, 2 when it was cancelled. The compressibility factor is the
    // project's, shown until a lookup replaces it.
    int Select(const std::string& searchColumn, const std::string& searchText, int32_t stateBits, double temperature,
               int32_t temperatureUnit, double pressure, int32_t pressureUnit, int32_t pressureReference,
               double concentration, double ratioOfSpecificHeats, double molecularWeight, double compressibilityFactor);

    // Select without running: stores the values; OnInitDialog follows.
    void SetValues(const std::string& searchColumn, const std::string& searchText, int32_t stateBits,
                   double temperature, int32_t temperatureUnit, double pressure, int32_t pressureUnit,
                   int32_t pressureReference, double concentration, double ratioOfSpecificHeats, double molecularWeight,
                   double compressibilityFactor);
    bool OnInitDialog();
    void OnClickSubstanceList();
    void OnCalculate();
    void OnOK();
    void Calculate();

    // What the caller takes after an answer of 1; texts in the language's
    // decimal separator.
    const std::string& FluidName() const { return m_fluidName; }
    const std::string& Formula() const { return m_formula; }
    int32_t StateBits() const { return m_stateBits; }
    double Temperature() const { return m_temperature; }
    int32_t TemperatureUnit() const { return m_temperatureUnit; }
    double Pressure() const { return m_pressure; }
    int32_t PressureUnit() const { return m_pressureUnit; }
    int32_t PressureReference() const { return m_pressureReference; }
    double Concentration() const { return m_concentration; }
    const std::string& DensityText() const { return m_densityText; }
    const std::string& ViscosityText() const { return m_viscosityText; }
    const std::string& CompressibilityText() const { return m_compressibilityText; }
    const std::string& RatioOfHeatsText() const { return m_ratioOfHeatsText; }
    const std::string& MolecularWeightText() const { return m_molecularWeightText; }
    const std::string& SearchText() const { return m_searchText; }

    // The control of that number; null for a number the dialog lacks.
    QWidget* Control(int controlId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    template <class Widget> Widget* Place(Widget* widget, int controlId, int x, int y, int width, int height);
    bool FillUnitList(QComboBox* list, bool temperature, int32_t selectedId);
    void FillList();
    // The ratio of specific heats and the molecular weight of the fluid named by the search text.
    void ReadFluidRowValues();
    void ShowFluidRowValues(double rosh, double molecularWeight);
    // The name, formula, ratio of heats and molecular weight of the fluid a
    // lookup found, which may lie outside the list (another language or state).
    void TakeFoundFluid(const SubstanceLookupResult& result);
    // The class library's data exchange: values into the fields, or the
    // fields' texts into the values (false, after a message, when a number
    // field does not hold a number).
    void ValuesToControls();
    bool ControlsToValues();
    void ShowStatus(const SubstanceLookupStatus& status);
    void SetResultTexts(const std::string& density, const std::string& viscosity, const std::string& compressibility);

    zb::TextService m_texts;
    CSubstanceDatabase& m_database;
    CSubstanceLookup m_lookup;

    double m_concentration = 0.0;
    double m_pressure = 0.0;
    double m_temperature = 0.0;
    std::string m_densityText, m_viscosityText, m_compressibilityText, m_ratioOfHeatsText, m_molecularWeightText;
    std::string m_fluidName, m_formula, m_searchText, m_searchColumn;
    int32_t m_temperatureUnit = 0;
    int32_t m_pressureUnit = 0;
    int32_t m_pressureReference = 0;
    int32_t m_stateBits = 0;

    QTreeWidget* m_list = nullptr;
    CNumericEdit* m_concentrationField = nullptr;
    CNumericEdit* m_temperatureField = nullptr;
    CNumericEdit* m_pressureField = nullptr;
    QComboBox* m_temperatureUnitList = nullptr;
    QComboBox* m_pressureUnitList = nullptr;
    QComboBox* m_pressureReferenceList = nullptr;
    QLineEdit* m_densityField = nullptr;
    QLineEdit* m_viscosityField = nullptr;
    QLineEdit* m_ratioOfHeatsField = nullptr;
    QLineEdit* m_molecularWeightField = nullptr;
    QLineEdit* m_compressibilityField = nullptr;
    QLabel* m_densityUnitLabel = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_warningIcon = nullptr;
    QPushButton* m_acceptButton = nullptr;
};
