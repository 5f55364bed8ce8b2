// The sizing road through the window that the real start-up builds, the real
// core server and both sample databases.
#include "WholeRoadFixture.h"

#include "support/WaterSizingProject.h"

namespace {

TEST_F(WholeRoadTest, SizesListsMarksSavesAndReopens)
{
    // Choose the first meter type: the data page follows.
    QPushButton* type = m_view->PreselectionPage()->Button(0);
    ASSERT_TRUE(type->isVisibleTo(m_frame));
    QTest::mouseClick(type, Qt::LeftButton);
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
    EXPECT_GE(g_projectData.m_meterType, 1);
    TypeWater(*m_view->DataPage());
    QTest::mouseClick(static_cast<QPushButton*>(m_view->DataPage()->Control(datapage::IDC_CALCULATE_METERES)),
                      Qt::LeftButton);
    const SubstanceData& water = g_projectData.m_substance;
    EXPECT_NEAR(water.temperature.normvalue, 293.0, 1e-9);
    EXPECT_NEAR(water.pressure.normvalue, 2.013, 1e-9);
    EXPECT_NEAR(water.density.normvalue, 0.9982, 1e-9);
    EXPECT_NEAR(water.viscosity.normvalue, 1.002, 1e-9);
    EXPECT_NEAR(g_projectData.m_maxFlow.normvalue, 1000.0, 1e-9);
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters))
        << (m_boxes.texts.empty() ? "" : m_boxes.texts.back());
    QCoreApplication::processEvents();

    QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
    ASSERT_FALSE(g_projectData.m_meterResults.empty());
    // Only graph texts that the core cannot draw are reported.
    for (const std::string& text : m_boxes.texts)
        EXPECT_NE(text.find("GraphData' could not be retrieved."), std::string::npos) << text;
    m_boxes.texts.clear();

    // The list shows what the core answers to the same request sent directly.
    zb::test::SizingRequest request = zb::test::WaterRequest();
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
    const HRESULT count = zb::test::RunSizing(*g_IZbt, request);
    ASSERT_EQ(count, static_cast<HRESULT>(g_projectData.m_meterResults.size()));
    std::vector<std::string> expected;
    for (const zb::test::ResultSnapshot& r : zb::test::ReadResults(*g_IZbt, count))
        expected.push_back(r.deviceId + "|" + DoubleToText(r.minValidFlow) + " ... " + DoubleToText(r.maxValidFlow) +
                           " kg/h");
    EXPECT_EQ(ListRows(), expected);

    // Marked rows paint the marking colour.
    CResultListCtrl* list = m_meters->ResultList();
    const QImage shot = list->viewport()->grab().toImage();
    int markedPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            markedPixels += shot.pixel(x, y) == CResultRowDelegate::kMarked ? 1 : 0;
    EXPECT_GT(markedPixels, 0);
    m_frame->grab().save(QString::fromStdString((zb::test::ScratchDir() / "meters.png").string()));
    if (const char* keep = std::getenv("ZB_KEEP_SCREENSHOT"))
        m_frame->grab().save(QString::fromUtf8(keep));

    // A row clicked becomes the selected result; Save As keeps it.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(g_projectData.m_selectedResult, 1);
    const std::string meter = g_projectData.m_meterResults[1].m_meter;
    EXPECT_TRUE(m_frame->Document()->IsModified());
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

TEST_F(WholeRoadTest, ResultPanesShowTheSelectedMetersCurvesInTheirModes)
{
    SizeWater();
    const int index = ClickMarkedRow();
    ASSERT_GE(index, 0);
    ASSERT_EQ(g_projectData.m_selectedResult, index);
    MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];

    // Each tab shows its own curve, drawn afresh and kept in the result.
    const struct {
        int tab;
        CGraphPicture MeterResult::*picture;
    } tabs[] = {
        {0, &MeterResult::m_pressureDropGraph}, {1, &MeterResult::m_velocityGraph}, {2, &MeterResult::m_errorGraph}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        m_meters->Tabs()->setCurrentIndex(t.tab);
        ASSERT_NE(m_meters->Graph()->Picture(), nullptr);
        EXPECT_EQ(m_meters->Graph()->Picture()->ToString(), (result.*t.picture).ToString());
        MeterResult copy = result;
        DrawResultGraph(copy, *CurveOfTab(t.tab), g_projectData, &TestApp().DeviceDatabase(), "en", '.');
        EXPECT_EQ((result.*t.picture).ToString(), (copy.*t.picture).ToString());
        EXPECT_FALSE((result.*t.picture).ToString().empty());
    }

    // The details list: ranges and the device's base error.
    QTreeWidget* details = m_meters->DetailsList();
    ASSERT_EQ(details->topLevelItemCount(), 3);
    EXPECT_TRUE(details->topLevelItem(0)->text(1).endsWith(" bar"));
    EXPECT_TRUE(details->topLevelItem(1)->text(1).endsWith(" m/s"));
    EXPECT_EQ(details->topLevelItem(2)->text(1).toStdString(),
              DoubleToText(BaseError(TestApp().DeviceDatabase().GetSession(), result.m_dbId, false)) + " % ");

    // Display modes: a choice changes only its own tab's entry.
    const struct {
        int tab;
        int32_t chosen;
        std::array<int32_t, 3> stored;  // error, velocity, pressure drop
        int32_t shownAgain;
    } modes[] = {
        {1, 1, {0, 1, 0}, 0},  // "user" is a liquid velocity's default
        {1, 2, {0, 2, 0}, 2},
        {0, 2, {0, 2, 2}, 2},
        {2, 0, {2, 2, 2}, 0},  // on "Error" default means nominal
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.tab * 10 + m.chosen);
        m_meters->Tabs()->setCurrentIndex(m.tab);
        ChooseMode(m.chosen);
        EXPECT_EQ(result.m_graphMode, m.stored);
        m_meters->Tabs()->setCurrentIndex((m.tab + 1) % 3);
        m_meters->Tabs()->setCurrentIndex(m.tab);
        EXPECT_EQ(m_meters->GraphModeCombo()->currentData().toInt(), m.shownAgain);
    }

    // The data pane: the thinned rows of the tab's table.
    QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
    m_meters->Tabs()->setCurrentIndex(0);
    EXPECT_GT(m_meters->Grid()->rowCount(), 1);
    EXPECT_LE(m_meters->Grid()->rowCount(), 22);
    EXPECT_TRUE(m_meters->Grid()->horizontalHeaderItem(1)->text().startsWith("Pressure drop [bar]"));

    // In German the list and the panes use decimal commas; the file does not.
    TestApp().SetLanguage("de");
    m_meters->FillResultList();
    EXPECT_TRUE(m_meters->ResultList()->topLevelItem(0)->text(1).contains(','));
    m_meters->ShowResult(-1);
    QString cells;
    for (int row = 0; row < m_meters->Grid()->rowCount(); ++row)
        cells += m_meters->Grid()->item(row, 0)->text() + m_meters->Grid()->item(row, 1)->text();
    cells +=
        QString(details->topLevelItem(0)->text(1) + details->topLevelItem(1)->text(1)).remove(QStringLiteral(" ... "));
    EXPECT_TRUE(cells.contains(','));
    EXPECT_FALSE(cells.contains('.')) << cells.toStdString();
    m_dialogs.path = QString::fromStdString((zb::test::MakeTempDir("de") / "de.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    const std::string text = zb::test::ReadWholeFile(m_dialogs.path->toStdString());
    EXPECT_NE(text.find("value=\"1000.000000\""), std::string::npos);
    TestApp().SetLanguage("en");

    // No valid row: every pane is cleared.
    m_meters->ResultList()->clear();
    m_meters->ShowResult(-1);
    EXPECT_EQ(g_projectData.m_selectedResult, -1);
    EXPECT_EQ(m_meters->Graph()->Picture(), nullptr);
    EXPECT_EQ(m_meters->Grid()->rowCount(), 0);
    EXPECT_EQ(details->topLevelItemCount(), 0);
    m_frame->Document()->SetModifiedFlag(false);
}

// Under a real X server (the ctest run under xvfb-run with the xcb platform):
// the screen shows the meters page with a pressure-drop graph.
TEST_F(WholeRoadTest, RealScreenShowsTheGraph)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform";
    SizeWater();
    ASSERT_GE(ClickMarkedRow(), 0);
    m_meters->Tabs()->setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame, zb::test::kStateDeadlineMs));
    const QRect graph(m_meters->Graph()->mapToGlobal(QPoint(0, 0)), m_meters->Graph()->size());
    const auto curvePixelsOf = [&graph](const QImage& screen) {
        int count = 0;
        for (int y = graph.top(); y <= graph.bottom(); ++y)
            for (int x = graph.left(); x <= graph.right(); ++x)
                count += screen.valid(x, y) && screen.pixel(x, y) == qRgb(0, 0, 200);
        return count;
    };
    // The X server shows the graph once the window has been painted and flushed.
    QImage screen;
    int curvePixels = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            curvePixels = curvePixelsOf(screen);
            return curvePixels > 10;
        },
        zb::test::kStateDeadlineMs);
    const char* artifact = std::getenv("ZB_SCREENSHOT");
    screen.save(artifact ? QString::fromUtf8(artifact)
                         : QString::fromStdString((zb::test::ScratchDir() / "screen.png").string()));
    std::set<QRgb> colours;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            colours.insert(screen.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);
    EXPECT_TRUE(shown) << curvePixels << " curve pixels on the screen";
    m_frame->Document()->SetModifiedFlag(false);
}

TEST_F(WholeRoadTest, EnterMovesToTheNextControlExceptInTheCustomerTextAndEscapeDoesNothing)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame, zb::test::kStateDeadlineMs));
    const struct {
        int control;
        Qt::Key key;
        bool focusMoves;
        const char* text;  // the control's text afterwards
    } cases[] = {
        {datapage::IDC_TAG, Qt::Key_Return, true, ""},
        {datapage::IDC_CUST_REF, Qt::Key_Enter, true, ""},
        {datapage::IDC_TAG, Qt::Key_Escape, false, ""},
        {datapage::IDC_CUSTOMER, Qt::Key_Return, false, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* control = page.Control(c.control);
        control->setFocus();
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(control, c.key);
        EXPECT_EQ(QApplication::focusWidget() != before, c.focusMoves);
        const QString text = c.control == datapage::IDC_CUSTOMER ? static_cast<QPlainTextEdit*>(control)->toPlainText()
                                                                 : static_cast<QLineEdit*>(control)->text();
        EXPECT_EQ(text.toStdString(), c.text);
    }
    EXPECT_TRUE(page.isVisible());
    m_frame->Document()->SetModifiedFlag(false);
}

TEST_F(WholeRoadTest, AFailedSaveSaysSoAndStaysModified)
{
    m_frame->Document()->SetModifiedFlag(true);
    m_dialogs.path = QStringLiteral("/nonexistent-folder/x.zbt");
    EXPECT_FALSE(m_frame->Document()->FileSaveAs());
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "Unable to save data.");
    EXPECT_TRUE(m_frame->Document()->IsModified());
    m_frame->Document()->SetModifiedFlag(false);
}

// A link that names nothing is a name taken too: the save would make the
// file it names, so Save As asks first.
TEST_F(WholeRoadTest, SaveAsAsksBeforeTakingTheNameOfALinkThatNamesNothing)
{
    m_frame->Document()->SetModifiedFlag(true);
    const fs::path folder = zb::test::MakeTempDir("doc");
    fs::create_symlink("elsewhere.zbt", folder / "water.zbt");
    m_dialogs.path = QString::fromStdString((folder / "water").string());
    m_boxes.answer = IDNO;
    EXPECT_FALSE(m_frame->Document()->FileSaveAs());
    EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"water.zbt already exists.\nDo you want to replace it?"});
    EXPECT_FALSE(fs::exists(folder / "elsewhere.zbt"));
    EXPECT_TRUE(m_frame->Document()->IsModified());
    m_frame->Document()->SetModifiedFlag(false);
}

