// The report of a meter sized through the real window, printed, exported and
// mailed, as poppler draws its pages: numbers longer than their boxes stand
// whole beside their colons.
#include "WholeRoadFixture.h"

#include "support/PdfPageView.h"

#include <QRadioButton>

#include <gmock/gmock.h>

namespace {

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
    // All three graphs, so that the report has both pages.
    PrintExportAndMail(outputs, [](CChooseGraphs& dialog) {
        for (int row = 0; row < 3; ++row)
            dialog.Button(row, 2 - row)->setChecked(true);
        return PressOk(dialog);
    });
    for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")}) {
        EXPECT_THAT(zb::test::WordsNotShownWhole(pdf), testing::IsEmpty()) << pdf.filename();
        zb::test::ExpectInOrder(PdfText(pdf),
                                {"-40.1234567", "-0.987654321", "1024.640778", "1.84741234", "1234.5678912"});
    }
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
