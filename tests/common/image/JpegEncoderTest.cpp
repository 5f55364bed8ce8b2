#include "common/image/CJpegEncoder.h"
#include "common/image/ImageTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using zb::test::DecodeWithDjpeg;
using zb::test::MakeImage;
using zb::test::Rgb;
using zb::test::RgbImage;

std::vector<uint8_t> Encode(const RgbImage& image, int32_t quality)
{
    CJpegEncoder encoder(quality);
    std::vector<uint8_t> out;
    EXPECT_TRUE(encoder.Encode(zb::test::ToDibPixels(image), image.width, image.height, out));
    return out;
}

struct Segment {
    uint8_t marker;
    std::vector<uint8_t> body;  // without the length field
};

// The marker segments up to and including SOS, and the scan bytes after it.
std::vector<Segment> ParseSegments(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& scan)
{
    std::vector<Segment> segments;
    size_t i = 2;
    segments.push_back({jpeg.at(1), {}});
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const uint8_t marker = jpeg[i + 1];
        const size_t length = static_cast<size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
        segments.push_back({marker,
                            {jpeg.begin() + static_cast<std::ptrdiff_t>(i + 4),
                             jpeg.begin() + static_cast<std::ptrdiff_t>(i + 2 + length)}});
        i += 2 + length;
        if (marker == 0xDA)
            break;
    }
    scan.assign(jpeg.begin() + static_cast<std::ptrdiff_t>(i), jpeg.end());
    return segments;
}

TEST(JpegEncoder, QualityScalesTheAnnexTables)
{
    struct Case {
        int32_t quality;
        uint16_t scale;
        uint8_t lumaFirst;  // 16 scaled
        uint8_t chromaLast;  // 99 scaled
    };
    const Case cases[] = {
        {0, 5000, 255, 255}, {1, 5000, 255, 255}, {25, 200, 32, 198}, {50, 100, 16, 99},
        {75, 50, 8, 50},     {100, 0, 1, 1},      {200, 0, 1, 1},     {-1, 0, 1, 1},  // low 16 bits: 65535
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const CJpegEncoder encoder(c.quality);
        EXPECT_EQ(encoder.Scale(), c.scale);
        EXPECT_EQ(encoder.LumaTable()[0], c.lumaFirst);
        EXPECT_EQ(encoder.ChromaTable()[63], c.chromaLast);
        const auto& luma = encoder.LumaTable();
        if (c.scale == 0) {
            EXPECT_TRUE(std::all_of(luma.begin(), luma.end(), [](uint8_t v) { return v == 1; }));
        } else if (c.scale == 5000) {
            EXPECT_TRUE(std::all_of(luma.begin(), luma.end(), [](uint8_t v) { return v == 255; }));
        }
    }
    EXPECT_EQ(CJpegEncoder().Quality(), 50);
    EXPECT_EQ(CJpegEncoder().LumaTable()[63], 99);
}

TEST(JpegEncoder, ZigzagWalksTheDiagonals)
{
    const auto& zigzag = CJpegEncoder::kZigzag;
    EXPECT_EQ(std::set<int>(zigzag.begin(), zigzag.end()).size(), 64u);
    EXPECT_THAT(std::vector<int>(zigzag.begin(), zigzag.begin() + 9),
                testing::ElementsAre(0, 1, 8, 16, 9, 2, 3, 10, 17));
    for (size_t k = 1; k < 64; ++k) {
        const int row = zigzag[k] / 8, column = zigzag[k] % 8;
        const int previousRow = zigzag[k - 1] / 8, previousColumn = zigzag[k - 1] % 8;
        EXPECT_LE(std::abs(row - previousRow), 1) << k;
        EXPECT_LE(std::abs(column - previousColumn), 1) << k;
    }
}

