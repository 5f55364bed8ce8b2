// Encodes an 800 x 600 graph image and an 800 x 600 photo-like image with our
// encoder and with libjpeg-turbo at the same quality (4:2:0). Each run reports
// throughput (raw bytes per second), the file size and the luma PSNR of the
// decoded image against the original, so the two can be compared side by side.
#include "common/image/CJpegEncoder.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The 800 x 600 size is shared by both encoders, the pixel addressing, the PSNR loop and the
// bytes-processed figure.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The same quality goes to CJpegEncoder and to tjCompress2, so both files come from one setting.
constexpr int kQuality = 75;

// Bottom-up rows of blue, green, red (a 24-bit bitmap; 800 x 3 needs no padding).
struct Image {
    std::vector<uint8_t> bgr;
    // Row y counts from the top, but the buffer stores rows bottom-up, so y maps to buffer row
    // kHeight - 1 - y; for example, (x, 0) sits at byte 3 * (599 * 800 + x).
    uint8_t* Pixel(int x, int y) { return &bgr[3 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + x)]; }
    const uint8_t* Pixel(int x, int y) const { return &bgr[3 * (static_cast<size_t>(kHeight - 1 - y) * kWidth + x)]; }
};

// Points outside the image are dropped, so the drawing loops may run past the edges; bytes are
// stored blue, green, red.
void Put(Image& image, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    uint8_t* p = image.Pixel(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// White with a grey grid, a frame, three curves and blocks like text.
Image GraphImage()
{
    // Every byte starts at 255, which gives a white background.
    Image image{std::vector<uint8_t>(3 * kWidth * kHeight, 255)};
    // Vertical grid lines are drawn every 71 pixels, at x = 60, 131, ... 770 (11 lines), each
    // running from y = 36 to 552.
    for (int x = 60; x <= 772; x += 71)
        for (int y = 36; y <= 552; ++y)
            Put(image, x, y, 200, 200, 200);
    // Horizontal grid lines are drawn every 52 pixels, at y = 36, 88, ... 504 (10 lines).
    for (int y = 36; y <= 552; y += 52)
        for (int x = 60; x <= 772; ++x)
            Put(image, x, y, 200, 200, 200);
    const uint8_t colours[3][3] = {{0, 0, 200}, {0, 200, 0}, {200, 0, 0}};
    for (int c = 0; c < 3; ++c) {
        int previous = 0;
        for (int x = 60; x <= 772; ++x) {
            const double t = (x - 60) / 712.0;
            // t runs from 0 to 1 across x = 60..772, and curve c rises 500 * t² * (0.5 + 0.25c)
            // pixels; at the right edge, curve 0 reaches y = 302, curve 1 reaches 177 and curve 2
            // reaches 52.
            const int y = 552 - static_cast<int>(500 * t * t * (0.5 + 0.25 * c));
            // The vertical run from the previous y to this one is filled so that steep parts stay
            // connected; previous == 0 marks the first column, where nothing is drawn.
            for (int k = std::min(previous, y); k <= std::max(previous, y) && previous != 0; ++k)
                Put(image, x, k, colours[c][0], colours[c][1], colours[c][2]);
            previous = y;
        }
    }
    // Each block is 12 rows of every other pixel in black, a high-contrast pattern like small
    // text.
    for (int label = 0; label < 12; ++label)
        for (int y = 560; y < 572; ++y)
            for (int x = 50 + 71 * label; x < 72 + 71 * label; x += 2)
                Put(image, x, y, 0, 0, 0);
    return image;
}

Image PhotoImage()
{
    // The buffer is zero-filled; the loop below writes every pixel.
    Image image{std::vector<uint8_t>(3 * kWidth * kHeight)};
    uint32_t seed = 1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The fixed seed makes the noise, and so the image, the same in every run.
            seed = seed * 1664525u + 1013904223u;
            // The top 8 bits divided by 32, minus 4, give noise in the range -4 to about 3.97.
            const double noise = static_cast<double>(seed >> 24) / 32.0 - 4.0;
            const double u = static_cast<double>(x) / kWidth, v = static_cast<double>(y) / kHeight;
            const auto byte = [](double value) {
                return static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, value))));
            };
            const double sky = 200 - 120 * v + 20 * std::sin(9 * u + 4 * v);
            // Pixels below a wavy horizon get a greenish ground; the rest get sky, whose blue
            // channel is strongest and which darkens by 120 toward the bottom.
            if (v > 0.55 + 0.1 * std::sin(7 * u))
                Put(image, x, y, byte(60 + 50 * u + 3 * noise), byte(120 + 40 * std::sin(30 * u * v) + 3 * noise),
                    byte(40 + 2 * noise));
            else
                Put(image, x, y, byte(0.6 * sky + noise), byte(0.8 * sky + noise), byte(sky + 30 + noise));
        }
    }
    return image;
}

