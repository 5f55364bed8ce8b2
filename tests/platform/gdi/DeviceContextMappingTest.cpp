/*
 * Checks how DeviceContext maps logical to device coordinates in MM_LOMETRIC, where the y axis
 * points up. It also checks that device caps are read from the QPaintDevice metrics, that 96 dpi
 * is used when a device reports no resolution, and that a borrowed QPainter is put back exactly
 * once. Most images come from MakeImage at a chosen dpi. At 254 dpi one logical unit is one pixel,
 * so the expected coordinates can be written as plain integers.
 */
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PaintedImage.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

using test::InkBox;
using test::MakeImage;
using test::PixelAt;

TEST(DeviceContextMapping, LometricIsTenthsOfMillimetreWithYUpward)
{
    // At 254 dpi there are exactly ten pixels per millimetre, so one tenth of a millimetre is one
    // pixel and the mapping only flips the sign of y.
    QImage image = MakeImage(400, 400, 254.0);
    DeviceContext dc(&image);
    // SetMapMode returns the mode it replaces, so this also shows that a new context starts in
    // MM_TEXT.
    EXPECT_EQ(dc.SetMapMode(MM_LOMETRIC), MM_TEXT);
    // The negative y extent is what turns upward logical y into downward device y.
    EXPECT_EQ(dc.GetViewportExt(), (Size{400, -400}));

    struct Case {
        Point viewportOrg;
        Point windowOrg;
        Point logical;
        Point device;
    };
    // Traced: with no origins, (100,-200) becomes (100,200). A viewport origin of (50,60) is added
    // after scaling, giving (150,260). A window origin of (10,-20) is subtracted before scaling:
    // (100-10, -(-200+20)) = (90,180).
    const Case cases[] = {{{0, 0}, {0, 0}, {100, -200}, {100, 200}},
                          {{0, 0}, {0, 0}, {-5, 7}, {-5, -7}},
                          {{50, 60}, {0, 0}, {100, -200}, {150, 260}},
                          {{0, 0}, {10, -20}, {100, -200}, {90, 180}}};
    // Each case sets both origins, so no origin is carried over from the case before.
    for (const Case& c : cases) {
        dc.SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
        dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device);
        // The reverse mapping must give back the exact logical point, so both directions agree on
        // rounding.
        EXPECT_EQ(dc.DPtoLP(c.device), c.logical);
    }

    // At 600 dpi a unit is 600 / 254 pixels.
    QImage print = MakeImage(10, 10, 600.0);
    DeviceContext printDc(&print);
    printDc.SetMapMode(MM_LOMETRIC);
    // 254 units are 25.4 mm, one inch, which is 600 pixels at 600 dpi; the y of -254 lands 600
    // pixels down.
    EXPECT_EQ(printDc.LPtoDP(Point{254, -254}), (Point{600, 600}));
    // Sizes stay positive even though logical y points up. In MM_LOMETRIC the result is a tenth of
    // the input.
    EXPECT_EQ(printDc.HimetricToLP(Size{2540, 1000}), (Size{254, 100}));
    printDc.SetMapMode(MM_TEXT);
    // In MM_TEXT the result is in pixels: 2540 becomes 600 at 600 dpi, so 2540 input units make
    // one inch, and 254 become 60.
    EXPECT_EQ(printDc.HimetricToLP(Size{2540, 254}), (Size{600, 60}));
}

TEST(DeviceContextMapping, LometricDrawingIsPlacedDownwardAndTextStaysUpright)
{
    // Both images share size and resolution, so the LOMETRIC drawing and the pixel drawing can be
    // compared pixel for pixel.
    QImage lometric = MakeImage(300, 200, 254.0);
    QImage pixels = MakeImage(300, 200, 254.0);
    {
        DeviceContext dc(&lometric);
        dc.SetMapMode(MM_LOMETRIC);
        // The line at logical y -150 should fall on device row 150, which the black pixel check
        // below reads.
        dc.MoveTo(10, -150);
        dc.LineTo(290, -150);
        LogFont font;
        // At 254 dpi a height of -60 tenths of a millimetre is 60 pixels, the same as the -60 used
        // in MM_TEXT below.
        font.height = -60;
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        // The anchor (20,-20) maps to device (20,20), the same place as the pixel TextOut.
        dc.TextOut(20, -20, "L");
    }
    {
        DeviceContext dc(&pixels);
        LogFont font;
        font.height = -60;
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(20, 20, "L");
    }
    EXPECT_EQ(PixelAt(lometric, 100, 150), RGB(0, 0, 0));
    // The same text at the same place as in pixels, not mirrored: an L has its foot at the bottom right.
    QImage letter = lometric.copy(0, 0, 300, 140);
    const QRect ink = InkBox(letter);
    EXPECT_EQ(ink, InkBox(pixels));
    // A vertically mirrored L would have its ink at the top right instead, and both checks would
    // fail.
    EXPECT_TRUE(test::IsInk(letter.pixel(ink.right(), ink.bottom())));
    EXPECT_FALSE(test::IsInk(letter.pixel(ink.right(), ink.top())));
}

