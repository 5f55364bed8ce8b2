/*
 * Shows three rows of four radio buttons, one exclusive group per row, ticks them from the
 * caller's codes and writes the choice back into that same vector on OK. Codes map to columns
 * through ColumnOfCode and back in OnOK, so the column order (error, velocity, pressure drop,
 * none) and the code order (1 error, 2 pressure drop, 3 velocity) differ. How the dialog is run
 * comes from one shared runner that SetRunner replaces.
 */
#include "app/ui/CChooseGraphs.h"

#include "common/text/TextIds.h"
#include "framework/CWinAppEx.h"
#include "framework/ControlIds.h"
#include "platform/ui/MessageBoxService.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kDialogId = 150;
constexpr int kColumnError = 0;
constexpr int kColumnVelocity = 1;
constexpr int kColumnPressureDrop = 2;
constexpr int kColumnNone = 3;

// One runner for every instance, created on first use and empty until SetRunner sets one.
CChooseGraphs::Runner& CurrentRunner()
{
    static CChooseGraphs::Runner runner;
    return runner;
}

// Code 0 and any unknown code show as None.
int ColumnOfCode(std::uint16_t code)
{
    switch (code) {
    case 1: return kColumnError;
    case 2: return kColumnPressureDrop;
    case 3: return kColumnVelocity;
    default: return kColumnNone;
    }
}

}  // namespace

CChooseGraphs::CChooseGraphs(zb::TextService texts, QWidget* parent) : QDialog(parent), m_texts(std::move(texts))
{
    zb::SetDialogId(this, kDialogId);
    setWindowTitle(QStringLiteral("Choose graphs"));
    auto* grid = new QGridLayout(this);
    const struct {
        int id;
        const char* text;
    } heads[] = {{1218, "Error"}, {1219, "Velocity"}, {1220, "Presure drop"}, {1221, "None"}};
    for (int column = 0; column < 4; ++column) {
        auto* head = new QLabel(QString::fromUtf8(heads[column].text), this);
        head->setAlignment(Qt::AlignCenter);
        zb::SetControlId(head, heads[column].id);
        grid->addWidget(head, 0, column + 1);
    }
    for (int row = 0; row < 3; ++row) {
        // Row ids step by five: row 1 has label 1208 and buttons 1209 to 1212.
        const int rowId = 1203 + 5 * row;
        auto* label = new QLabel(QStringLiteral("Graph %1").arg(row + 1), this);
        zb::SetControlId(label, rowId);
        grid->addWidget(label, row + 1, 0);
        // A group per row keeps the rows apart; radio buttons sharing one parent would otherwise
        // all exclude each other.
        auto* group = new QButtonGroup(this);
        for (int column = 0; column < 4; ++column) {
            auto* button = new QRadioButton(this);
            zb::SetControlId(button, rowId + 1 + column);
            group->addButton(button);
            grid->addWidget(button, row + 1, column + 1, Qt::AlignCenter);
            m_buttons[static_cast<size_t>(row)][static_cast<size_t>(column)] = button;
        }
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    zb::SetControlId(m_ok, 1);
    m_ok->setDefault(true);
    grid->addWidget(m_ok, 4, 3, 1, 2);
    connect(m_ok, &QPushButton::clicked, this, &CChooseGraphs::OnOK);
    // Only children that exist now get the filter, so this must follow the building of every
    // widget.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CChooseGraphs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_ok->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QRadioButton* CChooseGraphs::Button(int row, int column) const
{
    return m_buttons[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

CChooseGraphs::Runner CChooseGraphs::SetRunner(Runner runner)
{
    Runner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return previous;
}

bool CChooseGraphs::DoModal(Codes& codes)
{
    m_codes = &codes;
    // Ticking happens before the run, so a test runner finds the buttons already set from the
    // codes.
    OnInitDialog();
    const int answer = CurrentRunner() ? CurrentRunner()(*this) : exec();
    return answer == QDialog::Accepted;
}

void CChooseGraphs::OnInitDialog()
{
    if (const CWinAppEx* app = CWinAppEx::Instance())
        app->TranslateDialog(kDialogId, this);
    if (!m_codes)
        return;
    for (size_t row = 0; row < 3; ++row) {
        // Rows past the vector's end count as code 0 and show None.
        const std::uint16_t code = row < m_codes->size() ? (*m_codes)[row] : 0;
        m_buttons[row][static_cast<size_t>(ColumnOfCode(code))]->setChecked(true);
    }
}

void CChooseGraphs::OnOK()
{
    if (!m_codes) {
        accept();
        return;
    }
    // Codes follow the row order with None rows skipped: None, Error, Velocity gives {1, 3}, which
    // on reopening ticks Error in row 0, Velocity in row 1 and None in row 2.
    m_codes->clear();
    for (const auto& row : m_buttons) {
        std::uint16_t code = 0;
        if (row[kColumnError]->isChecked())
            code = 1;
        else if (row[kColumnPressureDrop]->isChecked())
            code = 2;
        else if (row[kColumnVelocity]->isChecked())
            code = 3;
        if (code != 0)
            m_codes->push_back(code);
    }
    // With every row None the message shows and the dialog stays open, the caller's codes left
    // empty.
    if (m_codes->empty()) {
        zb::CurrentMessageBoxService().Show(m_texts.Text(IDS_ERROR_NO_GRAPHS), m_texts.Caption(IDS_ERROR),
                                            MB_ICONERROR);
        return;
    }
    accept();
}
