/*
 * Paints with a DeviceContext onto small QImages and checks single pixels against what GDI-style
 * calls should produce. The tests cover pen and brush selection, half-open rectangles, polygon
 * fill modes, clip regions with SaveDC and RestoreDC, regions and images in MM_LOMETRIC, and
 * compatible memory contexts. Each test draws inside an inner block and checks the image only
 * after the context is destroyed at the end of that block. Every kWhite expectation assumes
 * MakeImage starts white.
 */
#include <array>

#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PaintedImage.h"

namespace zb {
namespace {

using test::MakeImage;
using test::PixelAt;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct PixelCase {
    int x;
    int y;
    COLORREF expected;
};

// Checks every listed pixel and names its coordinates on failure, so one bad pixel doesn't hide
// the rest.
void ExpectPixels(const QImage& image, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases)
        EXPECT_EQ(PixelAt(image, c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
}

TEST(DeviceContextDrawing, LineToDrawsWithSelectedPenAndMovesCurrentPosition)
{
    QImage image = MakeImage(80, 60);
    {
        DeviceContext dc(&image);
        const Pen previous = dc.SelectPen(Pen::Solid(1, kRed));
        // SelectPen returns the pen it replaces, here the context's initial one-pixel black pen.
        EXPECT_EQ(previous, Pen::Solid(1, kBlack));  // the default pen
        dc.MoveTo(10, 20);
        dc.LineTo(50, 20);
        // LineTo leaves the current position at its end point, where the next LineTo starts.
        EXPECT_EQ(dc.GetCurrentPosition(), (Point{50, 20}));
        dc.LineTo(50, 40);
        dc.SelectPen(Pen::Solid(5, kBlue));
        dc.MoveTo(70, 5);
        dc.LineTo(70, 55);
        // A null pen draws nothing, so row 58 must stay white.
        dc.SelectPen(Pen::Null());
        dc.MoveTo(0, 58);
        dc.LineTo(79, 58);
    }
    ExpectPixels(image,
                 {{10, 20, kRed},
                  {30, 20, kRed},
                  {49, 20, kRed},
                  {30, 19, kWhite},
                  {30, 21, kWhite},
                  {50, 30, kRed},
                  {51, 30, kWhite},
                  // five pixels wide, centred on x = 70
                  {68, 30, kBlue},
                  {72, 30, kBlue},
                  {66, 30, kWhite},
                  {74, 30, kWhite},
                  {40, 58, kWhite}});
}

TEST(DeviceContextDrawing, DashedPenLeavesGapsAndWideStyledPenIsSolid)
{
    QImage image = MakeImage(100, 20);
    {
        DeviceContext dc(&image);
        dc.SelectPen(Pen{PS_DASH, 1, kBlack});
        dc.MoveTo(0, 5);
        dc.LineTo(100, 5);
        dc.SelectPen(Pen{PS_DOT, 3, kBlack});
        dc.MoveTo(0, 15);
        dc.LineTo(100, 15);
    }
    int dashed = 0;
    int wide = 0;
    for (int x = 5; x < 95; ++x) {
        dashed += PixelAt(image, x, 5) == kBlack;
        wide += PixelAt(image, x, 15) == kBlack;
    }
    // Of the 90 sampled pixels, the dash pattern must leave some gaps but still draw a fair share.
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 80);
    // Every sampled pixel is black: at width 3 the dot style is drawn as a solid line.
    EXPECT_EQ(wide, 90);
}

TEST(DeviceContextDrawing, RectangleOutlinesWithPenFillsWithBrushAndExcludesRightBottom)
{
    QImage image = MakeImage(60, 60);
    {
        DeviceContext dc(&image);
        dc.SelectBrush(Brush::Solid(kBlue));
        // The rectangle covers x 10..29 and y 10..19; the right and bottom coordinates fall
        // outside, as the white checks at (30,15) and (20,20) show.
        dc.Rectangle(10, 10, 30, 20);
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kRed));
        // With the null pen the red fill alone covers 40..49 on both axes.
        dc.Rectangle(40, 40, 50, 50);
        dc.SelectPen(Pen::Solid(1, kBlack));
        dc.SelectBrush(Brush::Null());
        // A null brush leaves the inside unpainted, so only the outline, such as x 40, turns
        // black.
        dc.Rectangle(40, 10, 50, 20);
    }
    ExpectPixels(image,
                 {{10, 10, kBlack},
                  {29, 10, kBlack},
                  {29, 19, kBlack},
                  {10, 19, kBlack},
                  {30, 15, kWhite},
                  {20, 20, kWhite},
                  {20, 15, kBlue},
                  {11, 11, kBlue},
                  {40, 40, kRed},
                  {49, 49, kRed},
                  {50, 45, kWhite},
                  {45, 50, kWhite},
                  {40, 15, kBlack},
                  {45, 15, kWhite}});
}

