// Arbitrary bytes as a report template file: loaded, expanded into print
// pages and page 0 drawn on a small image. Whatever the template says, this
// must end quickly without a crash or a large allocation.
#include "reports/lib/CReport.h"

#include "platform/gdi/DeviceContext.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/ScratchFolder.h"

namespace {

struct FuzzEnvironment {
    FuzzEnvironment()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);  // never the session's display
        static int argc = 1;
        static char name[] = "fuzz_reporttemplate";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        QImage image(3, 2, QImage::Format_RGB888);
        image.fill(Qt::blue);
        QBuffer buffer(&resource);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
    }

    std::unique_ptr<QGuiApplication> application;
    QByteArray resource;
};

FuzzEnvironment& Environment()
{
    static FuzzEnvironment environment;
    return environment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEnvironment& environment = Environment();
    const std::filesystem::path path = zb::fuzz::Scratch() / "report.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CReport report;
    report.SetResourceResolver([&](int number) { return number == 146 ? environment.resource : QByteArray(); });
    if (!report.LoadFromFile(path.string())) {
        return 0;
    }
    report.SetVariable("LANGUAGE", "de");
    for (int row = 1; row <= 30; ++row) {
        report.SetVariable("DataTable0.x." + std::to_string(row), std::to_string(row * 1.5));
        report.SetVariable("x." + std::to_string(row), "x");
    }
    report.BuildPrintPages();
    if (report.GetPageCount() > 0) {
        // About one pixel per millimetre: a page is a few hundred pixels.
        QImage image(240, 320, QImage::Format_RGB32);
        image.setDotsPerMeterX(1000);
        image.setDotsPerMeterY(1000);
        zb::DeviceContext dc(&image);
        report.RenderPage(&dc, 0, false, 1.0, false);
    }
    return 0;
}
