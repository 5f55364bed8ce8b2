#pragma once
// The "Choose graphs" dialog (form 150): up to three report graph places,
// each the error (1), pressure-drop (2) or velocity (3) graph or none, in
// rows of four radio buttons. Runs through the injectable dialog runner, so
// that tests of the report commands can answer it.
#include "common/text/TextService.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;
class QRadioButton;

class CChooseGraphs : public QDialog {
    Q_OBJECT
public:
    using Codes = std::vector<std::uint16_t>;
    // Runs a shown dialog to its end: QDialog::Accepted or Rejected.
    using Runner = std::function<int(CChooseGraphs&)>;

    explicit CChooseGraphs(zb::TextService texts, QWidget* parent = nullptr);

    // Runs the dialog on the caller's codes; true when it ended with OK, the
    // codes then holding the choice.
    bool DoModal(Codes& codes);

    void OnInitDialog();
    // Takes the choice into the codes; refuses (staying open) when every row is None.
    void OnOK();

    // The radio button of a row (0..2) and column (0 error, 1 velocity,
    // 2 pressure drop, 3 none).
    QRadioButton* Button(int row, int column) const;

    // Replaces how the dialog is run (exec when empty); answers the runner
    // it replaces, for the caller to put back.
    static Runner SetRunner(Runner runner);

protected:
    // Enter presses OK whichever control has the focus: some desktop styles
    // let a focused radio button take Enter and tick itself instead.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zb::TextService m_texts;
    QPushButton* m_ok = nullptr;
    Codes* m_codes = nullptr;
    std::array<std::array<QRadioButton*, 4>, 3> m_buttons{};
};
