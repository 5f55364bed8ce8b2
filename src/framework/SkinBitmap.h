#pragma once
// Reader of the Windows bitmap files that carry skin pictures: a 14-byte file
// header, the 40-byte information header, the colour table (or bit-field
// masks) and the pixels right after it, uncompressed, 1 to 32 bits per pixel.
// Anything else, and any file shorter than its header says, is refused.
#include <QImage>

#include <optional>
#include <string>
#include <string_view>

namespace zb {

struct SkinBitmap {
    QImage image;  // top-down, RGB32
    bool bottomUp = false;  // the file's row order (positive height)
};

// The picture, or nothing with the reason in `error`.
std::optional<SkinBitmap> ReadSkinBitmap(std::string_view fileBytes, std::string& error);

}  // namespace zb
