// The main window routes the print, PDF and e-mail command numbers of its
// toolbar and menu to the report commands.
#include "ReportFixtures.h"

#include "app/reports/OnDemandPrinter.h"
#include "app/ui/CChooseGraphs.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CMainToolBar.h"
#include "app/ui/CommandIds.h"
#include "app/ui/DocumentDialogService.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "framework/ApplicationTexts.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QPrinter>
#include <QRadioButton>

#include <fstream>

#include <gmock/gmock.h>

using namespace zb::test;

namespace {

class SavingDialogs : public zb::DocumentDialogService {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFileName(QWidget*, const QString& filter, const QString&) override
    {
        filters.push_back(filter.toStdString());
        return path;
    }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }

    std::optional<QString> path;
    std::vector<std::string> filters;
};

TEST(FrameCommandsTest, ToolbarAndMenuCommandsMakeTheReport)
{
    const CProjectData saved = g_projectData;
    g_projectData = WaterProject();
    RecordingMessageBoxes boxes;
    const zb::MessageBoxServiceOverride boxesInUse(boxes);
    SavingDialogs dialogs;
    const zb::DocumentDialogServiceOverride dialogsInUse(dialogs);
    const auto folder = MakeTempDir("frame");
    dialogs.path = QString::fromStdString((folder / "sized").string());  // the suffix is added
    CDeviceDatabase database;
    OnDemandPrinter printer;
    printer.Get().setOutputFormat(QPrinter::PdfFormat);
    printer.Get().setOutputFileName(QString::fromStdString((folder / "printed.pdf").string()));
    // The "Choose graphs" dialog answered with OK unchanged keeps the three graphs.
    const CChooseGraphs::Runner previous = CChooseGraphs::SetRunner([](CChooseGraphs& dialog) {
        dialog.OnOK();
        return dialog.result();
    });
    {
        CMainFrame frame(ApplicationTexts(), database, printer);
        for (int command : {ID_TOOLBAR_PRINT, ID_TOOLBAR_PDF, ID_TOOLBAR_EMAIL})
            EXPECT_TRUE(frame.ToolBar()->Action(command)->isEnabled()) << command;
        ASSERT_TRUE(frame.MenuAction(ID_FILE_PRINT_DIALOG));
        EXPECT_TRUE(frame.MenuAction(ID_FILE_PRINT_DIALOG)->isEnabled());

        // An existing file is replaced only when the user says yes.
        std::ofstream(folder / "sized.pdf") << "earlier";
        frame.OnCommand(ID_TOOLBAR_PDF);
        EXPECT_THAT(dialogs.filters, testing::ElementsAre("PDF files (*.pdf);;All files (*.*)"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "sized.pdf already exists.\nDo you want to replace it?");
        EXPECT_EQ(RunCommand({"cat", (folder / "sized.pdf").string()}).output, "earlier");
        boxes.shown.clear();
        std::filesystem::remove(folder / "sized.pdf");
        // So is a link that names nothing: the export would make the file it names.
        std::filesystem::create_symlink("elsewhere.pdf", folder / "sized.pdf");
        frame.OnCommand(ID_TOOLBAR_PDF);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "sized.pdf already exists.\nDo you want to replace it?");
        EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.pdf"));
        boxes.shown.clear();
        std::filesystem::remove(folder / "sized.pdf");
        frame.OnCommand(ID_TOOLBAR_PDF);
        EXPECT_EQ(RunCommand({"qpdf", "--check", (folder / "sized.pdf").string()}).exitCode, 0);
        EXPECT_THAT(RunCommand({"pdfinfo", (folder / "sized.pdf").string()}).output,
                    testing::ContainsRegex("Pages: +2\n"));

        // The "Choose graphs" dialog decides the graphs: the error graph alone gives one page.
        CChooseGraphs::SetRunner([](CChooseGraphs& dialog) {
            dialog.Button(0, 0)->setChecked(true);
            dialog.Button(1, 3)->setChecked(true);
            dialog.Button(2, 3)->setChecked(true);
            dialog.OnOK();
            return dialog.result();
        });
        frame.OnCommand(ID_TOOLBAR_PRINT);
        // Printed in the printer's resolution, not the screen's.
        EXPECT_GE(printer.Get().resolution(), 300);
        EXPECT_EQ(RunCommand({"qpdf", "--check", (folder / "printed.pdf").string()}).exitCode, 0);
        EXPECT_THAT(RunCommand({"pdfinfo", (folder / "printed.pdf").string()}).output,
                    testing::ContainsRegex("Pages: +1\n"));
    }
    CChooseGraphs::SetRunner(previous);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    g_projectData = saved;
}

}  // namespace
