// Writes the report logo JPEG: zentrobalt-make-logo OUTPUT.jpg
#include "LogoPicture.h"

#include <QGuiApplication>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    // Anything but exactly one argument, the output path, exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::vector<std::uint8_t> jpeg = zb::EncodeLogo(zb::DrawLogo());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // An empty result means encoding failed, yet the file was already opened and truncated, so it
    // is left empty.
    if (jpeg.empty() || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
