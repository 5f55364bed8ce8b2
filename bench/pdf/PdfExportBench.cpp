// A 20-page report (a multipage table, graph drawings of lines and texts, a
// logo) exported by the PDF writer, and the same print pages drawn through
// CReport::RenderPage onto a QPdfWriter, the other road to a PDF file. The
// "bytes" counter is the file size: the writer should be faster and its file
// at most a tenth larger. (Qt writes pictures as JPEG, the writer as Flate:
// with photographs instead of a logo of flat colours the writer's file grows.)
#include "pdf/CReportExporterPdf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/paths/ProgramPaths.h"
#include "reports/lib/CReport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// 40 rows per page over 20 pages means 800 table rows are filled.
constexpr int kRowsPerPage = 40;
constexpr int kPages = 20;

std::string GraphXml(int left, int top)
{
    // A curve of 120 segments with axes, grid and scale texts, as a graph
    // picture exports itself into a template.
    std::ostringstream xml;
    // There are 11 grey vertical lines every 80 units across an 800-wide, 600-high area, each with
    // a scale label from 0 to 100 centred 60 units wide below it.
    for (int i = 0; i <= 10; ++i) {
        xml << "<line x='" << left + i * 80 << "' y='" << top << "' x2='" << left + i * 80 << "' y2='" << top + 600
            << "' color='#c0c0c0' penwidth='1'/>\n";
        xml << "<text x='" << left + i * 80 - 30 << "' y='" << top + 610 << "' width='60' height='30' color='#000000'"
            << " fontname='Scale' align='CENTER' angle='0'>" << i * 10 << "</text>\n";
    }
    for (int i = 0; i < 120; ++i) {
        // The curve is a sine of amplitude 250 around top + 300; each x is computed as i * 800 /
        // 120, so the integer steps still end exactly at left + 800.
        const auto y = [&](int k) { return top + 300 - static_cast<int>(250 * std::sin(k / 20.0)); };
        xml << "<line x='" << left + i * 800 / 120 << "' y='" << y(i) << "' x2='" << left + (i + 1) * 800 / 120
            << "' y2='" << y(i + 1) << "' color='#0000ff' penwidth='3'/>\n";
    }
    // The title sits 60 units above the graph area.
    xml << "<text x='" << left << "' y='" << top - 60 << "' width='800' height='50' color='#000000' fontname='Header'"
        << " align='LEFT' angle='0'>Pressure drop</text>\n";
    return xml.str();
}

// The temporary folder holds the logo, the template and the exported files, and it is removed with
// the object.
struct BenchReport {
    std::filesystem::path dir = zb::CreatePrivateTempDirectory();
    CReport report;

    BenchReport()
    {
        // A logo of flat colours, as company logos are.
        QImage logo(320, 120, QImage::Format_RGB888);
        logo.fill(Qt::white);
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                // The logo has a blue disc of radius 45 centred at (60, 60) and red stripes, 12
                // pixels wide, on alternate bands to the right of x = 120.
                if ((x - 60) * (x - 60) + (y - 60) * (y - 60) < 45 * 45)
                    logo.setPixelColor(x, y, QColor(0, 90, 160));
                else if (x > 120 && y > 40 && y < 80 && (x / 12) % 2 == 0)
                    logo.setPixelColor(x, y, QColor(200, 30, 40));
            }
        // The logo is written into the same folder as report.xml, whose picture element names it
        // only as logo.png.
        logo.save(QString::fromStdString((dir / "logo.png").string()));
        std::ofstream(dir / "report.xml")
            << "<report><page width='2100' height='2970' leftborder='100' topborder='100'>"
            << "<picture x='1500' y='0' width='400' height='150' filename='logo.png'/>"
            << "<text x='0' y='0' width='1400' height='80' fontname='Header'>Sizing report $DEVICE</text>"
            << GraphXml(100, 250) << "<table x='0' y='1000' width='1800' height='" << kRowsPerPage * 40
            << "' rowheight='40' multipage='TRUE' name='T'>"
            << "<column width='600' name='flow' borderthickness='1;1;1;1'><text x='0' y='0' width='0' height='0'"
            << " fontname='Body' align='RIGHT'>$COLUMN_VARIABLE</text></column>"
            << "<column width='600' name='error' borderthickness='1;1;1;1'><text x='0' y='0' width='0' height='0'"
            << " fontname='Body' align='RIGHT'>$COLUMN_VARIABLE</text></column>"
            << "<column width='600' name='note' borderthickness='1;1;1;1'><htmltext x='0' y='0' width='0' height='0'"
            << " fontname='Body'>&lt;b&gt;$COLUMN_VARIABLE&lt;/b&gt; kg/h</htmltext></column>"
            << "</table></page>"
            << "<font fontname='Header' typeface='Arial' fontsize='16pt' isbold='TRUE'/>"
            << "<font fontname='Body' typeface='Arial' fontsize='9pt'/>"
            << "<font fontname='Scale' typeface='Arial' fontsize='8pt'/></report>";
        report.LoadFromFile((dir / "report.xml").string());
        report.SetVariable("DEVICE", "ZB-50 (1.4404)");
        for (int row = 1; row <= kRowsPerPage * kPages; ++row) {
            // Cell variables are named T.<column>.<row>, with rows counted from 1.
            report.SetVariable("T.flow." + std::to_string(row), std::to_string(row * 12.5));
            report.SetVariable("T.error." + std::to_string(row), std::to_string(0.1 + row % 7 * 0.01));
            // Every note cell holds a non-ASCII character.
            report.SetVariable("T.note." + std::to_string(row), "Größe " + std::to_string(row));
        }
        // The print pages are built after all the variables are set, so both benchmarks start from
        // the finished pages.
        report.BuildPrintPages();
    }
    ~BenchReport()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

BenchReport& Report()
{
    // argc and argv are static because the QGuiApplication built from them outlives this call.
    static int argc = 1;
    static char name[] = "bench_pdf";
    static char* argv[] = {name, nullptr};
    // At most one application is made; the offscreen platform is set before it so that no display
    // is needed.
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
    // The report is built on the first call, after the application exists, and is reused by both
    // benchmarks, so its build is never timed.
    static BenchReport report;
    return report;
}

void ExportWithPdfWriter(benchmark::State& state)
{
    BenchReport& bench = Report();
    const std::string path = (bench.dir / "export.pdf").string();
    for (auto _ : state) {
        // A new exporter each iteration writes over the same file; the bytes counter measures the
        // file left by the last one.
        CReportExporterPdf exporter;
        benchmark::DoNotOptimize(exporter.Export(&bench.report, path));
    }
    state.counters["pages"] = bench.report.GetPageCount();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void RenderOntoQPdfWriter(benchmark::State& state)
{
    BenchReport& bench = Report();
    const QString path = QString::fromStdString((bench.dir / "qt.pdf").string());
    for (auto _ : state) {
        // Each iteration makes a fresh writer on the same path, so file_size after the loop
        // measures the last document.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        zb::DeviceContext dc(&writer);
        dc.StartDoc("bench");
        // Every print page is rendered onto the one writer between StartDoc and EndDoc.
        for (int page = 0; page < bench.report.GetPageCount(); ++page)
            bench.report.RenderPage(&dc, page, true, 1.0, true);
        dc.EndDoc();
    }
    state.counters["pages"] = bench.report.GetPageCount();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path.toStdString()));
}

BENCHMARK(ExportWithPdfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderOntoQPdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace
