/*
 * Offers up to three meter types from the device database as buttons and stores the chosen one in
 * the project. The constructor makes three buttons, each bound to its index; OnPageEnter reloads
 * ids and labels on every entry, hides buttons without a usable type and marks the project's
 * current type. A click writes the id to the project when it differs and then shows the data page
 * through the parent view.
 */
#include "app/ui/CPagePreselection.h"

#include "app/model/CProjectData.h"
#include "app/sizing/DeviceChoices.h"
#include "app/ui/CZentrobaltView.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogId = 151;
constexpr int kTitleId = 1221;
// One control id per button, in button order.
constexpr std::array<int, 3> kButtonIds = {1222, 1223, 1224};

}  // namespace

CPagePreselection::CPagePreselection(CDeviceDatabase& database, QWidget* parent)
    : CPage(kDialogId, parent), m_database(database)
{
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Please choose the meter type"), this);
    m_title->setAlignment(Qt::AlignHCenter);
    zb::SetControlId(m_title, kTitleId);
    layout->addWidget(m_title);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new QPushButton(QString::number(i + 1), this);
        button->setMinimumSize(260, 40);
        zb::SetControlId(button, kButtonIds[i]);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        // The index is captured by value, so each button selects its own slot of m_meterTypeIds.
        connect(button, &QPushButton::clicked, this, [this, i] { SelectMeterType(static_cast<int>(i)); });
        m_buttons[i] = button;
    }
    layout->addStretch();
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    InstallKeyHandling();
}

int CPagePreselection::OnPageEnter()
{
    // Both arrays are reset first, so when fewer types come back the remaining slots keep id 0 and
    // an empty label, which hides their buttons.
    m_meterTypeIds = {};
    m_labels = {};
    const std::vector<MeterTypeChoice> types = MeterTypeChoices(m_database, m_buttons.size());
    for (size_t i = 0; i < types.size(); ++i) {
        m_meterTypeIds[i] = types[i].id;
        m_labels[i] = types[i].label;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Usable means id at least 1, a non-empty label and a label other than "n.a."; with two
        // types returned, the third button is hidden.
        const bool usable = m_meterTypeIds[i] >= 1 && !m_labels[i].empty() && m_labels[i] != "n.a.";
        if (!usable) {
            m_buttons[i]->hide();
            continue;
        }
        std::string text = m_labels[i];
        // The project's current type is shown in angle brackets, for example "< label >".
        if (m_meterTypeIds[i] == g_projectData.m_meterType)
            text = "< " + text + " >";
        m_buttons[i]->setText(QString::fromStdString(text));
        m_buttons[i]->show();
    }
    return 0;
}

// modelChanged is sent only on a real change; the data page is shown either way.
void CPagePreselection::SelectMeterType(int buttonIndex)
{
    const std::int32_t chosen = m_meterTypeIds[static_cast<size_t>(buttonIndex)];
    if (chosen != g_projectData.m_meterType) {
        g_projectData.m_meterType = chosen;
        emit modelChanged();
    }
    if (auto* view = qobject_cast<CZentrobaltView*>(parentWidget()))
        view->OnShowData();
}