// Another user's link in a folder like /tmp may point at a file of yours or
// at a name in your folder: after Yes the save fails and writes nothing.
TEST_F(WholeRoadTest, SaveAsOverAnotherUsersLinkInASharedFolderFails)
{
    if (const std::string problem = zb::test::OtherUserProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    m_frame->Document()->SetModifiedFlag(true);
    const fs::path mine = zb::test::MakeTempDir("mine");
    std::ofstream(mine / "yours.zbt") << "yours";
    const fs::path shared = zb::test::MakeSharedTempDir(fs::perms(01777));
    m_dialogs.path = QString::fromStdString((shared / "trap").string());
    m_boxes.answer = IDYES;
    for (const char* target : {"yours.zbt", "new.zbt"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(
            zb::test::OtherUserProcess({"ln", "-sf", (mine / target).string(), (shared / "trap.zbt").string()}).Wait(),
            0);
        m_boxes.texts.clear();
        EXPECT_FALSE(m_frame->Document()->FileSaveAs());
        EXPECT_EQ(
            m_boxes.texts,
            (std::vector<std::string>{"trap.zbt already exists.\nDo you want to replace it?", "Unable to save data."}));
        EXPECT_EQ(zb::test::ReadWholeFile(mine / "yours.zbt"), "yours");
        EXPECT_FALSE(fs::exists(mine / "new.zbt"));
        EXPECT_EQ(std::distance(fs::directory_iterator(mine), {}), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
        EXPECT_TRUE(m_frame->Document()->IsModified());
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// The run drops the results that the panes show before the core tells it
// anything; a repaint under the box of a dead core draws nothing stale.
TEST_F(WholeRoadTest, PanesRepaintedUnderTheBoxOfADeadCoreShowNoDroppedResult)
{
    SizeWater();
    ASSERT_GE(ClickMarkedRow(), 0);
    ASSERT_NE(m_meters->Graph()->Picture(), nullptr);
    const pid_t server = static_cast<zb::ZentrobaltCoreProxy*>(g_IZbt.Get())->Channel().ServerProcessId();
    ASSERT_EQ(::kill(server, SIGKILL), 0);
    ASSERT_TRUE(zb::test::WaitUntilProcessEnds(server));

    bool graphShown = true;
    int listRows = -1;
    m_boxes.whileShown = [&] {
        m_meters->repaint();
        m_meters->Graph()->repaint();
        m_frame->grab();
        graphShown = m_meters->Graph()->Picture() != nullptr;
        listRows = m_meters->ResultList()->topLevelItemCount();
    };
    QTest::mouseClick(m_meters->MaterialBoxes().front(), Qt::LeftButton);
    m_boxes.whileShown = nullptr;
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0], "The core-module is not initialized.");
    EXPECT_FALSE(graphShown);
    EXPECT_EQ(listRows, 0);
    EXPECT_EQ(m_meters->DetailsList()->topLevelItemCount(), 0);
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace

namespace {

// The project as a file whose customer text has the CR LF line ends of older files.
fs::path SavedWithCrLfCustomerText()
{
    g_projectData.m_commission.m_customer = "Line one\r\nLine two";
    const fs::path file = zb::test::MakeTempDir("crlf") / "older.zbt";
    EXPECT_TRUE(g_projectData.SaveXml(file));
    return file;
}

TEST_F(WholeRoadTest, OpeningAFileAndSwitchingPagesLeavesItUnmodified)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    TypeWater(*m_view->DataPage());
    m_view->OnShowPreselection();
    m_dialogs.path = QString::fromStdString(SavedWithCrLfCustomerText().string());
    m_frame->Document()->SetModifiedFlag(false);
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    ASSERT_EQ(g_projectData.m_commission.m_customer, "Line one\r\nLine two");
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->DataPage()));
    // Picking the flow type and state shown is no change either.
    for (const int list : {datapage::IDC_FLOW_TYPE, datapage::IDC_AGGREGATE}) {
        auto* combo = static_cast<QComboBox*>(m_view->DataPage()->Control(list));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(combo, &press);  // the user opens the list ...
        combo->hidePopup();
        emit combo->activated(combo->currentIndex());  // ... and picks the entry shown
    }
    m_view->OnShowPreselection();
    EXPECT_FALSE(m_frame->Document()->IsModified());
    EXPECT_EQ(g_projectData.m_commission.m_customer, "Line one\r\nLine two");
}

// Pages are built when first shown: the meters page built after a file was
// opened leaves the file's selected meter to its report.
TEST_F(WholeRoadTest, APageBuiltAfterOpeningKeepsTheSelectedMeter)
{
    TestApp().ExitInstance();
    m_frame = StartMainWindow();
    ASSERT_NE(m_frame, nullptr);
    m_view = m_frame->View();
    m_dialogs.path = QString::fromStdString(std::string(ZB_SOURCE_DIR) + "/tests/app/reports/data/water-run.zbt");
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    ASSERT_NE(g_projectData.ValidSelectedResult(), nullptr);

    m_boxes.texts.clear();
    m_view->OnShowMeters();  // the file names no meter type: refused
    EXPECT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);
    m_meters = m_view->MetersPage();
}

// A project opened and saved unchanged is the same file, whether the opening
// builds the data page or finds it built; its device id stays with it.
TEST_F(WholeRoadTest, AProjectOpenedAndSavedUnchangedKeepsEveryByte)
{
    const std::string handwritten = zb::test::ReadWholeFile(zb::test::SourceDir() / "tests/app/data/handwritten.zbt");
    for (const char* meterType : {"1", "2", "3"}) {
        SCOPED_TRACE(meterType);
        std::string text = handwritten;
        const std::string preselection = "metertype=\"2\"";
        text.replace(text.find(preselection), preselection.size(), std::string("metertype=\"") + meterType + "\"");
        const fs::path file = zb::test::MakeTempDir("unchanged") / "project.zbt";
        std::ofstream(file, std::ios::binary) << text;

        TestApp().ExitInstance();
        m_frame = StartMainWindow();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->View();
        m_dialogs.path = QString::fromStdString(file.string());
        for (const char* dataPage : {"built by the opening", "built before"}) {
            SCOPED_TRACE(dataPage);
            ASSERT_TRUE(m_frame->Document()->FileOpen());
            ASSERT_TRUE(m_frame->Document()->FileSave());
            EXPECT_EQ(zb::test::ReadWholeFile(file), text);
        }
    }
    m_meters = m_view->MetersPage();
}

TEST_F(WholeRoadTest, AFailedOpenKeepsTheProjectAndItsModifiedMark)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    const int32_t meterType = g_projectData.m_meterType;
    m_frame->Document()->SetModifiedFlag(true);
    const fs::path broken = zb::test::MakeTempDir("broken") / "broken.zbt";
    std::ofstream(broken) << "not a project";
    m_dialogs.path = QString::fromStdString(broken.string());
    for (const bool throughDialog : {true, false}) {
        SCOPED_TRACE(throughDialog);
        m_boxes.answer = IDNO;  // do not save the changes first
        EXPECT_FALSE(throughDialog ? m_frame->Document()->FileOpen() : m_frame->Document()->OpenFile(*m_dialogs.path));
        EXPECT_TRUE(m_frame->Document()->IsModified());
        EXPECT_EQ(g_projectData.m_meterType, meterType);
    }
    // Closing later still asks.
    m_boxes.texts.clear();
    m_boxes.answer = IDCANCEL;
    EXPECT_FALSE(m_frame->Document()->SaveModified());
    EXPECT_EQ(m_boxes.texts.size(), 1u);
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace

namespace {

// A result sized for other inputs is no result to report: once the maximum
// flow has changed, every report command answers as without a selected meter.
TEST_F(WholeRoadTest, ReportCommandsRefuseAResultSizedForOtherInputs)
{
    SizeWater();
    ASSERT_GE(ClickMarkedRow(), 0);
    m_view->OnShowData();
    Type(*m_view->DataPage(), datapage::IDC_FLOW_MAX, "2000");
    m_view->OnShowMeters();
    ASSERT_EQ(m_meters->ResultList()->topLevelItemCount(), 0);
    ASSERT_GE(g_projectData.m_selectedResult, 0);  // the old run's results stay until the next run

    // Should a command go on, it waits for no dialog and no mail program,
    // and prints into a file.
    const auto runner = CChooseGraphs::SetRunner([](CChooseGraphs&) { return static_cast<int>(QDialog::Accepted); });
    const ModalDialogCloser dialogCloser;
    ::setenv(CMailSession::kLauncherVariable, "/bin/true", 1);
    const fs::path folder = zb::test::MakeTempDir("stale");
    TestApp().Printer().setOutputFileName(QString::fromStdString((folder / "printed.pdf").string()));
    m_dialogs.path = QString::fromStdString((folder / "exported.pdf").string());
    for (const int command : {ID_TOOLBAR_PRINT, ID_FILE_PRINT_DIALOG, ID_TOOLBAR_PDF, ID_TOOLBAR_EMAIL}) {
        SCOPED_TRACE(command);
        m_boxes.texts.clear();
        m_frame->OnCommand(command);
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Please select a meter first."});
    }
    ::unsetenv(CMailSession::kLauncherVariable);
    CChooseGraphs::SetRunner(runner);
    TestApp().Printer().setOutputFileName({});
    EXPECT_TRUE(fs::is_empty(folder));
    m_frame->Document()->SetModifiedFlag(false);
}

// What the user types into the data page reaches every command that reads
// the project while the field still has the focus, as leaving the page
// would take it: a changed flow makes the sized meter one for other inputs,
// and a new tag number shows in what the command writes.
TEST_F(WholeRoadTest, UnleftEntriesReachTheCommandsThatReadTheProject)
{
    SizeWater("1", "5000");
    ASSERT_GE(ClickMarkedRow(), 0);
    m_view->OnShowData();
    CPageData& page = *m_view->DataPage();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    const auto runner = CChooseGraphs::SetRunner(PressOk);
    const ModalDialogCloser dialogCloser;
    const ReportOutputs outputs(*m_frame, m_dialogs);
    const fs::path& printed = outputs.printed;
    const fs::path& exported = outputs.exported;
    const auto mailed = [&outputs] {
        return outputs.Mailed() ? PdfText(outputs.MailAttachment("Zentrobalt.pdf")) +
                zb::test::ReadWholeFile(outputs.MailAttachment("Zentrobalt.zbt"))
                                : std::string();
    };
    const struct {
        int command;
        std::function<std::string()> output;  // null: a dialog would ask
    } commands[] = {
        {ID_TOOLBAR_PRINT, [&] { return PdfText(printed); }},
        {ID_FILE_PRINT_DIALOG, nullptr},
        {ID_TOOLBAR_PDF, [&] { return PdfText(exported); }},
        {ID_TOOLBAR_EMAIL, mailed},
    };
    const auto run = [this](int command) {
        if (QAction* button = m_frame->ToolBar()->Action(command))
            QTest::mouseClick(m_frame->ToolBar()->widgetForAction(button), Qt::LeftButton);
        else
            m_frame->MenuAction(command)->trigger();
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        Type(page, datapage::IDC_FLOW_MAX, "6000");
        m_boxes.texts.clear();
        run(c.command);
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Please select a meter first."});
        if (!c.output)
            continue;
        EXPECT_EQ(c.output(), "");

        Type(page, datapage::IDC_FLOW_MAX, "5000");
        const std::string tag = "TAG-" + std::to_string(c.command);
        Type(page, datapage::IDC_TAG, tag.c_str());
        ASSERT_EQ(QApplication::focusWidget(), page.Control(datapage::IDC_TAG));
        m_boxes.texts.clear();
        run(c.command);
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
        // The mail program may get the message after the command has returned.
        std::string output;
        EXPECT_TRUE(zb::test::WaitUntil([&] {
            output = c.output();
            return !output.empty();
        }));
        EXPECT_NE(output.find(tag), std::string::npos);
    }
    CChooseGraphs::SetRunner(runner);

    // Save As, Save and the question on closing.
    const fs::path project = outputs.folder / "project.zbt";
    m_dialogs.path = QString::fromStdString(project.string());
    const struct {
        const char* tag;
        std::function<void()> command;
    } saves[] = {
        {"SAVED-AS", [this] { m_frame->MenuAction(ID_FILE_SAVE_AS)->trigger(); }},
        {"SAVED", [&] { run(ID_TOOLBAR_SAVE); }},
        {"CLOSED", [this] { m_frame->close(); }},
    };
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_boxes.answer = IDYES;
    for (const auto& s : saves) {
        SCOPED_TRACE(s.tag);
        Type(page, datapage::IDC_TAG, s.tag);
        m_boxes.texts.clear();
        s.command();
        EXPECT_NE(zb::test::ReadWholeFile(project).find(std::string("\"") + s.tag + "\""), std::string::npos);
        EXPECT_FALSE(m_frame->Document()->IsModified());
    }
    EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Save changes to project.zbt?"});
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

// Escape in "Choose graphs" ends the command with nothing printed, written
// or sent; Enter presses OK, whichever control has the focus and whatever
// keys the desktop's style lets a focused button take.
TEST_F(WholeRoadTest, ChooseGraphsEscapeEndsTheCommandAndEnterCarriesItOn)
{
    SizeWater();
    ASSERT_GE(ClickMarkedRow(), 0);
    const ReportOutputs outputs(*m_frame, m_dialogs);
    const fs::path& printed = outputs.printed;
    const fs::path& exported = outputs.exported;
    const auto mailsSent = [&outputs] { return outputs.Mailed(); };
    const struct {
        int command;
        Qt::Key key;
        std::function<bool()> done;
    } cases[] = {
        {ID_TOOLBAR_PRINT, Qt::Key_Escape, [&] { return fs::exists(printed); }},
        {ID_TOOLBAR_PDF, Qt::Key_Escape, [&] { return fs::exists(exported); }},
        {ID_TOOLBAR_EMAIL, Qt::Key_Escape, mailsSent},
        {ID_TOOLBAR_PRINT, Qt::Key_Return, [&] { return fs::exists(printed); }},
        {ID_TOOLBAR_PDF, Qt::Key_Enter, [&] { return fs::exists(exported); }},
        {ID_TOOLBAR_EMAIL, Qt::Key_Return, mailsSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.key));
        // The key goes to the focused control of the dialog once it is up; a
        // dialog still open afterwards is closed, so the test goes on.
        bool pressed = false;
        bool stayedOpen = false;
        QTimer keys;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CChooseGraphs*>(QApplication::activeModalWidget());
            if (!dialog || pressed)
                return;
            pressed = true;
            QWidget* focused = dialog->focusWidget();
            QTest::keyClick(focused ? focused : dialog, c.key);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        keys.start(20);
        m_boxes.texts.clear();
        m_frame->OnCommand(c.command);
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(stayedOpen);
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
        // The mail program may get the message after the command has returned.
        if (c.key == Qt::Key_Escape)
            EXPECT_FALSE(c.done());
        else
            EXPECT_TRUE(zb::test::WaitUntil(c.done));
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// The file dialogs start in the user's documents folder, and once a project
// has been saved or opened, in its folder; never in the current folder.
TEST_F(WholeRoadTest, FileDialogsStartInTheLastProjectsFolderElseInTheDocuments)
{
    const fs::path documents = zb::test::MakeTempDir("documents");
    const fs::path userDirs = fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
    std::ofstream(userDirs) << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    CZentrobaltDoc& document = *m_frame->Document();
    for (const std::string& file : std::vector<std::string>(document.RecentFiles().Files()))
        document.RecentFiles().Remove(file);
    m_dialogs.path.reset();  // every dialog cancelled
    m_frame->OnCommand(ID_FILE_OPEN);
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_dialogs.starts, (std::vector<std::string>{documents.string(), (documents / "Untitled").string()}));

    const fs::path projects = zb::test::MakeTempDir("projects");
    m_dialogs.path = QString::fromStdString((projects / "first.zbt").string());
    ASSERT_TRUE(document.FileSaveAs());
    m_boxes.answer = IDNO;
    ASSERT_TRUE(document.FileNew());
    SizeWater();
    ASSERT_GE(ClickMarkedRow(), 0);
    m_dialogs.starts.clear();
    m_dialogs.path.reset();
    m_frame->OnCommand(ID_FILE_OPEN);
    m_frame->OnCommand(ID_FILE_SAVE_AS);
    const auto runner = CChooseGraphs::SetRunner(PressOk);
    m_frame->OnCommand(ID_TOOLBAR_PDF);
    CChooseGraphs::SetRunner(runner);
    EXPECT_EQ(m_dialogs.starts,
              (std::vector<std::string>{projects.string(), (projects / "Untitled").string(), projects.string()}));
    fs::remove(userDirs);
    m_frame->Document()->SetModifiedFlag(false);
}

// A temperature or pressure field left empty, or holding only a sign or a
// separator, is refused before sizing, for a gas and a liquid, not sized at
// 0 degrees C or 0 bar gauge; saved and opened again it is empty and still
// refused.
TEST_F(WholeRoadTest, AFieldWithoutANumberIsRefusedBeforeSizingAndOpensEmptyAgain)
{
    const std::string noTemperature = kIncomplete + "Please enter a temperature value.\n";
    const std::string noPressure = kIncomplete + "Pressure must be greater than zero.\n";
    const auto air = SelectAir;
    const auto water = [](CPageData& page) { TypeWater(page, "1", "500"); };
    const struct {
        const char* fluid;
        void (*fill)(CPageData&);
        int field;
        const char* typed;
        const std::string& refusal;
    } cases[] = {
        {"air", air, datapage::IDC_TEMPERATURE, "", noTemperature},
        {"water", water, datapage::IDC_TEMPERATURE, "", noTemperature},
        {"air", air, datapage::IDC_TEMPERATURE, "+", noTemperature},
        {"water", water, datapage::IDC_TEMPERATURE, "-", noTemperature},
        {"air", air, datapage::IDC_TEMPERATURE, ",", noTemperature},
        {"air", air, datapage::IDC_PRESSURE, "", noPressure},
        {"water", water, datapage::IDC_PRESSURE, "", noPressure},
        {"water", water, datapage::IDC_PRESSURE, ".", noPressure},
        {"air", air, datapage::IDC_PRESSURE, "-", noPressure},
    };
    const fs::path folder = zb::test::MakeTempDir("no-number");
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fluid) + " " + std::to_string(c.field) + " '" + c.typed + "'");
        m_boxes.answer = IDNO;
        ASSERT_TRUE(m_frame->Document()->FileNew());
        QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
        CPageData& page = *m_view->DataPage();
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        c.fill(page);
        Retype(page, c.field, c.typed);
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{c.refusal});
        EXPECT_TRUE(g_projectData.m_meterResults.empty());

        m_dialogs.path = QString::fromStdString((folder / (std::to_string(++saved) + ".zbt")).string());
        ASSERT_TRUE(m_frame->Document()->FileSaveAs());
        ASSERT_TRUE(m_frame->Document()->FileNew());
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(static_cast<QLineEdit*>(page.Control(c.field))->text().toStdString(), "");
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{c.refusal});
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A temperature at or below absolute zero is refused before sizing with the
// valid range and the input in degrees C, and the data page stays.
TEST_F(WholeRoadTest, ATemperatureAtOrBelowAbsoluteZeroIsRefusedBeforeSizing)
{
    constexpr int32_t kCelsius = 1, kKelvin = 2;
    const struct {
        const char* typed;
        int32_t unit;
        const char* input;
    } cases[] = {{"-300", kCelsius, "-300.00"}, {"-273.15", kCelsius, "-273.15"}, {"0", kKelvin, "-273.15"}};
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    TypeWater(page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page, datapage::IDC_TEMPERATURE, c.typed);
        Choose(page, datapage::IDC_TEMPERATURE_UNIT, c.unit);
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts,
                  std::vector<std::string>{kIncomplete +
                                           "Temperature out of the valid range.\nMin. -273.15 °C "
                                           "to max. 1000.00 °C (Input " +
                                           c.input + " °C)\n"});
        EXPECT_TRUE(g_projectData.m_meterResults.empty());
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// 0 degrees C and 0 bar gauge typed are values: they are sized, and the
// data page shows them again when it is entered again.
TEST_F(WholeRoadTest, ZeroTypedIsSizedAndShownAgain)
{
    const struct {
        int field;
        const UnitValue SubstanceData::*value;
        double normvalue;
    } cases[] = {
        {datapage::IDC_TEMPERATURE, &SubstanceData::temperature, 273.0},
        {datapage::IDC_PRESSURE, &SubstanceData::pressure, 1.013},
    };
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TypeWater(page);
        Type(page, c.field, "0");
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            m_boxes.texts.clear();
            ClickCalculateMeters(page);
            ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters))
                << (m_boxes.texts.empty() ? "" : m_boxes.texts.back());
            EXPECT_NEAR((g_projectData.m_substance.*c.value).normvalue, c.normvalue, 1e-9);
            QCoreApplication::processEvents();
            QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
            EXPECT_FALSE(g_projectData.m_meterResults.empty());
            m_view->OnShowData();
            ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
            EXPECT_EQ(static_cast<QLineEdit*>(page.Control(c.field))->text().toStdString(), "0.0");
        }
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// Water at 2 bar gauge (3.013 bar absolute), 5000 kg/h: a meter whose
// nominal table reaches the inlet pressure shows no drop at or beyond it in
// its graph, details list, data pane or report table.
TEST_F(WholeRoadTest, LiquidPressureDropsShownEndBeforeTheInletPressure)
{
    constexpr double kInletBar = 3.013;
    SizeWater("2", "5000");
    ASSERT_NEAR(g_projectData.m_substance.pressure.normvalue, kInletBar, 1e-9);
    double limit = DBL_MAX;
    const int index = ClickRow([&limit](const MeterResult& result) {
        const DataTable& drops = result.m_pressureDropTable;
        for (int32_t c = 0; c < drops.ColumnCount(); ++c) {
            if (drops.Cell(1, c) >= kInletBar) {
                limit = drops.Cell(0, c);
                return true;
            }
        }
        return false;
    });
    ASSERT_GE(index, 0) << "no meter reaches the inlet pressure";
    MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    m_meters->Tabs()->setCurrentIndex(0);
    ChooseMode(2);

    // The graph is that of the table without the drops from the limit on.
    MeterResult cut = result;
    for (int32_t c = 0; c < cut.m_pressureDropTable.ColumnCount(); ++c)
        if (cut.m_pressureDropTable.Cell(0, c) >= limit)
            cut.m_pressureDropTable.Cell(1, c) = -DBL_MAX;
    DrawResultGraph(cut, *CurveOfTab(0), g_projectData, &TestApp().DeviceDatabase(), "en", '.');
    EXPECT_EQ(result.m_pressureDropGraph.ToString(), cut.m_pressureDropGraph.ToString());

    const QString range = m_meters->DetailsList()->topLevelItem(0)->text(1);  // "smallest ... largest bar"
    EXPECT_LT(range.section(' ', 2, 2).toDouble(), kInletBar) << range.toStdString();

    QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
    QTableWidget* grid = m_meters->Grid();
    ASSERT_GT(grid->rowCount(), 1);
    for (int row = 0; row < grid->rowCount(); ++row) {
        EXPECT_LT(grid->item(row, 0)->text().toDouble(), limit) << row;
        EXPECT_LT(grid->item(row, 1)->text().toDouble(), kInletBar) << row;
    }

    CReport report;
    SetReportVariables(report, g_projectData, result, {kGraphChoicePressureDrop}, ApplicationTexts());
    const int32_t rows = report.GetRowCount("DataTable0.y");
    ASSERT_GT(rows, 1);
    for (int32_t row = 1; row <= rows; ++row)
        EXPECT_LT(std::stod(report.GetVariable("DataTable0.y." + std::to_string(row))), kInletBar) << row;
    m_frame->Document()->SetModifiedFlag(false);
}

