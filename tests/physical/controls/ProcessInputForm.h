#pragma once
// The process-data controls of the data page, made for a test and handed to
// a controller, which is set up as the data page does it.
#include "physical/controls/CNumericEdit.h"
#include "physical/controls/CProcessInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace zb::test {

struct ProcessInputForm {
    explicit ProcessInputForm(CSubstanceDatabase& database, CUserUnits& userUnits);

    // The page's dialog initialisation: fills, first selections, state 1.
    void Initialise();
    // Entering the page with these records.
    void Enter(const SubstanceData& substance, const FlowValue& flow);
    // The item data of a list's selection, -1 without one.
    static int32_t Selected(const QComboBox* list) { return CProcessInput::SelectedItemData(list); }
    static std::vector<int32_t> ItemData(const QComboBox* list);
    // Chooses an entry as the user does: selection and activated signal.
    static void Choose(QComboBox* list, int32_t itemData);

    QWidget page;
    CProcessInput input;
};

}  // namespace zb::test