TEST(JpegEncoder, SegmentsComeInTheirOrderWithTheAnnexHuffmanTables)
{
    const RgbImage image = MakeImage(35, 21, [](int32_t x, int32_t y) {
        return Rgb{uint8_t(7 * x), uint8_t(11 * y), 90};
    });
    const std::vector<uint8_t> jpeg = Encode(image, 75);
    ASSERT_GE(jpeg.size(), 625u);
    EXPECT_THAT(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
                testing::ElementsAre(0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 1, 0x01, 0x2C,
                                     0x01, 0x2C, 0, 0));
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg.back(), 0xD9);

    std::vector<uint8_t> scan;
    const std::vector<Segment> segments = ParseSegments(jpeg, scan);
    std::vector<int> markers;
    for (const Segment& s : segments)
        markers.push_back(s.marker);
    EXPECT_THAT(markers, testing::ElementsAre(0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA));
    EXPECT_EQ(segments[2].body[0], 0);
    EXPECT_EQ(segments[3].body[0], 1);
    EXPECT_THAT(segments[4].body, testing::ElementsAre(8, 0, 21, 0, 35, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1));
    EXPECT_THAT(segments[9].body, testing::ElementsAre(3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 0x3F, 0));

    // The DHT segments in the order DC0, AC0, DC1, AC1; every AC table holds
    // each run/size pair once, end of block and the run of sixteen zeros.
    const uint8_t classes[] = {0x00, 0x10, 0x01, 0x11};
    for (int t = 0; t < 4; ++t) {
        const std::vector<uint8_t>& body = segments[5 + t].body;
        EXPECT_EQ(body[0], classes[t]);
        int count = 0;
        for (int length = 0; length < 16; ++length)
            count += body[1 + length];
        const std::vector<uint8_t> symbols(body.begin() + 17, body.end());
        ASSERT_EQ(static_cast<int>(symbols.size()), count);
        std::set<int> expected;
        if (t % 2 == 0) {
            for (int s = 0; s <= 11; ++s)
                expected.insert(s);
        } else {
            for (int run = 0; run < 16; ++run) {
                for (int size = 1; size <= 10; ++size)
                    expected.insert(run * 16 + size);
            }
            expected.insert({0x00, 0xF0});
        }
        EXPECT_EQ(std::set<int>(symbols.begin(), symbols.end()), expected) << t;
        EXPECT_EQ(symbols.size(), expected.size()) << t;
    }

    // Every 0xFF in a scan is followed by a stuffed 0x00, except the final marker.
    ParseSegments(Encode(zb::test::MakePhotoLikeImage(160, 120), 90), scan);
    int stuffed = 0;
    for (size_t i = 0; i + 2 < scan.size(); ++i) {
        if (scan[i] == 0xFF) {
            EXPECT_EQ(scan[i + 1], 0x00) << i;
            ++stuffed;
        }
    }
    EXPECT_GT(stuffed, 0);
}

TEST(JpegEncoder, FlatGreyCodesOnlyZeroDifferencesAndEndsOfBlock)
{
    // Per unit: four luma blocks "00" + "1010", Cb and Cr "00" + "00": 32 bits.
    for (const auto& [width, height, units] : {std::tuple{1, 1, 1}, {16, 16, 1}, {17, 9, 2}, {32, 32, 4}}) {
        const RgbImage grey = MakeImage(width, height, [](int32_t, int32_t) { return Rgb{128, 128, 128}; });
        std::vector<uint8_t> scan;
        ParseSegments(Encode(grey, 50), scan);
        std::vector<uint8_t> expected;
        for (int u = 0; u < units; ++u)
            expected.insert(expected.end(), {0x28, 0xA2, 0x8A, 0x00});
        expected.insert(expected.end(), {0xFF, 0xD9});
        EXPECT_EQ(scan, expected) << width << "x" << height;
    }
}

TEST(JpegEncoder, RefusesWhatItCannotEncode)
{
    CJpegEncoder encoder(75);
    const std::vector<uint8_t> pixels(64 * 4, 0);
    std::vector<uint8_t> out{1, 2, 3};
    struct Case {
        const char* what;
        std::span<const uint8_t> pixels;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {
        {"no pixels", {}, 4, 4},
        {"zero width", pixels, 0, 4},
        {"negative height", pixels, 4, -1},
        {"pixels short of the size", pixels, 16, 16},
        {"wider than a JPEG can say", pixels, 70000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(encoder.Encode(c.pixels, c.width, c.height, out)) << c.what;
        EXPECT_THAT(out, testing::ElementsAre(1, 2, 3)) << c.what;
    }
}

// One object encodes several images, each from a fresh state.
TEST(JpegEncoder, EncodingTwiceGivesTheSameStream)
{
    const RgbImage image = zb::test::MakePhotoLikeImage(40, 30);
    const std::vector<uint8_t> pixels = zb::test::ToDibPixels(image);
    CJpegEncoder encoder(60);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(encoder.Encode(pixels, 40, 30, first));
    ASSERT_TRUE(
        encoder.Encode(zb::test::ToDibPixels(MakeImage(8, 8, [](int32_t, int32_t) { return Rgb{}; })), 8, 8, second));
    ASSERT_TRUE(encoder.Encode(pixels, 40, 30, second));
    EXPECT_EQ(first, second);
}

// djpeg decodes every size and quality to the right size and close to the
// original; the edge units repeat the last column and row.
TEST(JpegEncoder, DjpegDecodesEverySizeAndQuality)
{
    const int sizes[][2] = {{1, 1}, {14, 14}, {17, 9}, {300, 200}, {800, 600}};
    for (const auto& size : sizes) {
        const RgbImage image = zb::test::MakePhotoLikeImage(size[0], size[1]);
        for (const int quality : {1, 50, 75, 100}) {
            SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " q" << quality);
            const auto decoded = DecodeWithDjpeg(Encode(image, quality));
            ASSERT_TRUE(decoded.has_value());
            ASSERT_EQ(decoded->width, size[0]);
            ASSERT_EQ(decoded->height, size[1]);
            const double minimum = quality == 1 ? 14.0 : quality == 100 ? 40.0 : 28.0;
            EXPECT_GT(zb::test::LumaPsnr(image, *decoded), minimum);
        }
    }
}

// The worst case for coefficient sizes: full-swing patterns at quality 100
// encode and decode (the coarse high-frequency divisors make them lossy).
TEST(JpegEncoder, ExtremePatternsStayWithinTheTables)
{
    const std::function<Rgb(int32_t, int32_t)> patterns[] = {
        [](int32_t x, int32_t y) {
            return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        },
        [](int32_t x, int32_t) {
            return x % 2 ? Rgb{255, 0, 255} : Rgb{0, 255, 0};
        },
        [](int32_t x, int32_t y) {
            return (x / 8 + y / 8) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        },
        [](int32_t x, int32_t y) {
            return ((x * 7 + y * 13) % 3) ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        },
    };
    for (const auto& pattern : patterns) {
        const RgbImage image = MakeImage(48, 48, pattern);
        const auto decoded = DecodeWithDjpeg(Encode(image, 100));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 48);
    }
}