// Water at 0 bar gauge (1.013 bar absolute), 7000 kg/h. The flow range of a
// meter whose drops reach the inlet pressure ends where its rows end, in the
// results list and in the report printed, exported and mailed; one whose
// drops stay below ends at the maximum flow. The project keeps the core's end.
TEST_F(WholeRoadTest, ALiquidsFlowRangeEndsWhereItsRowsEnd)
{
    SizeWater("0", "7000");
    const auto listedRange = [this](int index) {
        const CResultListCtrl* list = m_meters->ResultList();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->ItemData(row) == index)
                return list->topLevelItem(row)->text(1).toStdString();
        return std::string();
    };
    const auto reaches = [](const MeterResult& result) {
        return ResultFlowLimits(result, g_projectData).inletPressure != DBL_MAX;
    };
    const int below = ClickRow([&reaches](const MeterResult& result) { return !reaches(result); });
    ASSERT_GE(below, 0);
    const std::string belowMinimum =
        DoubleToText(g_projectData.m_meterResults[static_cast<size_t>(below)].m_minValidFlow);
    EXPECT_EQ(listedRange(below), belowMinimum + " ... 7000.0 kg/h");

    const int index = ClickRow([](const MeterResult& result) { return result.m_meter == "TM Split 15 316L"; });
    ASSERT_GE(index, 0);
    const MeterResult& result = g_projectData.m_meterResults[static_cast<size_t>(index)];
    ASSERT_TRUE(reaches(result));
    EXPECT_EQ(result.m_maxValidFlow, 7000.0);
    m_meters->Tabs()->setCurrentIndex(0);
    ChooseMode(2);
    QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
    QTableWidget* grid = m_meters->Grid();
    ASSERT_GT(grid->rowCount(), 1);
    const std::string rowsEnd = grid->item(grid->rowCount() - 1, 0)->text().toStdString();
    EXPECT_EQ(rowsEnd, "5608.0");
    const std::string range = DoubleToText(result.m_minValidFlow) + " ... " + rowsEnd + " kg/h";
    EXPECT_EQ(listedRange(index), range);

    const ReportOutputs outputs(*m_frame, m_dialogs);
    const ReportTexts reports = PrintExportAndMail(outputs);
    for (const std::string& text : reports.pdfs)
        EXPECT_NE(text.find(": " + range), std::string::npos) << text;
    EXPECT_NE(reports.mailBody.find(range + " "), std::string::npos);
    const std::string saved = zb::test::ReadWholeFile(outputs.MailAttachment("Zentrobalt.zbt"));
    EXPECT_NE(saved.find("maxflow=\"7000.000000\""), std::string::npos);
    m_frame->Document()->SetModifiedFlag(false);
}

