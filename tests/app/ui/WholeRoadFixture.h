#pragma once
// The main window of the real start-up driven as a user would, with the real
// core server and both sample databases: the fixture and the steps that the
// whole-road tests share.
#include "MainWindowTestSupport.h"

#include "app/document/DocumentNumbers.h"
#include "app/model/CProjectData.h"
#include "app/reports/CReportCommands.h"
#include "app/reports/ReportVariables.h"
#include "app/sizing/CoreInterface.h"
#include "app/sizing/MeterInputCheck.h"
#include "app/sizing/ResultCurves.h"
#include "app/sizing/ResultMarking.h"
#include "app/ui/CChooseGraphs.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CMainToolBar.h"
#include "app/ui/CPageData.h"
#include "app/ui/CPageMeters.h"
#include "app/ui/CPagePreselection.h"
#include "app/ui/CResultListCtrl.h"
#include "app/ui/CResultRowDelegate.h"
#include "app/ui/CZentrobaltDoc.h"
#include "app/ui/CZentrobaltView.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DataPageControlIds.h"
#include "app/ui/DocumentDialogService.h"
#include "common/graph/CGraphCtrl.h"
#include "common/numbertext/NumberText.h"
#include "core/RecordingMessageBoxService.h"
#include "core/proxy/ZentrobaltCoreProxy.h"
#include "core/server/CoreRegistration.h"
#include "framework/ApplicationTexts.h"
#include "physical/controls/CSelectSubstanceDlg.h"
#include "platform/mapi/CMailSession.h"
#include "reports/lib/CReport.h"
#include "support/ChildProcess.h"
#include "support/FileContents.h"
#include "support/MailRecorder.h"
#include "support/OtherUser.h"
#include "support/QtTestSupport.h"
#include "support/SizingRequest.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QScreen>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <signal.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

class FakeDialogs : public zb::DocumentDialogService {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString& folder) override
    {
        starts.push_back(folder.toStdString());
        return path;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString& suggested) override
    {
        starts.push_back(suggested.toStdString());
        return path;
    }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }

    std::optional<QString> path;
    std::vector<std::string> starts;  // where each dialog was told to start
};

// Answers the questions as told and records every box.
class AnsweringBoxes : public zb::MessageBoxService {
public:
    int Show(std::string_view text, std::string_view, unsigned) override
    {
        texts.emplace_back(text);
        if (whileShown)
            whileShown();
        return answer;
    }
    std::vector<std::string> texts;
    std::function<void()> whileShown;  // what happens on screen while the box is up
    int answer = IDOK;
};

// While it lives, a modal dialog that a command should not have opened is
// closed, so that the test goes on to its checks instead of waiting.
class ModalDialogCloser {
public:
    ModalDialogCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

// While it lives, the report commands write where a test reads: the printer
// into a file, the PDF to the path that the save dialog answers, and mail to
// a launcher that records it with copies of its attachments: the record is
// whole once it is there, and it may come after the command has returned.
class ReportOutputs {
public:
    ReportOutputs(CMainFrame& frame, FakeDialogs& dialogs)
    {
        ::setenv(CMailSession::kLauncherVariable, zb::test::WriteRecordingLauncher(mail, 0).c_str(), 1);
        frame.ReportCommands().MailSession().LoadMapi();
        TestApp().Printer().setOutputFileName(QString::fromStdString(printed.string()));
        dialogs.path = QString::fromStdString(exported.string());
    }
    ~ReportOutputs()
    {
        ::unsetenv(CMailSession::kLauncherVariable);
        TestApp().Printer().setOutputFileName({});
    }
    ReportOutputs(const ReportOutputs&) = delete;
    ReportOutputs& operator=(const ReportOutputs&) = delete;

