// Long and small numbers through the real window: a value with many decimals,
// typed or pasted, is sized, shown again, saved, opened and reported with its
// digits; a meter's small flows in kg/s keep theirs in its range, rows, file
// and report; the converted values keep six significant digits.
#include "WholeRoadFixture.h"

#include "common/numbertext/TextToDouble.h"
#include "support/PdfPageView.h"

#include <gmock/gmock.h>

namespace {

constexpr int32_t kCelsius = 1, kFahrenheit = 3, kSquareMetresPerSecond = 8, kKgPerHour = 74, kKgPerSecond = 76,
                  kLbPerHour = 78;

// Pastes the text over the field's own and leaves the field with Tab.
void Paste(CPageData& page, int field, const char* text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    auto* edit = static_cast<QLineEdit*>(page.Control(field));
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text().toStdString(), text);
}

std::string LabelText(CPageData& page, int label)
{
    return static_cast<QLabel*>(page.Control(label))->text().toStdString();
}

// The number of an attribute of the first element of that name in a project file.
double SavedNumber(const std::string& text, const std::string& element, const std::string& attribute)
{
    const std::string line = ElementLine(text, element);
    const std::string start = attribute + "=\"";
    const std::size_t at = line.find(start);
    if (at == std::string::npos)
        return -1.0;
    const std::size_t begin = at + start.size();
    return ParseDocumentNumber(line.substr(begin, line.find('"', begin) - begin)).value_or(-1.0);
}

class WholeNumbersTest : public WholeRoadTest {
protected:
    // Leaves the data page and enters it again.
    void VisitDataPage()
    {
        m_view->OnShowPreselection();
        m_view->OnShowData();
        QCoreApplication::processEvents();
    }

    // Sizes what the data page holds with every material; the meters page shows it.
    void SizeAll(CPageData& page)
    {
        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QCoreApplication::processEvents();
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        ASSERT_FALSE(g_projectData.m_meterResults.empty());
    }

    // Saves the project as the file and opens it again; the file's text as saved.
    std::string SaveAndOpen(const fs::path& file)
    {
        m_dialogs.path = QString::fromStdString(file.string());
        EXPECT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string saved = zb::test::ReadWholeFile(file);
        EXPECT_TRUE(m_frame->Document()->FileOpen());
        QCoreApplication::processEvents();
        return saved;
    }

    // The printed, exported and mailed report and the mail's body each show
    // every text, and the pages as drawn show every word whole.
    void ExpectReported(const std::vector<std::string>& texts)
    {
        const ReportOutputs outputs(*m_frame, m_dialogs);
        const ReportTexts reports = PrintExportAndMail(outputs);
        for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")})
            EXPECT_THAT(zb::test::WordsNotShownWhole(pdf), testing::IsEmpty()) << pdf.filename();
        for (const std::string& text : texts) {
            for (const std::string& pdf : reports.pdfs)
                EXPECT_NE(pdf.find(text), std::string::npos) << text << " in\n" << pdf;
            EXPECT_NE(reports.mailBody.find(text), std::string::npos) << text << " in\n" << reports.mailBody;
        }
    }
};

// A kinematic viscosity whose 15 digits need more than 20 decimals, typed in
// English or pasted in German with more digits than a double keeps: sized as
// entered, shown again with its digits on every visit to the page, saved and
// opened with its result, and reported as the page shows it.
TEST_F(WholeNumbersTest, ALongSmallValueKeepsItsDigitsFromTheFieldToTheReport)
{
    const struct {
        const char* language;
        bool pasted;
        const char* entered;
        const char* shown;  // on entering the page again
    } cases[] = {
        {"en", false, "0.000000405063291139241", "0.000000405063291139241"},
        {"de", true, "0,0000003333333333333333", "0,000000333333333333333"},
    };
    CPageData& page = *m_view->DataPage();
    const UnitValue& viscosity = g_projectData.m_substance.viscosity;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        m_boxes.answer = IDNO;
        ASSERT_TRUE(m_frame->Document()->FileNew());
        QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
        TypeWater(page);
        Choose(page, datapage::IDC_VISCOSITY_UNIT, kSquareMetresPerSecond);
        m_view->OnShowPreselection();
        TestApp().SetLanguage(c.language);
        m_view->OnShowData();
        const char separator = ApplicationTexts().DecimalSeparator();
        const double entered = TextToDouble(c.entered, separator);
        if (c.pasted)
            Paste(page, datapage::IDC_VISCOSITY, c.entered);
        else
            Retype(page, datapage::IDC_VISCOSITY, c.entered);
        SizeAll(page);
        EXPECT_EQ(viscosity.value, entered);
        ASSERT_GE(ClickRow([](const MeterResult&) { return true; }), 0);

        for (int visit = 0; visit < 2; ++visit) {
            VisitDataPage();
            EXPECT_EQ(FieldText(page, datapage::IDC_VISCOSITY), c.shown);
            zb::test::SaveScreenshot(m_frame->grab().toImage(), std::string("data-page-long-number-") + c.language);
            m_view->OnShowPreselection();
            EXPECT_NEAR(viscosity.value, entered, entered * 1e-12);
            EXPECT_EQ(viscosity.value, TextToDouble(c.shown, separator));
            EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);
        }

        const fs::path file = zb::test::MakeTempDir("long") / "long.zbt";
        const double sized = viscosity.value;
        SaveAndOpen(file);
        EXPECT_EQ(FieldText(page, datapage::IDC_VISCOSITY), c.shown);
        m_view->OnShowPreselection();
        EXPECT_EQ(viscosity.value, sized);
        ASSERT_NE(g_projectData.ValidSelectedResult(), nullptr);
        ASSERT_TRUE(m_frame->Document()->FileSave());
        EXPECT_NE(zb::test::ReadWholeFile(file).find("<result"), std::string::npos);

        ExpectReported({std::string(c.shown) + " m\xC2\xB2/s"});
        TestApp().SetLanguage("en");
        m_frame->Document()->SetModifiedFlag(false);
    }
}

