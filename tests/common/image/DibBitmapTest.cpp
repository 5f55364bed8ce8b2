#include "common/datatable/LittleEndian.h"
#include "common/image/CDibBitmap.h"
#include "common/image/ImageTestSupport.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <gmock/gmock.h>

namespace {

using zb::LoadInt32LittleEndian;
using zb::LoadUInt32LittleEndian;
using zb::test::MakeImage;
using zb::test::Rgb;
using zb::test::RgbImage;

uint16_t Load16(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

RgbImage Pattern(int32_t width, int32_t height)
{
    return MakeImage(width, height, [](int32_t x, int32_t y) {
        return Rgb{uint8_t(x * 5 + y), uint8_t(y * 3), uint8_t((x ^ y) * 7)};
    });
}

CDibBitmap BitmapOf(const RgbImage& image, int32_t depth = 24)
{
    const std::vector<uint8_t> bgrx = zb::test::ToBgrx(image);
    CDibBitmap dib;
    EXPECT_TRUE(dib.SetBitmap({bgrx.data(), image.width, image.height, 4 * image.width}, depth));
    return dib;
}

TEST(DibBitmap, BmpBytesFollowTheFileLayout)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t rowSize;
    };
    for (const Case& c : {Case{300, 200, 900}, Case{301, 200, 904}, Case{1, 1, 4}, Case{17, 9, 52}}) {
        SCOPED_TRACE(c.width);
        const std::vector<uint8_t> bmp = BitmapOf(Pattern(c.width, c.height)).SaveBmpToMemory();
        const uint32_t imageSize = c.rowSize * static_cast<uint32_t>(c.height);
        ASSERT_EQ(bmp.size(), 54 + imageSize);
        EXPECT_EQ(Load16(bmp, 0), 0x4D42);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[2]), 54 + imageSize);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[6]), 0u);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[10]), 54u);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[14]), 40u);
        EXPECT_EQ(LoadInt32LittleEndian(&bmp[18]), c.width);
        EXPECT_EQ(LoadInt32LittleEndian(&bmp[22]), c.height);
        EXPECT_EQ(Load16(bmp, 26), 1);
        EXPECT_EQ(Load16(bmp, 28), 24);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[30]), 0u);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[34]), imageSize);
        EXPECT_EQ(LoadInt32LittleEndian(&bmp[38]), 2851);
        EXPECT_EQ(LoadInt32LittleEndian(&bmp[42]), 2851);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[46]), 0u);
        EXPECT_EQ(LoadUInt32LittleEndian(&bmp[50]), 0u);
    }
}

// Qt's BMP reader sees every pixel as it was drawn: rows bottom-up in blue,
// green, red order.
TEST(DibBitmap, BmpReadsBackPixelExactThroughQt)
{
    for (const auto& [width, height] : {std::pair{301, 7}, {14, 14}, {1, 1}}) {
        const RgbImage image = Pattern(width, height);
        const std::vector<uint8_t> bmp = BitmapOf(image).SaveBmpToMemory();
        const QImage read = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
        ASSERT_FALSE(read.isNull());
        ASSERT_EQ(read.width(), width);
        ASSERT_EQ(read.height(), height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const Rgb p = image.At(x, y);
                ASSERT_EQ(read.pixel(x, y), qRgb(p.red, p.green, p.blue)) << x << "," << y;
            }
        }
    }
}

TEST(DibBitmap, EmptyBitmapGivesAHeaderOnlyFileAndNoJpeg)
{
    CDibBitmap dib;
    const std::vector<uint8_t> bmp = dib.SaveBmpToMemory();
    ASSERT_EQ(bmp.size(), 54u);
    EXPECT_EQ(LoadUInt32LittleEndian(&bmp[2]), 54u);
    EXPECT_EQ(LoadUInt32LittleEndian(&bmp[10]), 54u);
    EXPECT_TRUE(std::all_of(bmp.begin() + 14, bmp.end(), [](uint8_t b) { return b == 0; }));
    std::vector<uint8_t> jpeg{7};
    EXPECT_FALSE(dib.SaveJpegToMemory(jpeg, 75));
    EXPECT_THAT(jpeg, testing::ElementsAre(7));
}

