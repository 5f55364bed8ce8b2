// Sizes, quality, image type and a picture text into
// CGraphRenderer::RenderImage. Input: int32 width, int32 height (little-
// endian), one byte choosing the type, one byte of quality, then the text.
// Sizes the renderer refuses must fail at once, without touching the
// output; the others give a whole BMP of that size or a whole JPEG.
#include "common/graph/CGraphRenderer.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Fontconfig keeps caches that it frees only when the application is taken
// down, which cannot happen in the exit handlers of a fuzz run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int32_t ReadInt32(const std::uint8_t* data)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[i];
    return static_cast<int32_t>(value);
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_renderimage";
    static char* argv[] = {name, nullptr};
    // Kept for the process's life: Qt cannot take it down in the exit handlers.
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    EnsureApplication();
    const int32_t width = ReadInt32(data);
    const int32_t height = ReadInt32(data + 4);
    static constexpr const char* kTypes[] = {"BMP", "bmp", "JPG", "", "PNG"};
    const char* type = kTypes[data[8] % 5];
    const int32_t quality = static_cast<int8_t>(data[9]);
    CGraphPicture picture;
    picture.FromString(std::string_view(reinterpret_cast<const char*>(data + 10), size - 10));

    const bool accepted = width >= 1 && height >= 1 && width <= CGraphRenderer::kMaxImageSide &&
        height <= CGraphRenderer::kMaxImageSide && int64_t{width} * height <= CGraphRenderer::kMaxImagePixels;
    if (accepted && int64_t{width} * height > 1 << 20)
        return 0;  // large images only cost time; their path is the same

    std::vector<uint8_t> bytes{0x55};
    const bool rendered = CGraphRenderer().RenderImage(bytes, width, height, type, quality, picture);
    Check(rendered == accepted);
    if (!rendered) {
        Check(bytes.size() == 1 && bytes[0] == 0x55);
        return 0;
    }
    if (type[0] == 'B' || type[0] == 'b') {
        const size_t rowSize = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
        Check(bytes.size() == 54 + rowSize * static_cast<size_t>(height));
        Check(bytes[0] == 'B' && bytes[1] == 'M');
    } else {
        Check(bytes.size() > 625 && bytes[0] == 0xFF && bytes[1] == 0xD8);
        Check(bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9);
    }
    return 0;
}