const Image& TestImage(int which)
{
    // Function-local statics are built on the first call only, so drawing the images is never
    // timed and all runs share them.
    static const Image graph = GraphImage();
    static const Image photo = PhotoImage();
    // Any argument other than 0 selects the photo-like image.
    return which == 0 ? graph : photo;
}

using TurboHandle = std::unique_ptr<void, int (*)(tjhandle)>;

// PSNR of the decoded luma plane against the original's luma (the JPEG
// formula), so chroma subsampling choices do not blur the comparison.
double LumaPsnr(const Image& original, const std::vector<uint8_t>& jpeg)
{
    TurboHandle decoder(tjInitDecompress(), tjDestroy);
    // The buffer holds 4:2:0 planes with no row padding; the Y plane comes first with a pitch of
    // kWidth, so planes[y * kWidth + x] is the luma of pixel (x, y), counted from the top.
    std::vector<uint8_t> planes(tjBufSizeYUV2(kWidth, 1, kHeight, TJSAMP_420));
    if (tjDecompressToYUV2(decoder.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), planes.data(), kWidth,
                           1, kHeight, 0) != 0)
        return 0.0;
    double squares = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = original.Pixel(x, y);
            // p[0] is blue, so the weights 0.114, 0.587 and 0.299 apply to B, G and R.
            const double luma = 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
            const double d = luma - planes[static_cast<size_t>(y) * kWidth + x];
            squares += d * d;
        }
    }
    // PSNR is 10 log10(255² / MSE); for example, an MSE of 6.5 gives 10 log10(10004), about 40 dB.
    return 10.0 * std::log10(255.0 * 255.0 / (squares / (kWidth * kHeight)));
}

void Report(benchmark::State& state, const Image& image, const std::vector<uint8_t>& jpeg)
{
    // Throughput counts the raw input, 800 * 600 * 3 = 1,440,000 bytes per encode.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 3);
    // The size and the PSNR come from the output of the last iteration.
    state.counters["bytes"] = static_cast<double>(jpeg.size());
    state.counters["psnr_dB"] = LumaPsnr(image, jpeg);
}

void BM_Ours(benchmark::State& state)
{
    const Image& image = TestImage(static_cast<int>(state.range(0)));
    // The encoder and the output vector are made once, so only Encode is inside the timed loop.
    CJpegEncoder encoder(kQuality);
    std::vector<uint8_t> jpeg;
    for (auto _ : state) {
        if (!encoder.Encode(image.bgr, kWidth, kHeight, jpeg))
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(jpeg.data());
    }
    Report(state, image, jpeg);
}

void BM_LibjpegTurbo(benchmark::State& state)
{
    const Image& image = TestImage(static_cast<int>(state.range(0)));
    TurboHandle compressor(tjInitCompress(), tjDestroy);
    std::vector<uint8_t> jpeg;
    for (auto _ : state) {
        // With a null buffer, tjCompress2 allocates the output itself; the tjFree and the copy
        // into jpeg stay inside the timed loop.
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // A pitch of 0 means width * 3, and TJFLAG_BOTTOMUP matches the bottom-up rows of Image.
        if (tjCompress2(compressor.get(), image.bgr.data(), kWidth, 0, kHeight, TJPF_BGR, &buffer, &size, TJSAMP_420,
                        kQuality, TJFLAG_BOTTOMUP) != 0)
            state.SkipWithError("libjpeg-turbo failed");
        jpeg.assign(buffer, buffer + size);
        tjFree(buffer);
    }
    Report(state, image, jpeg);
}

// Argument 0: the graph image, 1: the photo-like image.
BENCHMARK(BM_Ours)->ArgName("photo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// ArgName labels the runs photo:0 (the graph) and photo:1 (the photo-like image).
BENCHMARK(BM_LibjpegTurbo)->ArgName("photo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