TEST(DeviceContextMapping, DeviceCapsComeFromThePaintDevice)
{
    // At 254 dpi, 2100 x 2970 pixels make 210 x 297 mm. The image has no margins, so its offsets
    // are 0 and its physical size equals its resolution.
    QImage image = MakeImage(2100, 2970, 254.0);
    DeviceContext imageDc(&image);
    QPdfWriter writer((test::MakeTempDir("caps") / "caps.pdf").c_str());
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 20),
                                     QPageLayout::Millimeter));
    DeviceContext pdfDc(&writer);

    struct Case {
        int index;
        int image;
        int pdf;
    };
    // A4 is 210 x 297 mm; the writer's printable area lies inside 10 mm / 20 mm margins.
    const Case cases[] = {{HORZRES, 2100, 4488},       {VERTRES, 2970, 6071},        {LOGPIXELSX, 254, 600},
                          {LOGPIXELSY, 254, 600},      {HORZSIZE, 210, 190},         {VERTSIZE, 297, 257},
                          {PHYSICALWIDTH, 2100, 4961}, {PHYSICALHEIGHT, 2970, 7016}, {PHYSICALOFFSETX, 0, 236},
                          {PHYSICALOFFSETY, 0, 472}};
    for (const Case& c : cases) {
        EXPECT_EQ(imageDc.GetDeviceCaps(c.index), c.image) << "image, index " << c.index;
        // Qt keeps page sizes in whole points: a few pixels of rounding at 600 dpi.
        EXPECT_NEAR(pdfDc.GetDeviceCaps(c.index), c.pdf, 4) << "pdf, index " << c.index;
    }
    // This exact check ties the three values together, which the tolerance of 4 above would not.
    // It fits here because the left and right margins are both 10 mm.
    EXPECT_EQ(pdfDc.GetDeviceCaps(PHYSICALWIDTH),
              pdfDc.GetDeviceCaps(HORZRES) + 2 * pdfDc.GetDeviceCaps(PHYSICALOFFSETX));
}

// A device that knows its pixels but neither its resolution nor its physical size.
class SizeOnlyDevice : public QPaintDevice {
public:
    // Nothing paints on this device; the context only reads its metrics.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // Every metric other than width, height and depth reads 0, including the dpi and the
    // millimetre sizes.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 192;
        case PdmHeight: return 96;
        case PdmDepth: return 32;
        default: return 0;
        }
    }
};

TEST(DeviceContextMapping, DeviceWithoutPhysicalSizeUsesDisplayResolution)
{
    SizeOnlyDevice device;
    DeviceContext dc(&device);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    // 192 px at 96 dpi is 2 inches, or 50.8 mm, which rounds to 51. The 96 px height gives 25.4
    // mm, which rounds to 25.
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 51);  // 192 px at 96 dpi
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 25);
    dc.SetMapMode(MM_LOMETRIC);
    // 254 units are one inch, which is 96 pixels at the 96 dpi fallback.
    EXPECT_EQ(dc.LPtoDP(Point{254, -254}), (Point{96, 96}));
}

// Collects every Qt message while the handler is installed. A second QPainter::restore without a
// matching save would show up here as a warning.
QStringList g_qtWarnings;

void RecordQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_qtWarnings << message;
}

TEST(DeviceContextMapping, BorrowedPainterDrawsAndIsRestoredOnce)
{
    QImage image = MakeImage(50, 50);
    QPainter painter(&image);
    // A non-identity transform, so the test can tell whether the context returns it unchanged.
    painter.translate(5, 5);
    g_qtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtMessage);
    {
        DeviceContext dc(painter);
        // The fill lands at device 0..9 even though the painter is translated by 5, so the context
        // draws with its own mapping.
        dc.FillRect(Rect{0, 0, 10, 10}, Brush::Solid(RGB(255, 0, 0)));
        // The moved-from dc must do nothing at its end; if it also restored the painter, Qt would
        // warn about the unbalanced restore.
        const DeviceContext moved = std::move(dc);  // only the new owner restores the painter
    }
    // The old handler is put back before the checks, so gtest output is not captured.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_qtWarnings.isEmpty()) << g_qtWarnings.join(u'\n').toStdString();
    // The context must leave the borrowed painter active and must not end it.
    EXPECT_TRUE(painter.isActive());
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(5, 5));
    painter.end();
    EXPECT_EQ(PixelAt(image, 0, 0), RGB(255, 0, 0));
    // (12,12) lies outside the fill, which stops before x and y reach 10.
    EXPECT_EQ(PixelAt(image, 12, 12), RGB(255, 255, 255));
}

}  // namespace
}  // namespace zb
