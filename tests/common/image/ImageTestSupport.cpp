#include "common/image/ImageTestSupport.h"

#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace zb::test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<RgbImage> ParsePpm(const std::vector<uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    std::istringstream in(text);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    const size_t start = static_cast<size_t>(in.tellg()) + 1;
    const size_t size = 3 * static_cast<size_t>(width) * static_cast<size_t>(height);
    if (bytes.size() < start + size)
        return std::nullopt;
    return RgbImage{width,
                    height,
                    {bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(start + size)}};
}

double Luma(Rgb p)
{
    return 0.299 * p.red + 0.587 * p.green + 0.114 * p.blue;
}

}  // namespace

Rgb RgbImage::At(int32_t x, int32_t y) const
{
    const size_t i = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

RgbImage MakeImage(int32_t width, int32_t height, const std::function<Rgb(int32_t x, int32_t y)>& pixel)
{
    RgbImage image{width, height, {}};
    image.rgb.reserve(3 * static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Rgb p = pixel(x, y);
            image.rgb.insert(image.rgb.end(), {p.red, p.green, p.blue});
        }
    }
    return image;
}

RgbImage MakePhotoLikeImage(int32_t width, int32_t height)
{
    uint32_t seed = 12345;
    return MakeImage(width, height, [&](int32_t x, int32_t y) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 24) / 32.0 - 4.0;
        const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
        const double sky = 200 - 120 * v + 20 * std::sin(9 * u + 4 * v);
        const bool hill = v > 0.55 + 0.1 * std::sin(7 * u);
        const auto clampByte = [](double value) {
            return static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, value))));
        };
        if (hill)
            return Rgb{clampByte(60 + 50 * u + noise * 3), clampByte(120 + 40 * std::sin(30 * u * v) + noise * 3),
                       clampByte(40 + noise * 2)};
        return Rgb{clampByte(sky * 0.6 + noise), clampByte(sky * 0.8 + noise), clampByte(sky + 30 + noise)};
    });
}

std::vector<uint8_t> ToBgrx(const RgbImage& image)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(4 * image.rgb.size() / 3);
    for (size_t i = 0; i < image.rgb.size(); i += 3)
        bytes.insert(bytes.end(), {image.rgb[i + 2], image.rgb[i + 1], image.rgb[i], 0xFF});
    return bytes;
}

std::vector<uint8_t> ToDibPixels(const RgbImage& image)
{
    const size_t rowSize = (3 * static_cast<size_t>(image.width) + 3) / 4 * 4;
    std::vector<uint8_t> bytes(rowSize * static_cast<size_t>(image.height), 0);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = bytes.data() + static_cast<size_t>(image.height - 1 - y) * rowSize;
        for (int32_t x = 0; x < image.width; ++x) {
            const Rgb p = image.At(x, y);
            row[3 * x] = p.blue;
            row[3 * x + 1] = p.green;
            row[3 * x + 2] = p.red;
        }
    }
    return bytes;
}

std::optional<RgbImage> DecodeWithDjpeg(const std::vector<uint8_t>& jpeg)
{
    const auto dir = MakeTempDir("djpeg");
    WriteFile(dir / "in.jpg", jpeg);
    const std::string command = "djpeg -pnm -outfile '" + (dir / "out.ppm").string() + "' '" +
        (dir / "in.jpg").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    return ParsePpm(zb::test::ReadWholeFileBytes(dir / "out.ppm"));
}

std::vector<uint8_t> EncodeWithCjpeg(const RgbImage& image, int quality)
{
    const auto dir = MakeTempDir("cjpeg");
    std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<uint8_t> ppm(header.begin(), header.end());
    ppm.insert(ppm.end(), image.rgb.begin(), image.rgb.end());
    WriteFile(dir / "in.ppm", ppm);
    const std::string command = "cjpeg -quality " + std::to_string(quality) + " -sample 2x2 -outfile '" +
        (dir / "out.jpg").string() + "' '" + (dir / "in.ppm").string() + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return zb::test::ReadWholeFileBytes(dir / "out.jpg");
}

double LumaPsnr(const RgbImage& a, const RgbImage& b)
{
    double squares = 0.0;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            const double d = Luma(a.At(x, y)) - Luma(b.At(x, y));
            squares += d * d;
        }
    }
    const double mse = squares / (static_cast<double>(a.width) * a.height);
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace zb::test
