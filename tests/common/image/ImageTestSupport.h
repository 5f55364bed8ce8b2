#pragma once
// Test images, and the outside JPEG tools (djpeg, cjpeg) run on them.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zb::test {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Interleaved red, green, blue rows, top-down, no padding.
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    Rgb At(int32_t x, int32_t y) const;
};

RgbImage MakeImage(int32_t width, int32_t height, const std::function<Rgb(int32_t x, int32_t y)>& pixel);
// Smooth gradients with texture and a few hard edges, like a photograph.
RgbImage MakePhotoLikeImage(int32_t width, int32_t height);

// Top-down 32-bit blue, green, red, unused: the layout painters hand over.
std::vector<uint8_t> ToBgrx(const RgbImage& image);
// Bottom-up 24-bit rows padded to 4 bytes: a 24-bit DIB's pixels.
std::vector<uint8_t> ToDibPixels(const RgbImage& image);

// djpeg's decoding of a JPEG stream; nothing when djpeg refuses it.
std::optional<RgbImage> DecodeWithDjpeg(const std::vector<uint8_t>& jpeg);
// cjpeg's baseline 4:2:0 encoding at the quality.
std::vector<uint8_t> EncodeWithCjpeg(const RgbImage& image, int quality);

// Peak signal-to-noise ratio of the luma (BT.601) of two images of one size, in dB.
double LumaPsnr(const RgbImage& a, const RgbImage& b);

}  // namespace zb::test
