// Arbitrary bytes as the markup of an HTML text, measured and drawn in a box
// on a small image in MM_LOMETRIC.
#include "reports/lib/CHtmlTextDrawer.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FuzzEnvironment {
    FuzzEnvironment()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);  // never the session's display
        static int argc = 1;
        static char name[] = "fuzz_htmltext";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    std::unique_ptr<QGuiApplication> application;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzEnvironment environment;
    // Markup beyond a few kilobytes only makes the run slower, not different.
    const std::string markup(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 8192));
    QImage image(300, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    zb::DeviceContext dc(&image);
    dc.SetMapMode(zb::MM_LOMETRIC);

    CHtmlTextDrawer drawer(markup);
    drawer.SetPhysicalResolution(true);
    zb::Rect box{10, -10, 700, -450};
    drawer.Draw(&dc, box, false);
    zb::Rect measured{};
    drawer.Draw(&dc, measured, true);
    return 0;
}