// FNV-1a over the stream: a fingerprint that pins every byte.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The exact streams of known images, so faster code cannot change a byte:
// photo-like and graph-like content, partial edge units, both quality ends.
TEST(JpegEncoder, StreamsStayByteForByteTheSame)
{
    const auto graph = [](int32_t x, int32_t y) {
        if (x % 23 == 0 || y % 17 == 0)
            return Rgb{200, 200, 200};
        if (std::abs(y - x * x / 60) < 2)
            return Rgb{0, 0, 200};
        return (y > 70 && x % 3 == 0) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    };
    const auto extreme = [](int32_t x, int32_t y) { return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; };
    // Every byte value in every channel, in ever-changing mixtures.
    const auto colours = [](int32_t x, int32_t y) {
        return Rgb{uint8_t(x * 53 + y * 7), uint8_t(x * 11 + y * 97), uint8_t(x * 201 + y * 31)};
    };
    struct Case {
        const char* what;
        RgbImage image;
        int32_t quality;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"photo q1", zb::test::MakePhotoLikeImage(320, 240), 1, 13729041374965094659ull},
        {"photo q50", zb::test::MakePhotoLikeImage(320, 240), 50, 11841117409001231344ull},
        {"photo q75", zb::test::MakePhotoLikeImage(320, 240), 75, 1703267377381211626ull},
        {"photo q100", zb::test::MakePhotoLikeImage(320, 240), 100, 15551604851592052823ull},
        {"odd photo q90", zb::test::MakePhotoLikeImage(37, 23), 90, 746200717456627008ull},
        {"graph q75", MakeImage(101, 83, graph), 75, 16728100935319526492ull},
        {"checkerboard q100", MakeImage(40, 24, extreme), 100, 15526173456628246211ull},
        {"colour mixtures q100", MakeImage(256, 256, colours), 100, 14127232276662315241ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fingerprint(Encode(c.image, c.quality)), c.fingerprint) << c.what;
}

// Same quantisation tables as libjpeg-turbo at the same quality: the luma
// comes out as good and the file about as large.
TEST(JpegEncoder, QualityMatchesCjpegAtTheSameSetting)
{
    const RgbImage image = zb::test::MakePhotoLikeImage(320, 240);
    for (const int quality : {50, 75, 90}) {
        SCOPED_TRACE(quality);
        const std::vector<uint8_t> ours = Encode(image, quality);
        const std::vector<uint8_t> theirs = zb::test::EncodeWithCjpeg(image, quality);
        ASSERT_FALSE(theirs.empty());
        const auto oursDecoded = DecodeWithDjpeg(ours);
        const auto theirsDecoded = DecodeWithDjpeg(theirs);
        ASSERT_TRUE(oursDecoded && theirsDecoded);
        EXPECT_NEAR(zb::test::LumaPsnr(image, *oursDecoded), zb::test::LumaPsnr(image, *theirsDecoded), 0.5);
        EXPECT_NEAR(static_cast<double>(ours.size()) / static_cast<double>(theirs.size()), 1.0, 0.10);
    }
}

}  // namespace