class NoValidFlowTest : public WholeRoadTest {
protected:
    void Size(const TypedFluid& fluid)
    {
        SizeFluid([&fluid](CPageData& page) { EnterFluid(page, fluid); });
    }

    // The range column of the meter's row; empty when it is not listed.
    std::string ListedRange(const std::string& meter) const
    {
        const CResultListCtrl* list = m_meters->ResultList();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0).toStdString() == meter)
                return list->topLevelItem(row)->text(1).toStdString();
        return {};
    }

    // The "Pressure drop" and "Velocity" rows of the details list.
    std::vector<std::string> DetailRanges() const
    {
        std::vector<std::string> ranges;
        for (int row = 0; row < 2 && row < m_meters->DetailsList()->topLevelItemCount(); ++row)
            ranges.push_back(m_meters->DetailsList()->topLevelItem(row)->text(1).toStdString());
        return ranges;
    }

    // Each tab shows no row in the data pane and a graph without a curve:
    // the graph of the same result with every value blanked.
    void ExpectNoRowsAndNoCurves(const MeterResult& result)
    {
        for (int tab = 0; tab < 3; ++tab) {
            SCOPED_TRACE(tab);
            m_meters->Tabs()->setCurrentIndex(tab);
            QTest::mouseClick(m_meters->GraphButton(), Qt::LeftButton);
            MeterResult blank = result;
            DataTable& table = blank.*CurveOfTab(tab)->table;
            for (int32_t row = 1; row < table.RowCount(); ++row)
                for (int32_t c = 0; c < table.ColumnCount(); ++c)
                    table.Cell(row, c) = -DBL_MAX;
            DrawResultGraph(blank, *CurveOfTab(tab), g_projectData, &TestApp().DeviceDatabase(), "en", '.');
            ASSERT_NE(m_meters->Graph()->Picture(), nullptr);
            EXPECT_EQ(m_meters->Graph()->Picture()->ToString(), (blank.*CurveOfTab(tab)->picture).ToString());
            QTest::mouseClick(m_meters->DataButton(), Qt::LeftButton);
            EXPECT_EQ(m_meters->Grid()->rowCount(), 0);
        }
        QTest::mouseClick(m_meters->GraphButton(), Qt::LeftButton);
    }
};