// The smallest meter sized in kg/s: its range, rows and report keep its flows'
// significant digits (0.031 kg/h is 0.00000861111 kg/s, not 0.000009), and
// the saved project reads them back as they were and keeps the result.
TEST_F(WholeNumbersTest, AMeterWithSmallFlowsKeepsThemInKgPerSecond)
{
    const std::string meter = "TM Micro 1 316L";
    QTest::mouseClick(m_view->PreselectionPage()->Button(1), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    TypeWater(page);
    Choose(page, datapage::IDC_FLOW_UNIT, kKgPerSecond);
    Retype(page, datapage::IDC_FLOW_MAX, "0.0005");
    SizeAll(page);
    const int index = ClickRow([&meter](const MeterResult& result) { return result.m_meter == meter; });
    ASSERT_GE(index, 0);
    const MeterResult result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    EXPECT_NEAR(result.m_minValidFlow, 0.031 / 3600.0, 1e-12);
    const std::string range = "0.00000861111 ... 0.0005 kg/s";
    const std::vector<std::string> rows = ListRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), meter + "|" + range), rows.end());

    QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
    ASSERT_GT(m_meters->Grid()->rowCount(), 1);
    EXPECT_EQ(m_meters->Grid()->item(0, 0)->text().toStdString(), "0.00000861111");
    for (int row = 0; row < m_meters->Grid()->rowCount(); ++row)
        EXPECT_NE(m_meters->Grid()->item(row, 0)->text().toStdString(), "0.0") << row;
    zb::test::SaveScreenshot(m_frame->grab().toImage(), "meters-page-small-flows");

    const std::string saved = SaveAndOpen(zb::test::MakeTempDir("small") / "small.zbt");
    EXPECT_EQ(SavedNumber(saved, "result", "minflow"), result.m_minValidFlow);
    EXPECT_EQ(SavedNumber(saved, "result", "maxflow"), result.m_maxValidFlow);
    const MeterResult* opened = g_projectData.ValidSelectedResult();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->m_minValidFlow, result.m_minValidFlow);
    EXPECT_EQ(FlowRangeText(*opened, g_projectData, "kg/s", ApplicationTexts()), range);
    ExpectReported({range});
    m_frame->Document()->SetModifiedFlag(false);
}

// The converted values beside the fields: 32 degrees F is 0.0 degrees C, a
// large flow keeps its every unit and a small one six significant digits.
TEST_F(WholeNumbersTest, TheConvertedValuesKeepSixSignificantDigits)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    TypeWater(page);
    Choose(page, datapage::IDC_TEMPERATURE_UNIT, kFahrenheit);
    Choose(page, datapage::IDC_TEMPERATURE_UNIT_CALC, kCelsius);
    Retype(page, datapage::IDC_TEMPERATURE, "32");
    VisitDataPage();
    EXPECT_EQ(LabelText(page, datapage::IDC_TEMPERATURE_CALC), "0.0");

    const struct {
        int32_t unit;
        const char* flow;
        const char* converted;  // in kg/h
    } flows[] = {
        {kKgPerHour, "123456789.123457", "123456789.123457"},
        {kKgPerHour, "1234.56789012", "1234.5679"},
        {kLbPerHour, "0.0000015", "0.000000680389"},
        {kKgPerSecond, "0.0000000000341", "0.00000012276"},
    };
    for (const auto& f : flows) {
        Choose(page, datapage::IDC_FLOW_UNIT, f.unit);
        Retype(page, datapage::IDC_FLOW_MAX, f.flow);
        VisitDataPage();
        EXPECT_EQ(LabelText(page, datapage::IDC_QMAX_CALC), f.converted) << f.flow;
    }
    zb::test::SaveScreenshot(m_frame->grab().toImage(), "data-page-converted-small-flow");
    m_view->OnShowPreselection();
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