TEST(DibBitmap, SetBitmapRefusesAndLeavesTheObjectEmpty)
{
    const std::vector<uint8_t> bgrx(16 * 4, 0);
    struct Case {
        const char* what;
        DibSourceImage image;
        int32_t depth;
    };
    const Case cases[] = {
        {"no bits", {nullptr, 4, 4, 16}, 24},
        {"zero width", {bgrx.data(), 0, 4, 16}, 24},
        {"negative height", {bgrx.data(), 4, -4, 16}, 24},
        {"lines shorter than the width", {bgrx.data(), 4, 4, 8}, 24},
        {"a palette depth", {bgrx.data(), 4, 4, 16}, 8},
        {"a size beyond the bound", {bgrx.data(), 100000, 100000, 400000}, 24},
    };
    for (const Case& c : cases) {
        CDibBitmap dib = BitmapOf(Pattern(3, 3));
        EXPECT_FALSE(dib.SetBitmap(c.image, c.depth)) << c.what;
        EXPECT_EQ(dib.Depth(), 0) << c.what;
        EXPECT_TRUE(dib.Pixels().empty()) << c.what;
    }
}

TEST(DibBitmap, SavedFileLoadsBackAtBothDepths)
{
    const auto dir = zb::test::MakeTempDir("dib");
    for (const int32_t depth : {24, -1}) {
        const CDibBitmap dib = BitmapOf(Pattern(13, 5), depth);
        ASSERT_TRUE(dib.Save(dir / "a.bmp"));
        CDibBitmap loaded;
        ASSERT_TRUE(loaded.Load(dir / "a.bmp"));
        EXPECT_EQ(loaded.Depth(), depth < 0 ? 32 : 24);
        EXPECT_EQ(loaded.SaveBmpToMemory(), dib.SaveBmpToMemory());
    }
    CDibBitmap missing;
    EXPECT_FALSE(missing.Load(dir / "missing.bmp"));
}

// An 8-bit bitmap with its colour table: the BMP carries the table, the JPEG
// path refuses it.
TEST(DibBitmap, PaletteBitmapKeepsItsTableAndRefusesJpeg)
{
    DibInfoHeader header;
    header.biSize = 40;
    header.biWidth = 5;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biClrUsed = 4;
    const DibColour colours[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 0, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0};
    CDibBitmap dib;
    ASSERT_TRUE(dib.SetFromHeaderAndPixels(header, colours, pixels));
    EXPECT_EQ(dib.ColourCount(), 4);

    const std::vector<uint8_t> bmp = dib.SaveBmpToMemory();
    ASSERT_EQ(bmp.size(), 54u + 16u + 16u);
    EXPECT_EQ(LoadUInt32LittleEndian(&bmp[10]), 70u);
    EXPECT_EQ(bmp[54 + 4], 255);  // entry 1: blue
    const QImage read = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.pixel(1, 1), qRgb(0, 0, 255));  // top row is the second stored row
    EXPECT_EQ(read.pixel(1, 0), qRgb(0, 255, 0));

    std::vector<uint8_t> jpeg{9, 9};
    EXPECT_FALSE(dib.SaveJpegToMemory(jpeg, 75));
    EXPECT_THAT(jpeg, testing::ElementsAre(9, 9));
}

TEST(DibBitmap, MalformedFilesDoNotLoad)
{
    const std::vector<uint8_t> good = BitmapOf(Pattern(4, 3)).SaveBmpToMemory();
    struct Case {
        const char* what;
        size_t offset;  // byte to change; SIZE_MAX cuts the file instead
        uint8_t value;
        size_t keep;
    };
    const Case cases[] = {
        {"wrong signature", 0, 'X', good.size()},
        {"info header of another size", 14, 12, good.size()},
        {"pixel offset beyond the file", 11, 0x10, good.size()},
        {"negative width", 21, 0xFF, good.size()},
        {"unsupported depth", 28, 7, good.size()},
        {"cut inside the header", SIZE_MAX, 0, 30},
        {"cut inside the pixels", SIZE_MAX, 0, good.size() - 5},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.offset != SIZE_MAX)
            bytes[c.offset] = c.value;
        CDibBitmap dib;
        EXPECT_FALSE(dib.LoadFromMemory(bytes)) << c.what;
        EXPECT_EQ(dib.Depth(), 0) << c.what;
    }
}

TEST(DibBitmap, JpegOfA24BitBitmapDecodes)
{
    const RgbImage image = zb::test::MakePhotoLikeImage(30, 20);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(BitmapOf(image).SaveJpegToMemory(jpeg, 75));
    const auto decoded = zb::test::DecodeWithDjpeg(jpeg);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 30);
    EXPECT_GT(zb::test::LumaPsnr(image, *decoded), 28.0);
}

}  // namespace
