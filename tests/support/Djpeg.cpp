/*
 * Measures a JPEG stream with the djpeg command. The bytes are written to a scratch folder, djpeg
 * converts them to a PNM file, and the width and height are read from that file's header.
 */
#include "support/Djpeg.h"

#include "support/TestEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace zb::test {

std::pair<int, int> DjpegSize(const std::vector<uint8_t>& jpeg)
{
    const auto dir = MakeTempDir("djpeg");
    {
        std::ofstream out(dir / "in.jpg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    const std::string command =
        "djpeg -pnm -outfile '" + (dir / "out.ppm").string() + "' '" + (dir / "in.jpg").string() + "' 2>/dev/null";
    // Any nonzero status, including a missing djpeg, gives (0, 0).
    if (std::system(command.c_str()) != 0)
        return {0, 0};
    std::ifstream in(dir / "out.ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0;
    in >> magic >> width >> height;
    // Only a colour PPM counts. A greyscale JPEG makes djpeg write P5, which also reads as (0, 0).
    return magic == "P6" ? std::pair{width, height} : std::pair{0, 0};
}

}  // namespace zb::test
