#pragma once
// Windows bitmap files made from pictures, for skins built by the tests.
#include <QImage>

#include <string>

namespace zb::test {

// A 24-bit file, bottom-up (positive height) or top-down.
std::string MakeBitmapFile24(const QImage& image, bool bottomUp = true);

// An 8-bit file with a colour table of the picture's colours (at most 256),
// top-down.
std::string MakeBitmapFile8(const QImage& image);

}  // namespace zb::test
