// The report of a project saved from a real run, drawn offscreen at 100 dpi,
// against committed page images, and printed, against the committed text
// that pdftotext reads on the pages: the images may differ a little from one
// font build to another, the text not at all, so that a changed table row
// fails. ZB_UPDATE_REPORT_GOLDEN=1 rewrites both; a mismatch of the images
// leaves the actual and a difference image in the build folder.
#include "ReportFixtures.h"

#include "app/reports/CReportCommands.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "framework/ApplicationTexts.h"
#include "platform/gdi/DeviceContext.h"
#include "reports/lib/CReport.h"
#include "support/FileContents.h"
#include "support/TestEnvironment.h"
#include "support/TextExpectations.h"

#include <QImage>

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

using namespace zb::test;
namespace fs = std::filesystem;

namespace {

constexpr int kDotsPerMeter = 3937;  // 100 dpi
constexpr int kPageWidth = 827;  // 210 mm
constexpr int kPageHeight = 1170;  // 297 mm
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferentShare = 0.003;

const fs::path kGoldenFolder = fs::path(ZB_REPORT_TEST_DATA);

QImage DrawPage(CReport& report, int page)
{
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    zb::DeviceContext dc(&image);
    report.RenderPage(&dc, page, false, 1.0, false);
    return image;
}

// The share of pixels that differ by more than the tolerance in a channel,
// and an image that marks them red.
double CompareImages(const QImage& expected, const QImage& actual, QImage& difference)
{
    difference = QImage(actual.size(), QImage::Format_RGB32);
    difference.fill(Qt::white);
    int different = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(e)) > kChannelTolerance ||
                std::abs(qGreen(a) - qGreen(e)) > kChannelTolerance ||
                std::abs(qBlue(a) - qBlue(e)) > kChannelTolerance) {
                ++different;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            } else if (qGray(a) < 200) {
                difference.setPixel(x, y, qRgb(200, 200, 200));
            }
        }
    }
    return static_cast<double>(different) / (actual.width() * actual.height());
}

// What pdftotext reads on the report's printed pages, blanks squeezed.
std::string PrintedText(CReport& report)
{
    const fs::path pdf = MakeTempDir("golden") / "printed.pdf";
    PdfFilePrintService printer(pdf);
    EXPECT_TRUE(report.Print("golden", false, false, printer));
    return SqueezedBlanks(RunCommand({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"}).output);
}

TEST(ReportGoldenTest, SavedRunDrawsAsCommittedPages)
{
    CProjectData project;
    ASSERT_TRUE(project.LoadXml(kGoldenFolder / "water-run.zbt", ApplicationTexts()));
    ASSERT_EQ(project.m_selectedResult, 0);
    project.m_programVersion = "1.0.0.1";
    project.m_coreVersion = "1.0.0.2";
    project.m_deviceDbVersion = "2026.1";
    project.m_unitsDbVersion = "7.3";
    CDeviceDatabase database;
    ASSERT_GE(database.Connect(BinDir().string() + "/"), 0);
    CReportCommands::Services services;
    services.texts = ApplicationTexts();
    services.project = &project;
    services.database = &database;
    CReportCommands commands(services);
    const auto report = commands.BuildReport(CReportCommands::DefaultGraphs(), ApplicationTexts());
    ASSERT_TRUE(report);
    ASSERT_EQ(report->GetPageCount(), 2);

    const bool update = std::getenv("ZB_UPDATE_REPORT_GOLDEN") != nullptr;
    for (int page = 0; page < 2; ++page) {
        const QImage actual = DrawPage(*report, page);
        const QString name = QString("report-page%1.png").arg(page + 1);
        const fs::path goldenPath = kGoldenFolder / name.toStdString();
        if (update) {
            ASSERT_TRUE(actual.save(QString::fromStdString(goldenPath.string())));
        }
        const QImage expected =
            QImage(QString::fromStdString(goldenPath.string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(expected.size(), actual.size()) << goldenPath;
        QImage difference;
        const double share = CompareImages(expected, actual, difference);
        if (share > kMaxDifferentShare) {
            const QString folder = QString::fromStdString((BinDir() / "report-golden-mismatch").string());
            fs::create_directories(folder.toStdString());
            actual.save(folder + "/actual-" + name);
            difference.save(folder + "/difference-" + name);
            ADD_FAILURE() << name.toStdString() << ": " << share * 100 << " % of pixels differ; see "
                          << folder.toStdString();
        }
    }

    const fs::path textPath = kGoldenFolder / "report-pages.txt";
    const std::string text = PrintedText(*report);
    if (update)
        std::ofstream(textPath, std::ios::binary) << text;
    EXPECT_EQ(ReadWholeFile(textPath), text);
}

}  // namespace