TEST(DeviceContextDrawing, FillRectAndFillSolidRectCoverHalfOpenRectangle)
{
    QImage image = MakeImage(40, 40);
    {
        DeviceContext dc(&image);
        dc.FillRect(Rect{5, 5, 15, 10}, Brush::Solid(kRed));
        // FillSolidRect takes position and size: 20,20 plus 10 by 5 covers x 20..29 and y 20..24.
        dc.FillSolidRect(20, 20, 10, 5, kBlue);
        EXPECT_EQ(dc.GetBkColor(), kBlue);  // FillSolidRect leaves its colour as background colour
        // A null brush fills nothing, so the strip at y 30..39 stays white.
        dc.FillRect(Rect{0, 30, 40, 40}, Brush::Null());
    }
    ExpectPixels(image,
                 {{5, 5, kRed},
                  {14, 9, kRed},
                  {15, 9, kWhite},
                  {14, 10, kWhite},
                  {4, 5, kWhite},
                  {20, 20, kBlue},
                  {29, 24, kBlue},
                  {30, 24, kWhite},
                  {29, 25, kWhite},
                  {20, 35, kWhite}});
}

TEST(DeviceContextDrawing, PolygonFillModeDecidesOverlappingParts)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const std::array<Point, 5> star = {{{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}}};
    for (const int mode : {ALTERNATE, WINDING}) {
        QImage image = MakeImage(100, 100);
        {
            DeviceContext dc(&image);
            // Each fresh context starts in ALTERNATE mode.
            EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
            dc.SetPolyFillMode(mode);
            dc.SelectPen(Pen::Null());
            dc.SelectBrush(Brush::Solid(kRed));
            dc.Polygon(star);
        }
        EXPECT_EQ(PixelAt(image, 50, 20), kRed);  // a point of the star
        // (50,55) is the centre that is wound twice: ALTERNATE treats it as outside, while WINDING
        // fills it.
        EXPECT_EQ(PixelAt(image, 50, 55), mode == WINDING ? kRed : kWhite) << "mode " << mode;
    }
}

TEST(DeviceContextDrawing, ClipRegionLimitsDrawingUntilRemovedAndIsKeptBySaveDC)
{
    QImage image = MakeImage(60, 60);
    {
        DeviceContext dc(&image);
        const std::array<Point, 3> triangle = {{{0, 0}, {40, 0}, {0, 40}}};
        const Region clip = Region::FromPolygon(triangle, WINDING);
        // A triangle is not a rectangle, so the selected clip reports COMPLEXREGION.
        EXPECT_EQ(dc.SelectClipRgn(&clip), COMPLEXREGION);
        dc.FillRect(Rect{0, 0, 60, 60}, Brush::Solid(kRed));
        Region current;
        // GetClipRgn returns 1 while a clip is set and 0 once it is removed.
        EXPECT_EQ(dc.GetClipRgn(current), 1);
        EXPECT_TRUE(current.Contains(5, 5));
        EXPECT_FALSE(current.Contains(35, 35));

        const int saved = dc.SaveDC();
        EXPECT_EQ(dc.IntersectClipRect(0, 0, 10, 60), COMPLEXREGION);  // the strip cuts the slanted edge
        dc.FillRect(Rect{0, 0, 60, 60}, Brush::Solid(kBlue));
        // Restoring brings back the whole triangle, so (20,5), outside the strip, is inside the
        // clip again.
        EXPECT_TRUE(dc.RestoreDC(saved));
        EXPECT_EQ(dc.GetClipRgn(current), 1);
        EXPECT_TRUE(current.Contains(20, 5));

        dc.SelectClipRgn(nullptr);
        EXPECT_EQ(dc.GetClipRgn(current), 0);
        // With the clip gone, the fill reaches (55,55), outside the triangle.
        dc.FillRect(Rect{50, 50, 60, 60}, Brush::Solid(kBlack));
    }
    ExpectPixels(image,
                 {{5, 5, kBlue},
                  {9, 25, kBlue},
                  {20, 5, kRed},
                  {12, 12, kRed},
                  {35, 35, kWhite},
                  {45, 2, kWhite},
                  {55, 55, kBlack}});
}

