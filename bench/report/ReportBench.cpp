// The sizing report of the first meter of a saved water run (the committed
// test fixture), in one run:
// - BuildReport: template copy, three graphs, parse, variables, print pages
//   (should stay under 5 ms);
// - DrawPages: both pages drawn at 96 dpi from the report model, against
//   ReplayPages: the same pages replayed from a QPicture recorded once (the
//   same primitives and fonts without the model); drawing should take at
//   most twice the replay;
// - PdfCommand: the PDF command without dialogs (under 100 ms);
// - beside it, hostile templates drawn as a page and exported as PDF, each
//   under 2 s: HtmlText4MiB, a template at the 4 MiB limit holding one HTML
//   text; HtmlTextWithoutBlanks, a million characters without a blank;
//   MultilineText4000Words, a wrapped text of 4,000 words; MultilineText4MiB,
//   one at the template's size limit.
#include "app/model/CProjectData.h"
#include "app/reports/CReportCommands.h"
#include "common/devicedb/CDeviceDatabase.h"
#include "framework/ApplicationTexts.h"
#include "framework/CWinAppEx.h"
#include "framework/ResourceData.h"
#include "pdf/CReportExporterPdf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/paths/ProgramPaths.h"
#include "platform/ui/MessageBoxService.h"
#include "reports/lib/CReport.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int kDotsPerMeter96 = 3780;
constexpr int kPageWidth96 = 794;
constexpr int kPageHeight96 = 1123;

struct Bench {
    CProjectData project;
    CDeviceDatabase database;
    std::unique_ptr<CReportCommands> commands;
    zb::TextService language;
    std::filesystem::path folder = zb::CreatePrivateTempDirectory();

    Bench()
    {
        static int argc = 1;
        static char name[] = "bench_report";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static CWinAppEx app(argc, argv);
        app.EnableTranslator(true);
        app.LoadTranslation(145, false);
        app.SetLanguage("en");
        language = ApplicationTexts();
        project.LoadXml(std::filesystem::path(ZB_SOURCE_DIR) / "tests/app/reports/data/water-run.zbt", language);
        database.Connect(std::string(ZB_BIN_DIR) + "/");
        CReportCommands::Services services;
        services.texts = language;
        services.project = &project;
        services.database = &database;
        commands = std::make_unique<CReportCommands>(services);
    }
    ~Bench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

QImage PageImage()
{
    QImage image(kPageWidth96, kPageHeight96, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(Qt::white);
    return image;
}

void BuildReport(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        auto report = bench.commands->BuildReport(CReportCommands::DefaultGraphs(), bench.language);
        benchmark::DoNotOptimize(report);
    }
}

void DrawPages(benchmark::State& state)
{
    Bench& bench = Shared();
    auto report = bench.commands->BuildReport(CReportCommands::DefaultGraphs(), bench.language);
    QImage image = PageImage();
    for (auto _ : state) {
        for (int page = 0; page < report->GetPageCount(); ++page) {
            image.fill(Qt::white);
            zb::DeviceContext dc(&image);
            report->RenderPage(&dc, page, false, 1.0, false);
        }
    }
}

void ReplayPages(benchmark::State& state)
{
    Bench& bench = Shared();
    auto report = bench.commands->BuildReport(CReportCommands::DefaultGraphs(), bench.language);
    // Recorded through a painter on the page image, so the recording has the
    // image's resolution and fonts.
    QImage image = PageImage();
    std::vector<QPicture> pictures(static_cast<std::size_t>(report->GetPageCount()));
    for (int page = 0; page < report->GetPageCount(); ++page) {
        QPainter recorder(&pictures[static_cast<std::size_t>(page)]);
        zb::DeviceContext dc(recorder);
        report->RenderPage(&dc, page, false, 1.0, false);
    }
    for (auto _ : state) {
        for (const QPicture& picture : pictures) {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawPicture(0, 0, picture);
        }
    }
}

void PdfCommand(benchmark::State& state)
{
    Bench& bench = Shared();
    const std::string path = (bench.folder / "report.pdf").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.commands->OutputReport(false, true, path, false));
}

// The same without the logo: the logo is decoded once per process, so both
// should take about the same time.
void BuildReportWithoutLogo(benchmark::State& state)
{
    Bench& bench = Shared();
    CReportCommands::Services services;
    services.texts = bench.language;
    services.project = &bench.project;
    services.database = &bench.database;
    services.resources = [](int number) { return number == 146 ? QByteArray() : zb::LoadResourceData(number); };
    CReportCommands commands(services);
    for (auto _ : state) {
        auto report = commands.BuildReport(CReportCommands::DefaultGraphs(), bench.language);
        benchmark::DoNotOptimize(report);
    }
}

// Loads the page element as a template, draws its page and exports it.
void DrawAndExport(benchmark::State& state, const std::string& page)
{
    Bench& bench = Shared();
    const std::filesystem::path templatePath = bench.folder / "hostile.xml";
    std::ofstream(templatePath) << "<report>" << page
                                << "<font fontname=\"Body\" typeface=\"Arial\" fontsize=\"10pt\"/></report>";
    const std::string pdf = (bench.folder / "hostile.pdf").string();
    QImage image = PageImage();
    for (auto _ : state) {
        CReport report;
        if (!report.LoadFromFile(templatePath.string())) {
            state.SkipWithError(report.GetLoadError().c_str());
            return;
        }
        report.BuildPrintPages();
        zb::DeviceContext dc(&image);
        report.RenderPage(&dc, 0, false, 1.0, false);
        CReportExporterPdf exporter;
        benchmark::DoNotOptimize(exporter.Export(&report, pdf));
    }
}

std::string HtmlPage(const std::string& markup)
{
    return R"(<page width="2100" height="2970"><htmltext x="100" y="100" width="1600" height="2000" fontname="Body">)" +
        markup + "</htmltext></page>";
}

void HtmlText4MiB(benchmark::State& state)
{
    const std::string piece = "word &lt;b&gt;bold&lt;/b&gt; text ";
    std::string markup;
    while (markup.size() + piece.size() < 4 * 1024 * 1024 - 300)
        markup += piece;
    DrawAndExport(state, HtmlPage(markup));
}

void HtmlTextWithoutBlanks(benchmark::State& state)
{
    DrawAndExport(state, HtmlPage(std::string(1000000, 'x')));
}

void MultilineText4000Words(benchmark::State& state)
{
    std::string words;
    for (int i = 0; i < 4000; ++i)
        words += (i % 7 == 0 ? "flowmeter " : "word ");
    DrawAndExport(state,
                  R"(<page width="2100" height="2970"><text x="100" y="100" width="1600" height="2400" )"
                  R"(fontname="Body" multiline="TRUE">)" +
                      words + "</text></page>");
}

void MultilineText4MiB(benchmark::State& state)
{
    std::string words;
    while (words.size() < 4 * 1024 * 1024 - 400)
        words += "word flowmeter ";
    DrawAndExport(state,
                  R"(<page width="2100" height="2970"><text x="100" y="100" width="1600" height="2400" )"
                  R"(fontname="Body" multiline="TRUE">)" +
                      words + "</text></page>");
}

BENCHMARK(BuildReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildReportWithoutLogo)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPages)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayPages)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlText4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlTextWithoutBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK(MultilineText4000Words)->Unit(benchmark::kMillisecond);
BENCHMARK(MultilineText4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
