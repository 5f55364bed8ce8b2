// Texts cut at their edit's limit through the real data page: a character
// beyond the Basic Multilingual Plane that the limit would halve is left out
// whole, alike on the page, in the saved file, the project opened again and
// the report's variables.
#include "WholeRoadFixture.h"

namespace {

// Four bytes in UTF-8, so std::string sizes below differ from what the limit counts.
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

std::string Times(std::size_t count, char letter)
{
    return std::string(count, letter);
}

// The customer control is cast to a QPlainTextEdit, while the other fields are read through
// FieldText.
std::string CustomerEditText(CPageData& page)
{
    return static_cast<QPlainTextEdit*>(page.Control(datapage::IDC_CUSTOMER))->toPlainText().toStdString();
}

// Pastes the text over the edit's own.
void Paste(QWidget* edit, const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    edit->setFocus();
    // Selecting all first makes the paste replace the previous case's text, so each case starts
    // from only its own characters.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keySequence(edit, QKeySequence::Paste);
}

// Types the text as one key press, as an input method or an emoji picker does.
void TypeAsOneKey(QWidget* edit, const std::string& text)
{
    edit->setFocus();
    // Ctrl+End puts the cursor after the pasted text, so the typed character is appended rather
    // than inserted.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    // One event carries both UTF-16 units of the character at once, so the edit must accept or
    // refuse them as a pair.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromStdString(text), Qt::NoModifier);
}

TEST_F(WholeRoadTest, ATextCutAtItsLimitEndsBeforeACharacterItCannotKeepWhole)
{
    constexpr std::size_t kCustomer = CommissionData::kCustomerLength, kTag = CommissionData::kTagNoLength;
    // With a limit of L units, L-2 letters plus the two-unit character fill exactly L and are
    // kept. L-1 letters leave one unit, so the character is dropped. "Hof 1\n" is six characters;
    // with L-7 letters that makes L-1, and the character is dropped, showing the break counts as
    // one.
    const struct {
        const char* what;
        int field;
        std::string pasted;
        std::string typed;  // after the paste, as one key
        std::string kept;
    } cases[] = {
        {"customer: the character ends at the limit", datapage::IDC_CUSTOMER, Times(kCustomer - 2, 'A') + kSmile + "B",
         "", Times(kCustomer - 2, 'A') + kSmile},
        {"customer: the character straddles the limit", datapage::IDC_CUSTOMER,
         Times(kCustomer - 1, 'A') + kSmile + "B", "", Times(kCustomer - 1, 'A')},
        {"customer: the character starts after the limit", datapage::IDC_CUSTOMER, Times(kCustomer, 'A') + kSmile, "",
         Times(kCustomer, 'A')},
        {"customer: a line break counts as one", datapage::IDC_CUSTOMER, "Hof 1\n" + Times(kCustomer - 7, 'A') + kSmile,
         "", "Hof 1\n" + Times(kCustomer - 7, 'A')},
        {"tag number: the character ends at the limit", datapage::IDC_TAG, Times(kTag - 2, 'T') + kSmile + "Z", "",
         Times(kTag - 2, 'T') + kSmile},
        {"tag number: the character straddles the limit", datapage::IDC_TAG, Times(kTag - 1, 'T') + kSmile + "Z", "",
         Times(kTag - 1, 'T')},
        {"tag number: the character typed at the limit", datapage::IDC_TAG, Times(kTag - 1, 'T'), kSmile,
         Times(kTag - 1, 'T')},
        {"tag number: the character typed just inside", datapage::IDC_TAG, Times(kTag - 2, 'T'), kSmile,
         Times(kTag - 2, 'T') + kSmile},
        {"reference: the character straddles the limit", datapage::IDC_CUST_REF,
         Times(CommissionData::kReferenceLength - 1, 'R') + kSmile, "",
         Times(CommissionData::kReferenceLength - 1, 'R')},
    };
    // All cases share this one data page and only paste over its controls.
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case saves into a fresh temporary folder.
        const fs::path file = zb::test::MakeTempDir("limits") / "limits.zbt";
        QWidget* edit = page.Control(c.field);
        Paste(edit, c.pasted);
        if (!c.typed.empty())
            TypeAsOneKey(edit, c.typed);
        const auto shown = [&page, &c] {
            return c.field == datapage::IDC_CUSTOMER ? CustomerEditText(page) : FieldText(page, c.field);
        };
        // The customer edit is checked only after the project is opened again.
        if (c.field != datapage::IDC_CUSTOMER) {
            EXPECT_EQ(shown(), c.kept);  // the line edit keeps no more than its limit
        }
        // Leaving the data page is what the test relies on to bring the texts into g_projectData,
        // which is checked next.
        m_view->OnShowPreselection();
        const CommissionData& commission = g_projectData.m_commission;
        const std::string& held = c.field == datapage::IDC_CUSTOMER ? commission.m_customer
            : c.field == datapage::IDC_TAG                          ? commission.m_tagNo
                                                                    : commission.m_reference;
        EXPECT_EQ(held, c.kept);

        // The file dialog answers with this path for the save, and again for the open.
        m_dialogs.path = QString::fromStdString(file.string());
        ASSERT_TRUE(m_frame->Document()->FileSaveAs());
        CProjectData saved;
        ASSERT_TRUE(saved.LoadXml(file, ApplicationTexts()));
        // The file, loaded into a separate project, must hold the same commission as the live one.
        EXPECT_EQ(saved.m_commission, commission);
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        // The reopened project must land on the same data page, so shown() reads the reloaded
        // text.
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(shown(), c.kept);

        CReport report;
        // The report is built from the project alone, with a default meter result.
        SetReportVariables(report, g_projectData, MeterResult(), {}, ApplicationTexts());
        const char* variable = c.field == datapage::IDC_CUSTOMER ? "CUSTOMER"
            : c.field == datapage::IDC_TAG                       ? "TAG_NO"
                                                                 : "REFERENCE";
        EXPECT_EQ(report.GetVariable(variable), c.kept);
    }
    zb::test::SaveScreenshot(m_frame->grab().toImage(), "data-page-texts-at-their-limits");
    // Clears the edits' modified state so later document actions find nothing unsaved.
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