// A meter whose smallest flow is already too fast, choked or at the inlet
// pressure has no valid flow: the list and the details say so in words, its
// panes show no row and no curve. A meter whose first flow is valid keeps its
// range, also where it ends at its start.
TEST_F(NoValidFlowTest, AMeterWithoutValidFlowShowsTheWordsNoRowsAndNoCurves)
{
    const struct {
        const char* what;
        TypedFluid fluid;
        const char* meter;
        std::vector<std::pair<const char*, const char*>> validRanges;  // other meters of the run
    } cases[] = {
        {"too fast", kHydrogen, "TM Split 8 316L", {}},
        {"choked", kCarbonDioxide, "TM Split 8 316L", {}},
        {"at the inlet pressure",
         Syrup("100"),
         "TM Dual 8 316L",
         {{"TM Split 8 316L", "13.0 ... 13.0 kg/h"}, {"TM Split 15 316L", "36.0 ... 100.0 kg/h"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Size(c.fluid);
        EXPECT_EQ(ListedRange(c.meter), "no valid flow");
        for (const auto& [meter, range] : c.validRanges)
            EXPECT_EQ(ListedRange(meter), range) << meter;

        const int index = ClickRow([&c](const MeterResult& result) { return result.m_meter == c.meter; });
        ASSERT_GE(index, 0);
        EXPECT_EQ(g_projectData.m_selectedResult, index);
        EXPECT_EQ(DetailRanges(), (std::vector<std::string>{"no valid flow", "no valid flow"}));
        ExpectNoRowsAndNoCurves(g_projectData.m_meterResults[static_cast<size_t>(index)]);
        m_view->OnShowPreselection();
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A liquid's row is marked when the meter's size suits the maximum flow, but
// not when the meter has no valid flow: syrup at 300 kg/h suits both small
// dual bent tubes by size, though neither has a valid flow.
TEST_F(NoValidFlowTest, AMeterWithoutValidFlowIsNotMarked)
{
    Size(Syrup("300"));
    CResultListCtrl* list = m_meters->ResultList();
    std::vector<std::string> marked;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->scrollToItem(item);
        const QImage shot = list->viewport()->grab().toImage();
        // Right of the meter's name, in its own column.
        const QPoint background(list->columnWidth(0) - 2, list->visualItemRect(item).center().y());
        if (shot.pixel(background) == CResultRowDelegate::kMarked)
            marked.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString());
    }
    EXPECT_EQ(
        marked,
        (std::vector<std::string>{"TM Split 8 316L|13.0 ... 13.0 kg/h", "Tessaline 15 316L|27.0 ... 300.0 kg/h"}));
    m_frame->Document()->SetModifiedFlag(false);
}

// The report of a meter without valid flow, printed, exported and mailed, and
// the mail's sizing data say so in words, without a unit and without a table
// row, in English and in German; the project saved with it shows it alike
// when opened again.
TEST_F(NoValidFlowTest, ReportsAndTheSavedProjectSayNoValidFlow)
{
    Size(kHydrogen);
    ASSERT_GE(ClickRow([](const MeterResult& result) { return result.m_meter == "TM Split 8 316L"; }), 0);
    const struct {
        const char* language;
        const char* words;
        const char* flowRange;
        const char* massFlow;
    } languages[] = {{"en", "no valid flow", "Flow range", "Mass flow"},
                     {"de", "kein g\xC3\xBCltiger Durchfluss", "Messbereich", "Massedurchfluss"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        TestApp().SetLanguage(l.language);
        m_meters->FillResultList();
        EXPECT_EQ(ListedRange("TM Split 8 316L"), l.words);
        EXPECT_EQ(DetailRanges(), (std::vector<std::string>{l.words, l.words}));
        zb::test::SaveScreenshot(m_frame->grab().toImage(), std::string("no-valid-flow-") + l.language);

        const ReportOutputs outputs(*m_frame, m_dialogs);
        const ReportTexts reports = PrintExportAndMail(outputs);
        for (const std::string& text : reports.pdfs)
            zb::test::ExpectInOrder(text, {l.flowRange, std::string(": ") + l.words + "\n"});
        EXPECT_NE(reports.mailBody.find(std::string("\n") + l.words + " " + l.massFlow + " \n"), std::string::npos)
            << reports.mailBody;
    }
    TestApp().SetLanguage("en");
    CReport report;
    SetReportVariables(report, g_projectData, *g_projectData.ValidSelectedResult(), CReportCommands::DefaultGraphs(),
                       ApplicationTexts());
    for (const char* table : {"DataTable0.x", "DataTable1.x", "DataTable2.x"})
        EXPECT_EQ(report.GetRowCount(table), 0) << table;

    m_dialogs.path = QString::fromStdString((zb::test::MakeTempDir("novalid") / "hydrogen.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    m_view->OnShowPreselection();
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    m_view->OnShowMeters();
    ASSERT_EQ(m_meters->ResultList()->topLevelItemCount(), 1);
    EXPECT_EQ(ListedRange("TM Split 8 316L"), "no valid flow");
    ASSERT_NE(g_projectData.ValidSelectedResult(), nullptr);
    EXPECT_EQ(DetailRanges(), (std::vector<std::string>{"no valid flow", "no valid flow"}));
    ExpectNoRowsAndNoCurves(*g_projectData.ValidSelectedResult());
    m_frame->Document()->SetModifiedFlag(false);
}

// After New the data page shows, and the project holds, what a fresh start
// shows: nothing of the gas project before.
TEST_F(WholeRoadTest, NewAfterAGasProjectShowsAndHoldsWhatAFreshStartDoes)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
    const int32_t meterType = g_projectData.m_meterType;
    const std::map<int, std::string> freshPage = DataPageState(page);
    m_view->OnShowPreselection();
    const SubstanceData freshSubstance = g_projectData.m_substance;
    const FlowValue freshFlow = g_projectData.m_maxFlow;

    m_view->OnShowData();
    Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
    Choose(page, datapage::IDC_FLOW_TYPE, FLOWTYPE_VOLUME);
    Choose(page, datapage::IDC_VOLUME_REF, REFERENCE_OPERATING);
    Choose(page, datapage::IDC_PRESSURE_REF, PRESSURE_ABSOLUTE);
    for (const auto& [field, text] : {std::pair{datapage::IDC_MEDIUM_NAME, "Air"},
                                      {datapage::IDC_TEMPERATURE, "20"},
                                      {datapage::IDC_PRESSURE, "6"},
                                      {datapage::IDC_DENSITY, "1.293"},
                                      {datapage::IDC_VISCOSITY, "0.0181"},
                                      {datapage::IDC_RATIO_HEATS, "1.4"},
                                      {datapage::IDC_MOL_WEIGHT, "28.96"},
                                      {datapage::IDC_COMP_FACTOR, "0.99"},
                                      {datapage::IDC_FLOW_MAX, "100"}})
        Type(page, field, text);
    m_view->OnShowPreselection();
    ASSERT_EQ(g_projectData.m_maxFlow.flowtype, FLOWTYPE_VOLUME);
    ASSERT_NE(DataPageState(page), freshPage);

    m_boxes.answer = IDNO;
    ASSERT_TRUE(m_frame->Document()->FileNew());
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    ASSERT_EQ(g_projectData.m_meterType, meterType);
    EXPECT_EQ(DataPageState(page), freshPage);
    m_view->OnShowPreselection();
    EXPECT_TRUE(g_projectData.m_substance.IsEqual(freshSubstance));
    EXPECT_TRUE(g_projectData.m_maxFlow.IsEqual(freshFlow));
    EXPECT_EQ(g_projectData.m_maxFlow.flowtype, FLOWTYPE_MASS);
    EXPECT_EQ(g_projectData.m_substance.rosh, freshSubstance.rosh);

    // An opened project keeps its device id: the page forgets only its own choices.
    g_projectData.m_deviceId = 7;
    const fs::path file = zb::test::MakeTempDir("device") / "device.zbt";
    ASSERT_TRUE(g_projectData.SaveXml(file));
    m_frame->Document()->SetModifiedFlag(false);
    m_dialogs.path = QString::fromStdString(file.string());
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    EXPECT_EQ(g_projectData.m_deviceId, 7);
    m_frame->Document()->SetModifiedFlag(false);
}

// Sets the data page to the fluid at 20 degrees C and 8 bar absolute with the
// maximum flow in the unit given (and, for a gas's volume flow, "operation").
void EnterFluidAndFlow(CPageData& page, int32_t state, const char* name, int32_t flowType, int32_t unit,
                       const char* flow)
{
    Choose(page, datapage::IDC_AGGREGATE, state);
    Type(page, datapage::IDC_MEDIUM_NAME, name);
    Type(page, datapage::IDC_TEMPERATURE, "20");
    Choose(page, datapage::IDC_PRESSURE_REF, PRESSURE_ABSOLUTE);
    Type(page, datapage::IDC_PRESSURE, "8");
    Choose(page, datapage::IDC_FLOW_TYPE, flowType);
    if (state == AGGREGATE_GAS && flowType == FLOWTYPE_VOLUME)
        Choose(page, datapage::IDC_VOLUME_REF, REFERENCE_OPERATING);
    Choose(page, datapage::IDC_FLOW_UNIT, unit);
    Type(page, datapage::IDC_FLOW_MAX, flow);
}

// "Accept values" in "Select fluid/gas" (here with another temperature)
// never changes the maximum flow: its number, unit, flow type and volume
// reference stay where the state offers them; a volume unit that a new state
// lacks gives way to that state's default unit, holding the same volume.
TEST_F(WholeRoadTest, AcceptingSelectFluidKeepsTheMaximumFlow)
{
    constexpr int32_t kLbPerHour = 78, kKgPerSecond = 76, kGasCubicMetresPerHour = 7, kUsGallonsPerMinute = 6;
    const struct {
        int32_t state;
        const char* name;
        int32_t flowType;
        int32_t unit;
        const char* flow;
        int32_t keptState;
        int32_t keptUnit;
        double keptFlow;
        int32_t keptReference;  // of a gas's volume flow, else 0
    } cases[] = {
        {AGGREGATE_GAS, "Air", FLOWTYPE_MASS, kLbPerHour, "1000", AGGREGATE_GAS, kLbPerHour, 1000.0, 0},
        {AGGREGATE_GAS, "Air", FLOWTYPE_VOLUME, kGasCubicMetresPerHour, "1000", AGGREGATE_GAS, kGasCubicMetresPerHour,
         1000.0, REFERENCE_OPERATING},
        {AGGREGATE_LIQUID, "Water", FLOWTYPE_MASS, kKgPerSecond, "0.5", AGGREGATE_LIQUID, kKgPerSecond, 0.5, 0},
        {AGGREGATE_LIQUID, "Water", FLOWTYPE_VOLUME, kUsGallonsPerMinute, "100", AGGREGATE_LIQUID, kUsGallonsPerMinute,
         100.0, 0},
        // Air typed on a liquid page turns it gaseous: gases have no US gal/min.
        {AGGREGATE_LIQUID, "Air", FLOWTYPE_VOLUME, kUsGallonsPerMinute, "100", AGGREGATE_GAS, kGasCubicMetresPerHour,
         100.0 * 227.12470704 / 1000.0, REFERENCE_OPERATING},
    };
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.flow);
        m_view->OnShowData();
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();  // the page's second "enter"
        EnterFluidAndFlow(page, c.state, c.name, c.flowType, c.unit, c.flow);
        AcceptSelectFluid(page, [](CSelectSubstanceDlg& dialog) { TypeInDialog(dialog, kDialogTemperature, "40"); });
        EXPECT_EQ(ListChoice(page, datapage::IDC_AGGREGATE), c.keptState);
        EXPECT_EQ(ListChoice(page, datapage::IDC_FLOW_TYPE), c.flowType);
        EXPECT_EQ(ListChoice(page, datapage::IDC_FLOW_UNIT), c.keptUnit);
        // The field shows what was typed, or the converted flow with six decimals.
        EXPECT_NEAR(std::stod(FieldText(page, datapage::IDC_FLOW_MAX)), c.keptFlow, 5e-7);
        m_view->OnShowPreselection();
        const FlowValue& flow = g_projectData.m_maxFlow;
        EXPECT_NEAR(flow.value, c.keptFlow, 1e-9);
        EXPECT_EQ(flow.unitindex, c.keptUnit);
        EXPECT_EQ(flow.flowtype, c.flowType);
        if (c.keptReference) {
            EXPECT_EQ(flow.volumereference, c.keptReference);
        }
        EXPECT_NEAR(g_projectData.m_substance.temperature.normvalue, 313.0, 1e-9);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// What a field shows is the number sized: a typed number shows again with
// all its digits, only the text counts once the user types, pastes or the
// page starts afresh, and the report prints what the page showed.
TEST_F(WholeRoadTest, WhatAFieldShowsIsTheNumberSized)
{
    static constexpr int32_t kPascalSecond = 2, kSquareMetresPerSecond = 8, kKgPerSecond = 76;
    CPageData& page = *m_view->DataPage();
    const UnitValue& viscosity = g_projectData.m_substance.viscosity;
    // Water at 850 kg/m3 with its viscosity in m2/s.
    const auto enterLiquid = [&](const char* kinematicViscosity) {
        TypeWater(page);
        Choose(page, datapage::IDC_DENSITY_UNIT, 29);
        Type(page, datapage::IDC_DENSITY, "850");
        Choose(page, datapage::IDC_VISCOSITY_UNIT, kSquareMetresPerSecond);
        Type(page, datapage::IDC_VISCOSITY, kinematicViscosity);
    };
    const auto convertedViscosity = [&page] {
        return static_cast<QLabel*>(page.Control(datapage::IDC_VISCOSITY_CALC))->text().toStdString();
    };
    const auto viscosityShown = [&] {
        m_view->OnShowPreselection();
        m_view->OnShowData();
        QCoreApplication::processEvents();
        return FieldText(page, datapage::IDC_VISCOSITY);
    };
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    enterLiquid("0.0000015");
    EXPECT_EQ(viscosityShown(), "0.0000015");
    EXPECT_EQ(convertedViscosity(), "1.275");

    // A fresh page, by New or by another state, holds nothing of the number before.
    const std::function<void()> freshStarts[] = {
        [&] {
            m_boxes.answer = IDNO;
            ASSERT_TRUE(m_frame->Document()->FileNew());
            QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
        },
        [&] {
            Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
            Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_LIQUID);
        },
    };
    for (const auto& freshStart : freshStarts) {
        enterLiquid("0.0000015");
        EXPECT_EQ(viscosityShown(), "0.0000015");
        freshStart();
        enterLiquid("0.000002");
        EXPECT_EQ(viscosityShown(), "0.000002");
        EXPECT_EQ(convertedViscosity(), "1.7");
        EXPECT_EQ(viscosity.value, 0.000002);
        EXPECT_NEAR(viscosity.normvalue, 1.7, 1e-12);
    }

    // The number the field shows, typed or pasted over it, is that number.
    enterLiquid("0.0000015");
    EXPECT_EQ(viscosityShown(), "0.0000015");
    Type(page, datapage::IDC_VISCOSITY, "0.0000015");
    m_view->OnShowPreselection();
    EXPECT_EQ(viscosity.value, 0.0000015);
    m_view->OnShowData();
    QGuiApplication::clipboard()->setText("0.0000025");
    auto* field = static_cast<QLineEdit*>(page.Control(datapage::IDC_VISCOSITY));
    field->setFocus();
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(viscosityShown(), "0.0000025");
    EXPECT_EQ(viscosity.value, 0.0000025);

    // Numbers six decimals would show as 0.0 or round, on the page and in the
    // report, and a German one.
    m_boxes.answer = IDNO;
    ASSERT_TRUE(m_frame->Document()->FileNew());
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    enterLiquid("0.0000002");
    Choose(page, datapage::IDC_FLOW_UNIT, kKgPerSecond);
    Type(page, datapage::IDC_FLOW_MAX, "0.0000004");
    EXPECT_EQ(viscosityShown(), "0.0000002");
    EXPECT_EQ(FieldText(page, datapage::IDC_FLOW_MAX), "0.0000004");
    m_view->OnShowPreselection();
    EXPECT_EQ(viscosity.value, 0.0000002);
    EXPECT_EQ(g_projectData.m_maxFlow.value, 0.0000004);
    const auto reported = [](const char* language) {
        TestApp().SetLanguage(language);
        CReport report;
        SetReportVariables(report, g_projectData, MeterResult(), CReportCommands::DefaultGraphs(), ApplicationTexts());
        TestApp().SetLanguage("en");
        return report.GetVariable("VISC_VAL") + " " + report.GetVariable("FLOW_MAX");
    };
    EXPECT_EQ(reported("en"), "0.0000002 0.0000004");

    m_view->OnShowData();
    Choose(page, datapage::IDC_VISCOSITY_UNIT, kPascalSecond);
    Type(page, datapage::IDC_VISCOSITY, "0.0000088");
    EXPECT_EQ(viscosityShown(), "0.0000088");
    zb::test::SaveScreenshot(m_frame->grab().toImage(), "data-page-small-numbers");
    EXPECT_EQ(reported("en"), "0.0000088 0.0000004");
    m_view->OnShowPreselection();
    TestApp().SetLanguage("de");
    m_view->OnShowData();
    Type(page, datapage::IDC_VISCOSITY, "0,000017642");
    EXPECT_EQ(viscosityShown(), "0,000017642");
    EXPECT_EQ(FieldText(page, datapage::IDC_FLOW_MAX), "0,0000004");
    m_view->OnShowPreselection();
    TestApp().SetLanguage("en");
    EXPECT_EQ(viscosity.value, 0.000017642);
    EXPECT_EQ(reported("de"), "0,000017642 0,0000004");
    m_frame->Document()->SetModifiedFlag(false);
}

// The printed, exported and mailed report shows a process value as the
// page shows it, with all its digits.
TEST_F(WholeRoadTest, TheReportShowsTheNumbersThePageShows)
{
    static constexpr int32_t kPascalSecond = 2;
    SizeFluid([](CPageData& page) {
        TypeWater(page);
        Choose(page, datapage::IDC_VISCOSITY_UNIT, kPascalSecond);
        Type(page, datapage::IDC_VISCOSITY, "0.0010025");
    });
    ASSERT_GE(ClickMarkedRow(), 0);
    const ReportOutputs outputs(*m_frame, m_dialogs);
    const ReportTexts reports = PrintExportAndMail(outputs);
    for (const std::string& text : reports.pdfs)
        zb::test::ExpectInOrder(text, {"Viscosity", "0.0010025"});
    m_frame->Document()->SetModifiedFlag(false);
}

// A meter is listed at its temperature limit however the temperature is
// typed: 350 degrees C in degrees R, F or kelvin lists what it lists in C.
TEST_F(WholeRoadTest, AMeterAtItsTemperatureLimitIsListedHoweverTheTemperatureIsTyped)
{
    static constexpr int32_t kCelsius = 1, kKelvin = 2, kFahrenheit = 3, kRankine = 4;
    const auto listed = [this](int32_t unit, const char* temperature) {
        SizeFluid([&](CPageData& page) {
            TypeWater(page, "50", "1000");
            Choose(page, datapage::IDC_TEMPERATURE_UNIT, unit);
            Type(page, datapage::IDC_TEMPERATURE, temperature);
        });
        return ListRows();
    };
    const std::vector<std::string> inCelsius = listed(kCelsius, "350");
    ASSERT_FALSE(inCelsius.empty());
    for (const auto& [unit, temperature] :
         {std::pair{kKelvin, "623.15"}, {kFahrenheit, "662"}, {kRankine, "1121.67"}}) {
        SCOPED_TRACE(temperature);
        EXPECT_EQ(listed(unit, temperature), inCelsius);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A project value that the field cannot show as it is counts as what the
// field shows: a density of 1e-320 shows 0.0 and is refused before sizing, as
// a typed 0 is; one beyond the doubles is no number, named as found on
// opening, and refused alike.
TEST_F(WholeRoadTest, AValueTheFieldCannotShowIsRefusedAsShown)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    TypeWater(page);
    m_view->OnShowPreselection();
    const fs::path file = zb::test::MakeTempDir("unshown") / "unshown.zbt";
    ASSERT_TRUE(g_projectData.SaveXml(file));
    const std::string saved = zb::test::ReadWholeFile(file);
    const std::string density = "<density value=\"998.200000\"";
    ASSERT_NE(saved.find(density), std::string::npos);
    const struct {
        const char* written;
        const char* shown;
        std::vector<std::string> opening;  // the messages on opening
    } cases[] = {
        {"1e-320", "0.0", {}},
        {"1e999", "", {kRefusedValuesWarning.at("en") + "Density: 1e999 kg/m³\n"}},
    };
    for (const auto& [written, shown, opening] : cases) {
        SCOPED_TRACE(written);
        m_boxes.texts.clear();
        std::string text = saved;
        text.replace(text.find(density), density.size(), std::string("<density value=\"") + written + "\"");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        m_frame->Document()->SetModifiedFlag(false);
        m_dialogs.path = QString::fromStdString(file.string());
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();
        EXPECT_EQ(FieldText(page, datapage::IDC_DENSITY), shown);
        EXPECT_EQ(m_boxes.texts, opening);
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{kIncomplete + "Density must be greater than zero.\n"});
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A saved project reads back as itself: the internal values that are sized
// and compared keep their digits, so that it keeps its result when saved at
// once after opening and sizes as before; so does one that an older version
// saved with six decimals.
TEST_F(WholeRoadTest, ASavedProjectKeepsItsResultAndSizesAsBefore)
{
    CPageData& page = *m_view->DataPage();
    // Hydrogen at 20 degrees C and 0 bar gauge: about 0.08376 kg/m3, internally
    // 0.00008376 kg/dm3, which six decimals change by more than a thousandth.
    SizeFluid([](CPageData& dataPage) {
        Choose(dataPage, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
        Type(dataPage, datapage::IDC_MEDIUM_NAME, "Hydrogen");
        AcceptSelectFluid(dataPage, [](CSelectSubstanceDlg& dialog) {
            TypeInDialog(dialog, kDialogTemperature, "20");
            TypeInDialog(dialog, kDialogPressure, "0");
            EXPECT_GE(
                CProcessInput::SelectByItemData(static_cast<QComboBox*>(dialog.Control(kDialogPressureUnit)), kBar), 0);
            EXPECT_GE(CProcessInput::SelectByItemData(static_cast<QComboBox*>(dialog.Control(kDialogPressureReference)),
                                                      PRESSURE_GAUGE),
                      0);
        });
        Type(dataPage, datapage::IDC_FLOW_MAX, "20");
    });
    ASSERT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
    const double density = g_projectData.m_substance.density.normvalue;
    ASSERT_EQ(FormatDocumentDouble(density), "0.000084");
    const auto validFlows = [] {
        std::vector<std::pair<double, double>> flows;
        for (const MeterResult& result : g_projectData.m_meterResults)
            flows.emplace_back(result.m_minValidFlow, result.m_maxValidFlow);
        return flows;
    };
    const auto sized = validFlows();

    const fs::path file = zb::test::MakeTempDir("readback") / "hydrogen.zbt";
    m_dialogs.path = QString::fromStdString(file.string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    const std::string saved = zb::test::ReadWholeFile(file);
    ASSERT_NE(saved.find("<result"), std::string::npos);
    // What an older version wrote: every internal value with six decimals.
    std::string older = saved;
    const std::string normvalue = "normvalue=\"";
    for (std::size_t at = older.find(normvalue); at != std::string::npos; at = older.find(normvalue, at + 1)) {
        const std::size_t begin = at + normvalue.size();
        const std::size_t end = older.find('"', begin);
        older.replace(begin, end - begin,
                      FormatDocumentDouble(ParseDocumentNumber(older.substr(begin, end - begin)).value()));
    }
    ASSERT_NE(older.find("normvalue=\"0.000084\""), std::string::npos);

    for (const auto& [name, text] : {std::pair{"saved now", saved}, {"saved by an older version", older}}) {
        SCOPED_TRACE(name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        m_frame->Document()->SetModifiedFlag(false);
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_frame->Document()->FileSave());
        EXPECT_NE(zb::test::ReadWholeFile(file).find("<result"), std::string::npos);
        EXPECT_DOUBLE_EQ(g_projectData.m_substance.density.normvalue, density);

        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QCoreApplication::processEvents();
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        EXPECT_EQ(validFlows(), sized);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A density typed with more digits than six decimals hold is saved and read
// back as typed, not 4 % more.
TEST_F(WholeRoadTest, ATypedDensityReadsBackAsTyped)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    EnterFluidAndFlow(page, AGGREGATE_GAS, "Helium", FLOWTYPE_MASS, 74, "100");
    Choose(page, datapage::IDC_DENSITY_UNIT, 29);
    Type(page, datapage::IDC_DENSITY, "0.0125");
    m_view->OnShowPreselection();
    const double density = g_projectData.m_substance.density.normvalue;
    const fs::path file = zb::test::MakeTempDir("helium") / "helium.zbt";
    m_dialogs.path = QString::fromStdString(file.string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    EXPECT_EQ(g_projectData.m_substance.density.normvalue, density);
    EXPECT_NEAR(g_projectData.m_substance.density.normvalue, 0.0000125, 1e-18);
    m_frame->Document()->SetModifiedFlag(false);
}

// A meter type that takes only liquids is refused for a gas project, which
// stays as it was; a gas found by "Select fluid/gas" on its liquid page is
// not taken.
TEST_F(WholeRoadTest, AMeterTypeForLiquidsOnlyKeepsAGasProject)
{
    CPagePreselection& types = *m_view->PreselectionPage();
    QTest::mouseClick(types.Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    EnterFluidAndFlow(page, AGGREGATE_GAS, "Air", FLOWTYPE_VOLUME, 7, "1000");
    m_view->OnShowPreselection();
    m_view->OnShowData();
    QCoreApplication::processEvents();
    const std::map<int, std::string> gasPage = DataPageState(page);
    m_view->OnShowPreselection();
    const SubstanceData gas = g_projectData.m_substance;
    const FlowValue flow = g_projectData.m_maxFlow;
    const std::string refusal = ApplicationTexts().Text(IDS_ERROR_ONLY_LIQUIDS);

    m_boxes.texts.clear();
    QTest::mouseClick(types.Button(1), Qt::LeftButton);
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&types));
    m_view->OnShowMeters();
    EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&types));
    EXPECT_EQ(m_boxes.texts, (std::vector<std::string>{refusal, refusal}));
    EXPECT_TRUE(g_projectData.m_substance.IsEqual(gas));
    EXPECT_TRUE(g_projectData.m_maxFlow.IsEqual(flow));

    QTest::mouseClick(types.Button(0), Qt::LeftButton);
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
    QCoreApplication::processEvents();
    EXPECT_EQ(DataPageState(page), gasPage);
    m_view->OnShowPreselection();
    EXPECT_TRUE(g_projectData.m_substance.IsEqual(gas));
    EXPECT_EQ(g_projectData.m_substance.aggregate, AGGREGATE_GAS);

    // A liquid for these meters, and then air found by its name.
    m_view->OnShowData();
    EnterFluidAndFlow(page, AGGREGATE_LIQUID, "Water", FLOWTYPE_MASS, 74, "1000");
    m_view->OnShowPreselection();
    QTest::mouseClick(types.Button(1), Qt::LeftButton);
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
    QCoreApplication::processEvents();
    Type(page, datapage::IDC_MEDIUM_NAME, "Air");
    const std::map<int, std::string> liquidPage = DataPageState(page);
    m_boxes.texts.clear();
    AcceptSelectFluid(page, [](CSelectSubstanceDlg&) {});
    EXPECT_EQ(m_boxes.texts, std::vector<std::string>{ApplicationTexts().Text(IDS_ERROR_ONLY_LIQUIDS_GAS_FOUND)});
    EXPECT_EQ(DataPageState(page), liquidPage);
    m_view->OnShowPreselection();
    EXPECT_EQ(g_projectData.m_substance.aggregate, AGGREGATE_LIQUID);
    m_frame->Document()->SetModifiedFlag(false);
}

// Air at -0.513 bar gauge is 0.5 bar absolute, the least pressure of its
// range: "Select fluid/gas" takes it as it takes 0.5 bar absolute, and the
// page keeps it as typed. Below that range it is refused, the input shown
// with the digits that tell it from the limit.
TEST_F(WholeRoadTest, SelectFluidTakesAirAtItsLeastPressureTypedAsGauge)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    QCoreApplication::processEvents();
    Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
    Type(page, datapage::IDC_MEDIUM_NAME, "Air");
    Type(page, datapage::IDC_TEMPERATURE, "20");
    Choose(page, datapage::IDC_PRESSURE_UNIT, kBar);
    const std::string refusal = "Pressure out of the valid range.\nMin. 0.50 bar abs. to max. 100.00 bar abs. (Input ";
    const struct {
        const char* gauge;
        std::string status;
    } refused[] = {{"-0.6", refusal + "0.41 bar abs.)"}, {"-0.5131", refusal + "0.4999 bar abs.)"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.gauge);
        Choose(page, datapage::IDC_PRESSURE_REF, PRESSURE_GAUGE);
        Type(page, datapage::IDC_PRESSURE, r.gauge);
        AnswerSelectFluid(
            page,
            [&r](CSelectSubstanceDlg& dialog) {
                EXPECT_EQ(static_cast<QLabel*>(dialog.Control(kDialogStatus))->text().toStdString(), r.status);
                EXPECT_FALSE(dialog.Control(kDialogAccept)->isEnabled());
            },
            kDialogCancel);
        EXPECT_EQ(FieldText(page, datapage::IDC_PRESSURE), r.gauge);
        EXPECT_EQ(FieldText(page, datapage::IDC_DENSITY), "");
    }

    // The same pressure gauge and absolute: both taken, with the same density.
    std::vector<std::string> densities;
    for (const auto& [reference, pressure] : {std::pair{PRESSURE_GAUGE, "-0.513"}, {PRESSURE_ABSOLUTE, "0.5"}}) {
        SCOPED_TRACE(pressure);
        Choose(page, datapage::IDC_PRESSURE_REF, reference);
        Type(page, datapage::IDC_PRESSURE, pressure);
        m_boxes.texts.clear();
        AcceptSelectFluid(page, [](CSelectSubstanceDlg& dialog) {
            EXPECT_EQ(static_cast<QLabel*>(dialog.Control(kDialogStatus))->text().toStdString(),
                      "Calculation successful");
        });
        EXPECT_TRUE(m_boxes.texts.empty());
        EXPECT_EQ(FieldText(page, datapage::IDC_MEDIUM_NAME), "Air");
        EXPECT_EQ(FieldText(page, datapage::IDC_PRESSURE), pressure);
        EXPECT_EQ(ListChoice(page, datapage::IDC_PRESSURE_REF), reference);
        densities.push_back(FieldText(page, datapage::IDC_DENSITY));
        m_view->OnShowPreselection();
        EXPECT_NEAR(g_projectData.m_substance.pressure.normvalue, 0.5, 1e-12);
        // Air at 20 degrees C and 0.5 bar absolute, in kg/m3.
        EXPECT_NEAR(g_projectData.m_substance.density.value, 0.594, 0.005);
        m_view->OnShowData();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(densities[0], densities[1]);
    m_frame->Document()->SetModifiedFlag(false);
}

// A project value in a unit that the lists do not offer keeps its meaning:
// another edition's unit row is converted into the unit shown, a user unit
// stays one, and "Select fluid/gas" gets the temperature and the pressure
// converted into units it shows.
TEST_F(WholeRoadTest, AValueInAUnitTheListsLackKeepsItsMeaning)
{
    QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    EnterFluidAndFlow(page, AGGREGATE_GAS, "Air", FLOWTYPE_MASS, 74, "100");
    m_view->OnShowPreselection();
    const auto setUnit = [](UnitValue& value, double number, int32_t index, const char* name, double factor,
                            double offset) {
        value.value = number;
        value.unitindex = index;
        value.unitname = name;
        value.conversionfactor = factor;
        value.conversionoffset = offset;
    };
    const fs::path file = zb::test::MakeTempDir("units") / "units.zbt";
    const auto saveAndOpen = [&] {
        ASSERT_TRUE(g_projectData.SaveXml(file));
        m_frame->Document()->SetModifiedFlag(false);
        m_dialogs.path = QString::fromStdString(file.string());
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();
    };

    // Rows of the unit table that the lists leave out: g/h, degrees Reaumur, uPa.s.
    setUnit(g_projectData.m_maxFlow, 5000000.0, 11, "g/h", 0.001, 0.0);
    setUnit(g_projectData.m_substance.temperature, 16.0, 5, "°Ré", 1.25, 273.0);
    setUnit(g_projectData.m_substance.viscosity, 18.1, 9, "µPa.s", 0.001, 0.0);
    saveAndOpen();
    m_view->OnShowPreselection();
    EXPECT_NEAR(g_projectData.m_maxFlow.normvalue, 5000.0, 1e-9);
    EXPECT_NEAR(g_projectData.m_substance.temperature.normvalue, 293.0, 1e-9);
    EXPECT_NEAR(g_projectData.m_substance.viscosity.normvalue, 0.0181, 1e-12);

    // User units, as another installation's project brings them.
    setUnit(g_projectData.m_substance.temperature, 68.0, 0, "* degF", 5.0 / 9.0, 255.22222222222223);
    setUnit(g_projectData.m_substance.pressure, 50.0, 0, "* kPa(a)", 0.01, 0.0);
    g_projectData.m_substance.pressurereference = PRESSURE_ABSOLUTE;
    saveAndOpen();
    EXPECT_EQ(static_cast<QComboBox*>(page.Control(datapage::IDC_TEMPERATURE_UNIT))->currentText(), "* degF");
    AcceptSelectFluid(page, [](CSelectSubstanceDlg& dialog) {
        const auto shown = [&dialog](int field, int list) {
            return static_cast<QLineEdit*>(dialog.Control(field))->text().toStdString() + " " +
                static_cast<QComboBox*>(dialog.Control(list))->currentText().toStdString();
        };
        EXPECT_EQ(shown(kDialogTemperature, kDialogTemperatureUnit), "20.0 °C");
        EXPECT_EQ(shown(kDialogPressure, kDialogPressureUnit), "0.5 bar");
    });
    m_view->OnShowPreselection();
    const SubstanceData& air = g_projectData.m_substance;
    EXPECT_NEAR(air.temperature.normvalue, 293.0, 1e-9);
    EXPECT_NEAR(air.pressure.normvalue, 0.5, 1e-9);
    // Air at 20 degrees C and 0.5 bar absolute, in kg/m3.
    EXPECT_NEAR(air.density.value, 0.59, 0.02);

    // The ends of a double, and a user unit with a long name: shown, refused
    // before sizing where they are no finite number, saved and opened again.
    setUnit(g_projectData.m_maxFlow, DBL_MAX, 11, "g/h", DBL_MAX, 0.0);
    setUnit(g_projectData.m_substance.temperature, -DBL_MAX, 5, "°Ré", 1.25, DBL_MAX);
    setUnit(g_projectData.m_substance.viscosity, DBL_TRUE_MIN, 9, "µPa.s", DBL_TRUE_MIN, 0.0);
    setUnit(g_projectData.m_substance.pressure, 1e300, 0, std::string(100000, 'p').c_str(), 1e-300, 0.0);
    for (int round = 0; round < 2; ++round) {
        saveAndOpen();
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        EXPECT_EQ(m_boxes.texts.size(), 1u);
        m_view->OnShowPreselection();
        EXPECT_EQ(g_projectData.m_substance.pressure.value, 1e300);
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A project's user unit with a long name, opened before the data page was
// ever shown: the page still fits a small screen, and the unit's list shows
// the name whole when opened. Sized to the name, the list made the window as
// wide as the name.
TEST_F(WholeRoadTest, AUserUnitWithALongNameLeavesThePageOnASmallScreen)
{
    constexpr int kSmallScreenWidth = 1280;
    const std::string name = "* kPa (a) as the plant's data sheet 4711 gives it for the inlet flange of meter run 4";
    CProjectData project = zb::test::WaterSizingProject();
    project.m_meterType = 1;
    project.m_substance.pressure = zb::test::MakeUnitValue(100.0, 1.0, name.c_str(), 0, 0.01);
    project.m_substance.pressurereference = PRESSURE_ABSOLUTE;
    const fs::path file = zb::test::MakeTempDir("long-unit") / "long-unit.zbt";
    ASSERT_TRUE(project.SaveXml(file));
    m_dialogs.path = QString::fromStdString(file.string());
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    CPageData& page = *m_view->DataPage();
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
    QCoreApplication::processEvents();

    auto* list = static_cast<QComboBox*>(page.Control(datapage::IDC_PRESSURE_UNIT));
    ASSERT_EQ(list->currentText().toStdString(), name);
    EXPECT_LE(m_frame->minimumSizeHint().width(), kSmallScreenWidth);
    EXPECT_LE(m_frame->sizeHint().width(), kSmallScreenWidth);
    list->showPopup();
    QCoreApplication::processEvents();
    EXPECT_GE(list->view()->window()->width(), list->fontMetrics().horizontalAdvance(list->currentText()));
    list->hidePopup();
    m_frame->Document()->SetModifiedFlag(false);
}

// A value whose unit index names another row than its saved name and
// conversion (as another edition's file may) is shown, sized and saved again
// in the unit that its name and conversion describe: that row of the table
// when there is one, else a user unit; a result sized for it stays.
TEST_F(WholeRoadTest, AUnitSavedUnderAnotherRowsIndexIsTheOneItsNameAndFactorDescribe)
{
    constexpr int32_t kFahrenheit = 3, kLbPerHour = 78;
    SizeFluid([](CPageData& page) {
        TypeWater(page, "1", "100");
        Choose(page, datapage::IDC_FLOW_UNIT, kLbPerHour);
        Choose(page, datapage::IDC_TEMPERATURE_UNIT, kFahrenheit);
        Type(page, datapage::IDC_TEMPERATURE, "68");
    });
    ASSERT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
    const fs::path folder = zb::test::MakeTempDir("unit-index");
    m_dialogs.path = QString::fromStdString((folder / "right.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    const std::string right = zb::test::ReadWholeFile(folder / "right.zbt");
    ASSERT_NE(right.find("<result"), std::string::npos);
    ASSERT_NE(ElementLine(right, "maxflow").find("unitname=\"lb/h\" unitindex=\"78\""), std::string::npos);
    ASSERT_NE(ElementLine(right, "temperature").find("unitname=\"°F\" unitindex=\"3\""), std::string::npos);

    CPageData& page = *m_view->DataPage();
    const struct {
        const char* what;
        const char* element;
        int field;
        int list;
        const char* index;  // saved in place of the right one
        const char* offset;  // saved in place of the row's, or null
        const char* shownUnit;
        double shown;
        double internal;
        const char* savedUnit;  // as the file is saved again
    } cases[] = {
        {"lb/h under the index of kg/h", "maxflow", datapage::IDC_FLOW_MAX, datapage::IDC_FLOW_UNIT, "74", nullptr,
         "lb/h", 100.0, 45.359237, "unitname=\"lb/h\" unitindex=\"78\""},
        {"degrees F under the index of degrees C", "temperature", datapage::IDC_TEMPERATURE,
         datapage::IDC_TEMPERATURE_UNIT, "1", nullptr, "°F", 68.0, 293.0, "unitname=\"°F\" unitindex=\"3\""},
        // Counted from 273.15 K: no row of the table converts so.
        {"degrees F from 273.15 K under the index of degrees C", "temperature", datapage::IDC_TEMPERATURE,
         datapage::IDC_TEMPERATURE_UNIT, "1", "255.37222222222223", "* °F", 68.0, 293.15,
         "unitname=\"* °F\" unitindex=\"0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = WithAttribute(right, c.element, "unitindex", c.index);
        if (c.offset)
            text = WithAttribute(text, c.element, "conversionoffset", c.offset);
        const fs::path file = folder / "index.zbt";
        m_dialogs.path = WrittenProject(file, text);
        m_boxes.texts.clear();
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        EXPECT_TRUE(m_boxes.texts.empty());
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();
        EXPECT_EQ(static_cast<QComboBox*>(page.Control(c.list))->currentText().toStdString(), c.shownUnit);
        EXPECT_DOUBLE_EQ(std::stod(FieldText(page, c.field)), c.shown);

        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        const UnitValue& sized = std::string(c.element) == "maxflow"
            ? static_cast<const UnitValue&>(g_projectData.m_maxFlow)
            : g_projectData.m_substance.temperature;
        EXPECT_NEAR(sized.normvalue, c.internal, 1e-9);
        ASSERT_TRUE(m_frame->Document()->FileSave());
        const std::string again = zb::test::ReadWholeFile(file);
        EXPECT_NE(ElementLine(again, c.element).find(c.savedUnit), std::string::npos) << ElementLine(again, c.element);
        EXPECT_EQ(LinesBeside(again, {c.element}), LinesBeside(right, {c.element}));
        if (!c.offset) {
            EXPECT_NE(g_projectData.ValidSelectedResult(), nullptr);
            EXPECT_TRUE(again == right) << ElementLine(again, c.element);
        }
    }
    m_frame->Document()->SetModifiedFlag(false);
}

// A value whose unit cannot be read (a factor of 0, not a number, infinite,
// text or negative, under an index that names no row) is not taken: the file
// opens with one message naming every such value with its number in the
// program's language, their fields stay empty and
// the sizing refuses them whichever way it is reached. Every other value and
// unit and the customer data stay as the file had them; a result sized for
// the unreadable value is dropped.
TEST_F(WholeRoadTest, AValueWhoseUnitCannotBeReadIsNamedOnOpeningAndRefusedBeforeSizing)
{
    SizeWater("1", "1000");
    ASSERT_GE(ClickRow([](const MeterResult&) { return true; }), 0);
    g_projectData.m_commission.m_customer = "Müller & Co.\r\nHof 1";
    g_projectData.m_commission.m_tagNo = "FT-7";
    const fs::path folder = zb::test::MakeTempDir("unreadable");
    m_dialogs.path = QString::fromStdString((folder / "right.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    const std::string right = zb::test::ReadWholeFile(folder / "right.zbt");
    ASSERT_NE(right.find("<result"), std::string::npos);

    const std::map<std::string, int> fields = {{"temperature", datapage::IDC_TEMPERATURE},
                                               {"density", datapage::IDC_DENSITY},
                                               {"maxflow", datapage::IDC_FLOW_MAX}};
    struct Edit {
        std::string element, attribute, value;
    };
    const struct {
        const char* what;
        const char* language;
        std::vector<Edit> edits;
        std::string named;  // the values as the message names them
        std::vector<unsigned> refusals;
    } cases[] = {
        {"density factor 0",
         "en",
         {{"density", "conversionfactor", "0"}},
         "Density: 998.2 kg/m³\n",
         {IDS_ERROR_NO_DENSITY}},
        {"user unit's density factor 0",
         "en",
         {{"density", "unitname", "* kg/m3"}, {"density", "unitindex", "0"}, {"density", "conversionfactor", "0"}},
         "Density: 998.2 * kg/m3\n",
         {IDS_ERROR_NO_DENSITY}},
        {"density factor nan",
         "en",
         {{"density", "conversionfactor", "nan"}},
         "Density: 998.2 kg/m³\n",
         {IDS_ERROR_NO_DENSITY}},
        {"density factor inf",
         "en",
         {{"density", "conversionfactor", "inf"}},
         "Density: 998.2 kg/m³\n",
         {IDS_ERROR_NO_DENSITY}},
        {"density factor text",
         "en",
         {{"density", "conversionfactor", "kg"}},
         "Density: 998.2 kg/m³\n",
         {IDS_ERROR_NO_DENSITY}},
        {"density factor negative",
         "en",
         {{"density", "conversionfactor", "-0.001"}},
         "Density: 998.2 kg/m³\n",
         {IDS_ERROR_NO_DENSITY}},
        {"flow factor 0 with an offset",
         "en",
         {{"maxflow", "conversionfactor", "0"}, {"maxflow", "conversionoffset", "5"}},
         "Maximum flow: 1000.0 kg/h\n",
         {IDS_ERROR_NO_FLOW}},
        {"flow factor nan",
         "en",
         {{"maxflow", "conversionfactor", "nan"}},
         "Maximum flow: 1000.0 kg/h\n",
         {IDS_ERROR_NO_FLOW}},
        {"flow factor inf",
         "en",
         {{"maxflow", "conversionfactor", "inf"}},
         "Maximum flow: 1000.0 kg/h\n",
         {IDS_ERROR_NO_FLOW}},
        {"flow factor text",
         "en",
         {{"maxflow", "conversionfactor", "kg/h"}},
         "Maximum flow: 1000.0 kg/h\n",
         {IDS_ERROR_NO_FLOW}},
        {"flow factor negative",
         "en",
         {{"maxflow", "conversionfactor", "-1"}},
         "Maximum flow: 1000.0 kg/h\n",
         {IDS_ERROR_NO_FLOW}},
        {"temperature factor 0",
         "en",
         {{"temperature", "conversionfactor", "0"}},
         "Temperature: 20.0 °C\n",
         {IDS_ERROR_NO_TEMPERATURE}},
        {"density and flow, in German",
         "de",
         {{"density", "conversionfactor", "0"}, {"maxflow", "conversionfactor", "-1"}},
         "Dichte: 998,2 kg/m³\nMaximaldurchfluss: 1000,0 kg/h\n",
         {IDS_ERROR_NO_FLOW, IDS_ERROR_NO_DENSITY}},
    };
    CPageData& page = *m_view->DataPage();
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The page is left before the language changes: its fields read in their own.
        m_view->OnShowPreselection();
        TestApp().SetLanguage(c.language);
        std::string text = right;
        std::set<std::string> elements;
        for (const Edit& edit : c.edits) {
            // An index and a label that name one row would give the value its unit.
            text = WithAttribute(WithAttribute(text, edit.element, "unitindex", "0"), edit.element, edit.attribute,
                                 edit.value);
            elements.insert(edit.element);
        }
        m_dialogs.path = WrittenProject(folder / (std::to_string(++opened) + ".zbt"), text);
        m_boxes.texts.clear();
        ASSERT_TRUE(m_frame->Document()->FileOpen());
        EXPECT_EQ(m_boxes.texts, std::vector<std::string>{kRefusedValuesWarning.at(c.language) + c.named});
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();
        for (const std::string& element : elements)
            EXPECT_EQ(FieldText(page, fields.at(element)), "") << element;
        EXPECT_EQ(g_projectData.ValidSelectedResult(), nullptr);

        // Refused as opened, from the data page and from another page.
        std::string refusal = ApplicationTexts().Text(IDS_ERROR_INCOMPLETE_SUBSTANCE) + "\n\n";
        for (const unsigned id : c.refusals)
            refusal += ApplicationTexts().Text(id) + "\n";
        const std::optional<MeterInputRefusal> asOpened = CheckInputsForMeters(g_projectData, ApplicationTexts());
        EXPECT_EQ(asOpened ? asOpened->text : std::string(), refusal);
        m_boxes.texts.clear();
        ClickCalculateMeters(page);
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        m_view->OnShowPreselection();
        m_view->OnShowMeters();
        EXPECT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_view->PreselectionPage()));
        EXPECT_EQ(m_boxes.texts, (std::vector<std::string>{refusal, refusal}));

        const fs::path again = folder / (std::to_string(opened) + "-again.zbt");
        m_dialogs.path = QString::fromStdString(again.string());
        ASSERT_TRUE(m_frame->Document()->FileSaveAs());
        const std::string saved = zb::test::ReadWholeFile(again);
        EXPECT_EQ(saved.find("<result"), std::string::npos);
        EXPECT_EQ(LinesBeside(saved, elements), LinesBeside(text, elements));
        m_view->OnShowData();
    }
    m_view->OnShowPreselection();
    TestApp().SetLanguage("en");
    m_frame->Document()->SetModifiedFlag(false);
}

// A gas entered in units other than the defaults (68 degrees F, 100 psi
// gauge, 0.0000151 m2/s, 1000 m3/h "operation") keeps every number, unit and
// reference on every way through the page, and the sizing takes them.
TEST_F(WholeRoadTest, AGasInOtherUnitsKeepsEveryInputOnEveryWayThroughThePage)
{
    constexpr int32_t kFahrenheit = 3, kPsi = 6, kKgPerM3 = 29, kSquareMetresPerSecond = 8, kGasM3PerHour = 7;
    CPagePreselection& types = *m_view->PreselectionPage();
    QTest::mouseClick(types.Button(0), Qt::LeftButton);
    CPageData& page = *m_view->DataPage();
    QCoreApplication::processEvents();
    Choose(page, datapage::IDC_AGGREGATE, AGGREGATE_GAS);
    const struct {
        int list;
        int32_t itemData;
    } choices[] = {
        {datapage::IDC_TEMPERATURE_UNIT, kFahrenheit},   {datapage::IDC_PRESSURE_UNIT, kPsi},
        {datapage::IDC_PRESSURE_REF, PRESSURE_GAUGE},    {datapage::IDC_DENSITY_UNIT, kKgPerM3},
        {datapage::IDC_DENSITY_REF, REFERENCE_STANDARD}, {datapage::IDC_VISCOSITY_UNIT, kSquareMetresPerSecond},
        {datapage::IDC_FLOW_TYPE, FLOWTYPE_VOLUME},      {datapage::IDC_VOLUME_REF, REFERENCE_OPERATING},
        {datapage::IDC_FLOW_UNIT, kGasM3PerHour}};
    for (const auto& c : choices)
        Choose(page, c.list, c.itemData);
    for (const auto& [field, text] : {std::pair{datapage::IDC_MEDIUM_NAME, "Air"},
                                      {datapage::IDC_TEMPERATURE, "68"},
                                      {datapage::IDC_PRESSURE, "100"},
                                      {datapage::IDC_DENSITY, "1.293"},
                                      {datapage::IDC_VISCOSITY, "0.0000151"},
                                      {datapage::IDC_MOL_WEIGHT, "28.96"},
                                      {datapage::IDC_RATIO_HEATS, "1.4"},
                                      {datapage::IDC_COMP_FACTOR, "1"},
                                      {datapage::IDC_FLOW_MAX, "1000"}})
        Type(page, field, text);
    m_view->OnShowPreselection();
    const SubstanceData entered = g_projectData.m_substance;
    const FlowValue flow = g_projectData.m_maxFlow;
    ASSERT_EQ(entered.viscosity.value, 0.0000151);
    ASSERT_EQ(flow.unitindex, kGasM3PerHour);

    // What "Accept values" keeps; the fluid's density and viscosity are the
    // lookup's, as it is there for.
    const auto expectKept = [&](const char* way, bool lookedUp) {
        SCOPED_TRACE(way);
        const SubstanceData& s = g_projectData.m_substance;
        const FlowValue& f = g_projectData.m_maxFlow;
        for (const auto& [now, then] : {std::pair{&s.temperature, &entered.temperature},
                                        {&s.pressure, &entered.pressure},
                                        {static_cast<const UnitValue*>(&f), static_cast<const UnitValue*>(&flow)}}) {
            EXPECT_EQ(now->value, then->value) << then->unitname;
            EXPECT_EQ(now->unitindex, then->unitindex) << then->unitname;
            // A volume flow's mass follows the density, which a lookup replaces.
            if (!lookedUp || now != &f) {
                EXPECT_DOUBLE_EQ(now->normvalue, then->normvalue) << then->unitname;
            }
        }
        EXPECT_EQ(s.pressurereference, PRESSURE_GAUGE);
        EXPECT_EQ(f.flowtype, FLOWTYPE_VOLUME);
        EXPECT_EQ(f.volumereference, REFERENCE_OPERATING);
        EXPECT_EQ(s.aggregate, AGGREGATE_GAS);
        if (lookedUp)
            return;
        EXPECT_TRUE(s.IsEqual(entered));
        EXPECT_EQ(s.viscosity.value, entered.viscosity.value);
        EXPECT_EQ(s.viscosity.unitindex, kSquareMetresPerSecond);
        EXPECT_EQ(s.densityreference, REFERENCE_STANDARD);
    };
    const auto enterPage = [&] {
        m_view->OnShowData();
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(&page));
        QCoreApplication::processEvents();
    };

    enterPage();
    m_view->OnShowPreselection();
    expectKept("another page and back", false);

    enterPage();
    AnswerSelectFluid(
        page, [](CSelectSubstanceDlg&) {}, kDialogCancel);
    m_view->OnShowPreselection();
    expectKept("Cancel", false);

    m_boxes.texts.clear();
    QTest::mouseClick(types.Button(1), Qt::LeftButton);
    EXPECT_EQ(m_boxes.texts.size(), 1u);
    QTest::mouseClick(types.Button(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    m_view->OnShowPreselection();
    expectKept("another meter type and back", false);

    m_dialogs.path = QString::fromStdString((zb::test::MakeTempDir("ways") / "ways.zbt").string());
    ASSERT_TRUE(m_frame->Document()->FileSaveAs());
    ASSERT_TRUE(m_frame->Document()->FileOpen());
    QCoreApplication::processEvents();
    m_view->OnShowPreselection();
    expectKept("saved and opened", false);

    enterPage();
    AcceptSelectFluid(page, [](CSelectSubstanceDlg&) {});
    ClickCalculateMeters(page);
    ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
    expectKept("Accept values, then sizing", true);
    // The sizing takes 20 degrees C, 100 psi gauge and the operating volume.
    const SubstanceData& s = g_projectData.m_substance;
    EXPECT_NEAR(s.temperature.normvalue, 293.0, 1e-9);
    EXPECT_NEAR(s.pressure.normvalue, 100 * 0.0689475729316836 + 1.013, 1e-9);
    QCoreApplication::processEvents();
    QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
    EXPECT_FALSE(g_projectData.m_meterResults.empty());
    EXPECT_FALSE(g_projectData.InputChanged());
    m_frame->Document()->SetModifiedFlag(false);
}

}  // namespace
