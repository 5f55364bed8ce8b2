// The sizing road through the window that the real start-up builds, the real
// core server and both sample databases.
#include "MainWindowTestSupport.h"

#include "app/model/CProjectData.h"
#include "app/sizing/CoreInterface.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CPageData.h"
#include "app/ui/CPageMeters.h"
#include "app/ui/CPagePreselection.h"
#include "app/ui/CResultListCtrl.h"
#include "app/ui/CResultRowDelegate.h"
#include "app/ui/CZentrobaltDoc.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/DocumentDialogService.h"
#include "core/ChildProcess.h"
#include "core/RecordingMessageBoxService.h"
#include "core/SizingRequest.h"
#include "core/server/CoreRegistration.h"
#include "common/numbertext/NumberText.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Stands in for the file dialogs. Open and Save return whatever path the test last set, and an
// empty optional until one is set. Print setup always declines.
class FakeDialogs : public zb::DocumentDialogService {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString&) override { return path; }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&) override { return path; }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }

    std::optional<QString> path;
};

// Answers the questions as told and records every box.
class AnsweringBoxes : public zb::MessageBoxService {
public:
    // Every box gets the current answer, so a test sets answer before the action that asks.
    int Show(std::string_view text, std::string_view, unsigned) override
    {
        texts.emplace_back(text);
        return answer;
    }
    std::vector<std::string> texts;
    int answer = IDOK;
};

// Water as the data page leaves it in the project: 20 degrees C, 1 bar gauge,
// 998.2 kg/m3, 1.002 mPa s, 1000 kg/h.
void EnterWater()
{
    // Writes straight into g_projectData without using the data page's controls. The density,
    // pressure and temperature normvalues here are the same figures the test later puts into its
    // direct request, so the two places must change together.
    SubstanceData& s = g_projectData.m_substance;
    s.name = "Water";
    s.aggregate = AGGREGATE_LIQUID;
    // Resets the whole temperature value first, so no field left over from an earlier test
    // survives.
    s.temperature = {};
    s.temperature.value = 20.0;
    s.temperature.normvalue = 293.0;
    s.temperature.unitname = "°C";
    s.pressure.value = 1.0;
    s.pressure.normvalue = 2.013;
    s.pressure.unitname = "bar";
    s.pressure.conversionfactor = 1.0;
    s.pressurereference = 1;
    s.density.value = 998.2;
    s.density.normvalue = 0.9982;
    s.density.unitname = "kg/m³";
    s.densityreference = 2;
    s.viscosity.value = 1.002;
    s.viscosity.normvalue = 1.002;
    s.viscosity.unitname = "mPa s";
    FlowValue& q = g_projectData.m_maxFlow;
    q.value = 1000.0;
    q.normvalue = 1000.0;
    q.unitname = "kg/h";
    q.conversionfactor = 1.0;
    q.flowtype = FLOWTYPE_MASS;
    q.volumereference = 2;
}

class WholeRoadTest : public ::testing::Test {
protected:
    // Modules are registered once for the suite. Core server registration and InitInstance run
    // before each test, and ExitInstance runs after each one.
    static void SetUpTestSuite() { zb::test::RegisterModules(); }

    void SetUp() override
    {
        ASSERT_TRUE(RegisterCoreServer((zb::test::BinDir() / "zentrobalt-core").string()));
        ASSERT_TRUE(TestApp().InitInstance());
        // The frame, view and meters page exist only once InitInstance has built the window, so
        // they are fetched after it.
        m_frame = TestApp().MainFrame();
        m_view = m_frame->View();
        m_meters = m_view->MetersPage();
    }

    void TearDown() override { TestApp().ExitInstance(); }

    // Joins the first two columns of each top-level row as "name|range", the form in which the
    // expected rows are built below.
    std::vector<std::string> ListRows() const
    {
        std::vector<std::string> rows;
        const CResultListCtrl* list = m_meters->ResultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }

    // Members are built in declaration order and destroyed in reverse. Each override is therefore
    // created after the fake it points to and removed before that fake, and every box and dialog
    // goes to the fakes from SetUp through TearDown.
    AnsweringBoxes m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
    FakeDialogs m_dialogs;
    zb::DocumentDialogServiceOverride m_dialogOverride{m_dialogs};
    CMainFrame* m_frame = nullptr;
    CZentrobaltView* m_view = nullptr;
    CPageMeters* m_meters = nullptr;
};

