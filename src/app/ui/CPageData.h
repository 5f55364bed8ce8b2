#pragma once
// The data page (form 140): the customer data, the process fluid with its
// state and values, and the maximum flow; "Calculate meters" shows the meters
// page. The customer texts go into the project on "leave" and come back on
// "enter".
#include "app/ui/CPage.h"
#include "common/text/TextService.h"
#include "physical/controls/CProcessInput.h"

#include <map>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CPageData : public CPage {
    Q_OBJECT
public:
    CPageData(zb::TextService texts, QWidget* parent);

    int OnPageEnter() override;
    int OnPageLeave() override;
    void OnCalculateMeters();
    void OnStateChanged();
    // Runs the "Select fluid/gas" dialog and takes its answer into the page.
    void SelectSubstance(const std::string& searchColumn, const std::string& searchText);
    // Imperial flow or density units show velocities in ft/s.
    static void UpdateVelocityUnit();
    // Back to the control states of a fresh start, so that a new or opened
    // project inherits no choice of the one before.
    void RestoreStartControls();

    CProcessInput& Controller() { return m_processInput; }

    // The control with that number, or null.
    QWidget* Control(int controlId) const;

private:
    QWidget* Add(QWidget* control, int controlId);
    void BuildCustomerGroup();
    void BuildMediumGroup();
    void BuildFlowGroup();
    void ConnectController();
    void InitialiseController();
    void WriteCustomerControls();
    void ReadCustomerControls();

    zb::TextService m_texts;
    CProcessInput m_processInput;
    // What the page read from the project it showed on entering.
    ProcessInputValues m_shown;
    std::map<int, QWidget*> m_controls;
    QPlainTextEdit* m_customer = nullptr;
    QLineEdit* m_tagNo = nullptr;
    QLineEdit* m_reference = nullptr;
    QLineEdit* m_paNo = nullptr;
    QLineEdit* m_vkNo = nullptr;
    QLineEdit* m_pos = nullptr;
};