TEST(DeviceContextDrawing, FillAndFrameRegionsInLogicalUnits)
{
    QImage image = MakeImage(100, 100, 254.0);  // one MM_LOMETRIC unit is one pixel
    {
        DeviceContext dc(&image);
        dc.SetMapMode(MM_LOMETRIC);
        // In MM_LOMETRIC y grows upward, so logical y -10..-40 lands on pixel rows 10..39.
        Region region = Region::FromRect(10, -10, 40, -40);
        region.Combine(Region::FromRect(60, -60, 90, -90), RGN_OR);
        // The two rectangles don't touch, so their union is COMPLEXREGION.
        EXPECT_EQ(region.Kind(), COMPLEXREGION);
        dc.FillRgn(region, Brush::Solid(kBlue));
        // The frame is 3 pixels wide and high and lies inside the region: (62,25) is on it,
        // (75,25) is in its unpainted middle and (91,25) is outside.
        dc.FrameRgn(Region::FromRect(60, -10, 90, -40), Brush::Solid(kRed), 3, 3);
    }
    ExpectPixels(image,
                 {{10, 10, kBlue},
                  {39, 39, kBlue},
                  {50, 50, kWhite},
                  {60, 60, kBlue},
                  {89, 89, kBlue},
                  {60, 10, kRed},
                  {62, 25, kRed},
                  {75, 25, kWhite},
                  {89, 39, kRed},
                  {91, 25, kWhite}});
}

TEST(DeviceContextDrawing, SetPixelAndImageUseLogicalCoordinates)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    QImage image = MakeImage(100, 100, 254.0);
    {
        DeviceContext dc(&image);
        dc.SetMapMode(MM_LOMETRIC);
        // Logical (5,-5) is pixel (5,5).
        dc.SetPixel(5, -5, kBlack);
        // Corners given bottom-up, as a y-up caller does: the image stays upright.
        dc.DrawImage(Rect{20, -80, 80, -20}, picture);
    }
    // The picture's red top row ends up in the upper half of pixel rows 20 to 80 and the blue row
    // in the lower half, with nothing drawn below.
    ExpectPixels(image, {{5, 5, kBlack}, {50, 30, kRed}, {50, 70, kBlue}, {50, 85, kWhite}});
}

TEST(DeviceContextDrawing, CompatibleContextDrawsIntoItsOwnBitmapAtTheSameResolution)
{
    QImage printer = MakeImage(10, 10, 600.0);
    const DeviceContext dc(&printer);
    DeviceContext memory = dc.CreateCompatible(40, 30);
    // The memory context keeps the source's 600 dpi but reports its own 40-pixel width and the
    // default MM_TEXT mapping.
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(memory.GetDeviceCaps(HORZRES), 40);
    EXPECT_EQ(memory.GetMapMode(), MM_TEXT);
    memory.FillRect(Rect{0, 0, 10, 10}, Brush::Solid(kRed));
    memory.EndDoc();
    ASSERT_NE(memory.Bitmap(), nullptr);
    EXPECT_EQ(PixelAt(*memory.Bitmap(), 5, 5), kRed);
    EXPECT_EQ(PixelAt(*memory.Bitmap(), 15, 5), kWhite);
    // Only the compatible context has a bitmap of its own; the one drawing into the caller's image
    // returns null.
    EXPECT_EQ(dc.Bitmap(), nullptr);
}

}  // namespace
}  // namespace zb
