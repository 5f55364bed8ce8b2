// The "Choose graphs" dialog answered by a runner that clicks its buttons.
#include "app/ui/CChooseGraphs.h"
#include "core/RecordingMessageBoxService.h"
#include "framework/ApplicationTexts.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The "None" column of each row; it is a column index, not a graph code.
constexpr int kNone = 3;

struct Case {
    const char* name;
    CChooseGraphs::Codes given;
    // Codes map to columns as in "round trip": codes {2, 1, 3} check columns {2, 0, 1}, so code 1
    // is column 0, code 3 column 1 and code 2 column 2.
    std::vector<int> shownColumns;  // per row: 0 error, 1 velocity, 2 pressure drop, 3 none
    std::vector<std::vector<int>> clicks;  // columns clicked per OK attempt (empty: OK unchanged)
    bool accepted;
    CChooseGraphs::Codes answer;
    size_t refusals;
};

TEST(ChooseGraphsTest, ShowsTheCodesAndAnswersTheChoice)
{
    const Case cases[] = {
        {"round trip", {2, 1, 3}, {2, 0, 1}, {{}}, true, {2, 1, 3}, 0},
        {"fewer codes show None", {3}, {1, kNone, kNone}, {{}}, true, {3}, 0},
        {"None rows skipped", {}, {kNone, kNone, kNone}, {{kNone, 1, 0}}, true, {3, 1}, 0},
        {"repeats kept", {1}, {0, kNone, kNone}, {{0, 0, 0}}, true, {1, 1, 1}, 0},
        {"all None refused, then Cancel", {1, 2}, {0, 2, kNone}, {{kNone, kNone, kNone}}, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zb::test::RecordingMessageBoxService boxes;
        const auto guard = zb::SetMessageBoxService(boxes);
        std::vector<int> shown;
        // The runner stands in for the modal loop. It first records the checked button of each
        // row, then clicks and presses OK per attempt. It answers Accepted once OnOK accepts, and
        // Rejected, as Cancel does, when the attempts run out.
        const auto previous = CChooseGraphs::SetRunner([&](CChooseGraphs& dialog) {
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    if (dialog.Button(row, column)->isChecked())
                        shown.push_back(column);
            for (const std::vector<int>& attempt : c.clicks) {
                for (size_t row = 0; row < attempt.size(); ++row)
                    dialog.Button(static_cast<int>(row), attempt[row])->setChecked(true);
                dialog.OnOK();
                if (dialog.result() == QDialog::Accepted)
                    return static_cast<int>(QDialog::Accepted);
            }
            return static_cast<int>(QDialog::Rejected);
        });
        // DoModal writes the choice into codes; the refused case expects it emptied even without
        // acceptance.
        CChooseGraphs::Codes codes = c.given;
        CChooseGraphs dialog(ApplicationTexts());
        EXPECT_EQ(dialog.DoModal(codes), c.accepted);
        // The previous runner is restored before the ASSERT below can end the test early.
        CChooseGraphs::SetRunner(previous);
        EXPECT_EQ(shown, c.shownColumns);
        EXPECT_EQ(codes, c.answer);
        // Each OK pressed with every row on None yields one refusal box.
        ASSERT_EQ(boxes.boxes.size(), c.refusals);
        for (const auto& box : boxes.boxes)
            EXPECT_EQ(box.text, "Please choose at least one graph.");
    }
}

}  // namespace