    const fs::path folder = zb::test::MakeTempDir("outputs");
    const fs::path printed = folder / "printed.pdf";
    const fs::path exported = folder / "exported.pdf";
    const fs::path mail = folder / "mail";
    bool Mailed() const { return fs::exists(mail / "argv"); }
    fs::path MailAttachment(const char* name) const { return mail / "attached" / name; }
};

std::string PdfText(const fs::path& pdf);

// The "Choose graphs" dialog answered with OK, the graphs unchanged.
int PressOk(CChooseGraphs& dialog);

// Types water into the data page: 20 degrees C, 1 bar gauge, 998.2 kg/m3
// (operating), 1.002 mPa s, 1000 kg/h, or the pressure and flow given.
void TypeWater(CPageData& page, const char* pressure = "1", const char* maxFlow = "1000");

// What the data page shows: every list's choice, every field's and label's
// text, and whether each control is shown.
std::map<int, std::string> DataPageState(CPageData& page);

void Choose(CPageData& page, int list, int32_t itemData);

void Type(CPageData& page, int field, const char* text);

// The warning that names the values a project file opens without, by language; the values follow.
inline const std::map<std::string, std::string> kRefusedValuesWarning = {
    {"en",
     "These values in the project cannot be read as numbers in their units, so they were not taken. Please enter "
     "them again:\n\n"},
    {"de",
     "Diese Werte im Projekt können nicht als Zahlen in ihren Einheiten gelesen werden, daher wurden sie nicht "
     "übernommen. Bitte geben Sie sie neu ein:\n\n"}};

inline const std::string kIncomplete = "The data of the medium is incomplete.\nPlease correct the following items:\n\n";

void ClickCalculateMeters(CPageData& page);

// Empties the field as a user does, types the text and leaves it with Tab.
void Retype(CPageData& page, int field, const char* text);

// The controls of "Select fluid/gas" and the unit ID of bar.
constexpr int kDialogTemperature = 1004, kDialogTemperatureUnit = 1005, kDialogPressure = 1006,
              kDialogPressureUnit = 1007, kDialogPressureReference = 1015, kDialogStatus = 1046, kDialogAccept = 1,
              kDialogCancel = 2;
constexpr int32_t kBar = 2;

// Types the text into a number field of "Select fluid/gas" in place of its own.
void TypeInDialog(CSelectSubstanceDlg& dialog, int id, const char* text);

// Clicks "?" beside the name and, once "Select fluid/gas" is up, lets
// change() work on it and presses "Accept values", which must close it, or
// "Cancel".
void AnswerSelectFluid(CPageData& page, const std::function<void(CSelectSubstanceDlg&)>& change, int button);

void AcceptSelectFluid(CPageData& page, const std::function<void(CSelectSubstanceDlg&)>& change);

// Chooses air in "Select fluid/gas" at 20 degrees C and 10 bar gauge, and
// types its molecular weight and ratio of specific heats and 500 kg/h.
void SelectAir(CPageData& page);

// A fluid as the user enters it, by mass flow in kg/h and its density in kg/m3.
struct TypedFluid {
    int32_t state;
    const char* name;
    const char* temperature;
    int32_t pressureReference;
    const char* pressure;
    int32_t densityReference;
    const char* density;
    const char* viscosity;
    const char* maxFlow;
    const char* ratioOfHeats = "";  // a gas's
    const char* molecularWeight = "";
};

// A gas at 20 degrees C, its density at standard conditions, and 100 kg/h.
TypedFluid Gas(const char* name, int32_t pressureReference, const char* pressure, const char* density,
               const char* viscosity, const char* ratioOfHeats, const char* molecularWeight);

// Hydrogen at 0.5 bar gauge: at its smallest flow every meter runs it faster
// than it may.
inline const TypedFluid kHydrogen = Gas("Hydrogen", PRESSURE_GAUGE, "0.5", "0.125085", "0.00888", "1.405", "2.016");

// Carbon dioxide at 0.25 bar absolute: choked in the small split tube
// already at its smallest flow.
inline const TypedFluid kCarbonDioxide =
    Gas("Carbon dioxide", PRESSURE_ABSOLUTE, "0.25", "1.977", "0.0147", "1.3", "44");

// Syrup, 1,300 kg/m3 and 5,000 mPa s at 30 degrees C and 1 bar gauge: the
// drop at the smallest flow of a dual bent tube is more than the inlet
// pressure; in the small split tube only its second flow's is.
TypedFluid Syrup(const char* maxFlow);

void EnterFluid(CPageData& page, const TypedFluid& fluid);

std::string FieldText(CPageData& page, int field);

int32_t ListChoice(CPageData& page, int list);

// A project file's element lines: the text with an attribute of the first
// element of that name set to value, the line of that element, and every
// line but those of the named elements and of the result.
std::string WithAttribute(std::string text, const std::string& element, const std::string& attribute,
                          const std::string& value);

std::string ElementLine(const std::string& text, const std::string& element);

std::vector<std::string> LinesBeside(const std::string& text, const std::set<std::string>& elements);

// Writes the text as a project file; its path as the open dialog answers it.
QString WrittenProject(const fs::path& file, const std::string& text);

class WholeRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = StartMainWindow();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->View();
        m_meters = m_view->MetersPage();
    }

    void TearDown() override { TestApp().ExitInstance(); }

    std::vector<std::string> ListRows() const
    {
        std::vector<std::string> rows;
        const CResultListCtrl* list = m_meters->ResultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }

    // Chooses the first meter type, types water and presses "all".
    void SizeWater(const char* pressure = "1", const char* maxFlow = "1000")
    {
        SizeFluid([pressure, maxFlow](CPageData& page) { TypeWater(page, pressure, maxFlow); });
    }

    // Chooses the first meter type, enters a fluid and presses "all".
    void SizeFluid(const std::function<void(CPageData&)>& enter)
    {
        QTest::mouseClick(m_view->PreselectionPage()->Button(0), Qt::LeftButton);
        enter(*m_view->DataPage());
        QTest::mouseClick(static_cast<QPushButton*>(m_view->DataPage()->Control(datapage::IDC_CALCULATE_METERES)),
                          Qt::LeftButton);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QCoreApplication::processEvents();
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        ASSERT_FALSE(g_projectData.m_meterResults.empty());
        m_boxes.texts.clear();
    }

    // What the report commands wrote: the text of the printed, exported and
    // mailed PDF, and the mail's body.
    struct ReportTexts {
        std::vector<std::string> pdfs;
        std::string mailBody;
    };

    // Prints, exports and mails the selected meter's report into the outputs,
    // the graphs chosen as told.
    ReportTexts PrintExportAndMail(const ReportOutputs& outputs, const CChooseGraphs::Runner& chooseGraphs = PressOk)
    {
        const auto runner = CChooseGraphs::SetRunner(chooseGraphs);
        const ModalDialogCloser dialogCloser;
        for (const int command : {ID_TOOLBAR_PRINT, ID_TOOLBAR_PDF, ID_TOOLBAR_EMAIL})
            QTest::mouseClick(m_frame->ToolBar()->widgetForAction(m_frame->ToolBar()->Action(command)), Qt::LeftButton);
        CChooseGraphs::SetRunner(runner);
        EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
        // Waits for the mail program, which may get the message after the command has returned.
        const auto mailed = zb::test::TakeRecordedArguments(outputs.mail);
        ReportTexts texts;
        for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")})
            texts.pdfs.push_back(PdfText(pdf));
        texts.mailBody = zb::test::MailtoBody(mailed);
        return texts;
    }

    // Clicks the first row whose result passes the test; its result index.
    int ClickRow(const std::function<bool(const MeterResult&)>& wanted)
    {
        CResultListCtrl* list = m_meters->ResultList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (!wanted(g_projectData.m_meterResults[static_cast<size_t>(list->ItemData(row))]))
                continue;
            list->scrollToItem(list->topLevelItem(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(row)).center());
            return list->ItemData(row);
        }
        return -1;
    }

    // Clicks the first row painted as marked; its result index.
    int ClickMarkedRow()
    {
        return ClickRow([](const MeterResult& result) {
            return IsMarkedRow(NominalFlow(TestApp().DeviceDatabase().GetSession(), result.m_dbId),
                               g_projectData.m_maxFlow.normvalue);
        });
    }

    void ChooseMode(int32_t mode)
    {
        QComboBox* combo = m_meters->GraphModeCombo();
        const int index = combo->findData(mode);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    AnsweringBoxes m_boxes;
    zb::MessageBoxServiceOverride m_override{m_boxes};
    FakeDialogs m_dialogs;
    zb::DocumentDialogServiceOverride m_dialogOverride{m_dialogs};
    CMainFrame* m_frame = nullptr;
    CZentrobaltView* m_view = nullptr;
    CPageMeters* m_meters = nullptr;
};
