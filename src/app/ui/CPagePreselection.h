#pragma once
// The first page: up to three buttons labelled from the device database's
// meter types; choosing one stores its id in the project and shows the data page.
#include "app/ui/CPage.h"

#include <array>
#include <cstdint>
#include <string>

class CDeviceDatabase;
class QLabel;
class QPushButton;

class CPagePreselection : public CPage {
    Q_OBJECT
public:
    CPagePreselection(CDeviceDatabase& database, QWidget* parent);

    int OnPageEnter() override;
    void SelectMeterType(int buttonIndex);

    QPushButton* Button(int index) const { return m_buttons[static_cast<size_t>(index)]; }

private:
    CDeviceDatabase& m_database;
    QLabel* m_title = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    std::array<std::int32_t, 3> m_meterTypeIds{};
    std::array<std::string, 3> m_labels;
};
