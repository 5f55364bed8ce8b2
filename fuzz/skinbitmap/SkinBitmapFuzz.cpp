// Feeds arbitrary bytes to the skin bitmap reader; a picture it accepts is
// also cut into its shape by the magenta key, as skin pieces are.
#include "framework/ColorKeyRegion.h"
#include "framework/SkinBitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto bitmap = zb::ReadSkinBitmap(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (bitmap)
        (void)zb::ColorKeyRegion(bitmap->image, qRgb(255, 0, 255));
    return 0;
}
