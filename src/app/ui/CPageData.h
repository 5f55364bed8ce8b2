#pragma once
// The data page (form 140): the customer data, the process fluid with its
// state and values, and the maximum flow; "Calculate meters" shows the meters
// page. The customer texts go into the project on "leave" and come back on
// "enter".
#include "app/ui/CPage.h"

#include <map>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CPageData : public CPage {
    Q_OBJECT
public:
    explicit CPageData(QWidget* parent);

    int OnPageEnter() override;
    int OnPageLeave() override;
    void OnCalculateMeters();

    // The control with that number, or null.
    QWidget* Control(int controlId) const;

private:
    QWidget* Add(QWidget* control, int controlId);
    void BuildCustomerGroup();
    void BuildMediumGroup();
    void BuildFlowGroup();
    void WriteCustomerControls();
    void ReadCustomerControls();

    std::map<int, QWidget*> m_controls;
    QPlainTextEdit* m_customer = nullptr;
    QLineEdit* m_tagNo = nullptr;
    QLineEdit* m_reference = nullptr;
    QLineEdit* m_paNo = nullptr;
    QLineEdit* m_vkNo = nullptr;
    QLineEdit* m_pos = nullptr;
};