TEST_F(WholeRoadTest, SizesListsMarksSavesAndReopens)
{
    // Choose the first meter type: the data page follows.
    QPushButton* type = m_view->PreselectionPage()->Button(0);
    // The click only reaches a button that is visible inside the frame.
    ASSERT_TRUE(type->isVisibleTo(m_frame));
    QTest::mouseClick(type, Qt::LeftButton);
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
    EXPECT_GE(g_projectData.m_meterType, 1);
    EnterWater();
    // Called directly because EnterWater bypassed the page's controls.
    m_view->OnShowMeters();
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
    QCoreApplication::processEvents();

    // Clicking All runs the sizing; any boxes it raises are checked next.
    QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
    ASSERT_FALSE(g_projectData.m_meterResults.empty());
    // Only graph texts that the core cannot draw are reported.
    for (const std::string& text : m_boxes.texts)
        EXPECT_NE(text.find("GraphData' could not be retrieved."), std::string::npos) << text;
    m_boxes.texts.clear();

    // The list shows what the core answers to the same request sent directly.
    zb::test::SizingRequest request = zb::test::WaterRequest();
    // Brings the helper's water request in line with EnterWater: rho 0.9982, p 2.013, and T given
    // in degrees C as 293.0 - 273.0 = 20, plus the meter type chosen above.
    for (auto& [name, value] : request) {
        if (name == "rho")
            value = Variant::R8(0.9982);
        else if (name == "p")
            value = Variant::R8(2.013);
        else if (name == "T")
            value = Variant::R8(293.0 - 273.0);
        else if (name == "MeterType")
            value = Variant::I4(g_projectData.m_meterType);
    }
    // RunSizing returns the result count as its HRESULT, and it must match the number of results
    // the window kept.
    const HRESULT count = zb::test::RunSizing(*g_IZbt, request);
    ASSERT_EQ(count, static_cast<HRESULT>(g_projectData.m_meterResults.size()));
    std::vector<std::string> expected;
    // Each expected row is "id|min ... max kg/h", with the numbers formatted by DoubleToText.
    for (const zb::test::ResultSnapshot& r : zb::test::ReadResults(*g_IZbt, count))
        expected.push_back(r.deviceId + "|" + DoubleToText(r.minValidFlow) + " ... " + DoubleToText(r.maxValidFlow) +
                           " kg/h");
    EXPECT_EQ(ListRows(), expected);

    // Marked rows paint the marking colour.
    CResultListCtrl* list = m_meters->ResultList();
    // Counts the pixels whose colour is exactly the marking colour; a single one shows that a
    // marked row was painted.
    const QImage shot = list->viewport()->grab().toImage();
    int markedPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            markedPixels += shot.pixel(x, y) == CResultRowDelegate::kMarked ? 1 : 0;
    EXPECT_GT(markedPixels, 0);
    // A screenshot is always saved to the scratch folder, and also to the path in
    // ZB_KEEP_SCREENSHOT when that variable is set.
    m_frame->grab().save(QString::fromStdString((zb::test::ScratchDir() / "meters.png").string()));
    if (const char* keep = std::getenv("ZB_KEEP_SCREENSHOT"))
        m_frame->grab().save(QString::fromUtf8(keep));

    // A row clicked becomes the selected result; Save As keeps it.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(g_projectData.m_selectedResult, 1);
    const std::string meter = g_projectData.m_meterResults[1].m_meter;
    EXPECT_TRUE(m_frame->Document()->IsModified());
    // The path has no extension; the next checks show that FileSaveAs appends ".zbt" and clears
    // the modified flag.
    m_dialogs.path = QString::fromStdString((zb::test::MakeTempDir("doc") / "water").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    EXPECT_TRUE(m_frame->Document()->PathName().endsWith(".zbt"));
    EXPECT_FALSE(m_frame->Document()->IsModified());
    const QString saved = m_frame->Document()->PathName();

    // Unticking the last box empties the list without a box.
    for (QCheckBox* box : m_meters->MaterialBoxes())
        QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    std::erase_if(m_boxes.texts, [](const std::string& text) { return text.find("GraphData'") != std::string::npos; });
    EXPECT_TRUE(m_boxes.texts.empty());

    // New asks; Cancel keeps everything.
    m_boxes.answer = IDCANCEL;
    EXPECT_FALSE(m_frame->Document()->FileNew());
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "Save changes to water.zbt?");
    // With IDNO the changes are discarded, the meter type goes back to 0 and the preselection page
    // shows.
    m_boxes.answer = IDNO;
    EXPECT_TRUE(m_frame->Document()->FileNew());
    EXPECT_EQ(g_projectData.m_meterType, 0);
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->PreselectionPage()));

    // Open brings the inputs and that meter back.
    m_dialogs.path = saved;
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    EXPECT_EQ(g_projectData.m_substance.density.normvalue, 0.9982);
    ASSERT_EQ(g_projectData.m_meterResults.size(), 1u);
    EXPECT_EQ(g_projectData.m_meterResults[0].m_meter, meter);
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
    m_view->OnShowMeters();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), meter);
}

TEST_F(WholeRoadTest, AFailedSaveSaysSoAndStaysModified)
{
    m_frame->Document()->SetModifiedFlag(true);
    // A folder that does not exist makes the save fail with a single box, and the document stays
    // modified.
    m_dialogs.path = QStringLiteral("/nonexistent-folder/x.zbt");
    EXPECT_FALSE(m_frame->Document()->FileSaveAs());
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "Unable to save data.");
    EXPECT_TRUE(m_frame->Document()->IsModified());
    // Cleared so that TearDown starts from an unmodified document.
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
