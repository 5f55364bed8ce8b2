// The report of a meter sized through the real window, printed, exported and
// mailed, as poppler draws its pages: numbers longer than their boxes stand
// whole beside their colons, and what the user typed stands whole.
#include "WholeRoadFixture.h"

#include "support/PdfPageView.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <sstream>

namespace {

// All three graphs, so that the report has both pages.
int ChooseAllGraphs(CChooseGraphs& dialog)
{
    for (int row = 0; row < 3; ++row)
        dialog.Button(row, 2 - row)->setChecked(true);
    return PressOk(dialog);
}

TEST_F(WholeRoadTest, TheReportShowsLongNumbersWhole)
{
    SizeFluid([](CPageData& page) {
        TypeWater(page, "-0.987654321", "1234.5678912");
        Type(page, datapage::IDC_TEMPERATURE, "-40.1234567");
        Type(page, datapage::IDC_DENSITY, "1024.640778");
        Type(page, datapage::IDC_VISCOSITY, "1.84741234");
    });
    ASSERT_GE(ClickMarkedRow(), 0);
    const ReportOutputs outputs(*m_frame, m_dialogs);
    PrintExportAndMail(outputs, ChooseAllGraphs);
    for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")}) {
        EXPECT_THAT(zb::test::WordsNotShownWhole(pdf), testing::IsEmpty()) << pdf.filename();
        zb::test::ExpectInOrder(PdfText(pdf),
                                {"-40.1234567", "-0.987654321", "1024.640778", "1.84741234", "1234.5678912"});
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A customer text typed on one line, as most users type an address, wraps
// in its box on page 1; the widest texts the other fields take stand whole,
// the tag number also in the footer of page 2.
TEST_F(WholeRoadTest, TheReportShowsTheTypedTextsWhole)
{
    const std::string customer =
        "Hydro and Gas Works GmbH, Plant 7, Strasse 12, attention of the process engineering department, building 4, "
        "room 17, purchase order 4711-0815 of 2026-11-30, delivery to gate 3";
    const std::string tagNo(70, 'W');
    SizeFluid([&](CPageData& page) {
        TypeWater(page);
        auto* edit = static_cast<QPlainTextEdit*>(page.Control(datapage::IDC_CUSTOMER));
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromStdString(customer));
        Type(page, datapage::IDC_TAG, tagNo.c_str());
        Type(page, datapage::IDC_VK_NO, "@@@@@@@@@");
        Type(page, datapage::IDC_POS, "8888");
    });
    ASSERT_EQ(g_projectData.m_commission.m_customer, customer);
    ASSERT_GE(ClickMarkedRow(), 0);
    const ReportOutputs outputs(*m_frame, m_dialogs);
    PrintExportAndMail(outputs, ChooseAllGraphs);
    std::vector<std::string> shown;
    std::istringstream words(customer);
    for (std::string word; words >> word;)
        shown.push_back(word);
    shown.insert(shown.end(), {"@@@@@@@@@", "8888", tagNo, tagNo});
    for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")}) {
        EXPECT_THAT(zb::test::WordsNotShownWhole(pdf), testing::IsEmpty()) << pdf.filename();
        zb::test::ExpectInOrder(PdfText(pdf), shown);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
