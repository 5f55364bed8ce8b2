// Arbitrary text, DrawText format, box width and font into the line layout.
// The measured height must be whole lines of the font's cell, the calculated
// box must hold the text, and drawing must report the same height.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QGuiApplication>
#include <QImage>

#include "platform/gdi/DeviceContext.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_drawtext";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QGuiApplication(argc, argv);
        // Registered after Qt's own statics, so it runs before they go.
        std::atexit([] { delete QGuiApplication::instance(); });
    }
}

constexpr uint32_t kFormatBits[] = {zb::DT_CENTER,    zb::DT_RIGHT,      zb::DT_VCENTER, zb::DT_BOTTOM,
                                    zb::DT_WORDBREAK, zb::DT_SINGLELINE, zb::DT_NOCLIP,  zb::DT_NOPREFIX};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    EnsureApplication();
    uint32_t format = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (data[0] & (1u << bit))
            format |= kFormatBits[bit];
    const int width = data[1] * 4;
    zb::LogFont font;
    font.height = static_cast<int8_t>(data[2]);
    font.escapement = (data[3] % 8) * 450;
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    QImage image(64, 64, QImage::Format_RGB32);
    zb::DeviceContext dc(&image);
    dc.SetMapMode(data[3] & 0x80 ? zb::MM_LOMETRIC : zb::MM_TEXT);
    dc.SelectFont(font);
    const int cell = dc.GetTextMetrics().height;
    Check(cell > 0);

    const zb::Rect box{0, 0, width, dc.GetMapMode() == zb::MM_TEXT ? 64 : -64};
    zb::Rect calculated = box;
    const int height = dc.DrawText(text, calculated, format | zb::DT_CALCRECT);
    Check(height > 0 && height % cell == 0);
    Check(calculated.right >= calculated.left);
    Check(std::abs(calculated.bottom - calculated.top) == height);
    if (!(format & zb::DT_SINGLELINE))
        Check(height / cell >= 1);

    zb::Rect drawn = box;
    const int drawnHeight = dc.DrawText(text, drawn, format);
    if (!(format & zb::DT_SINGLELINE) || !(format & (zb::DT_VCENTER | zb::DT_BOTTOM)))
        Check(drawnHeight == height);
    Check(drawn == box);
    return 0;
}
