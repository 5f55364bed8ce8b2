/*
 * Checks text output through DeviceContext. Face names must resolve to installed families, the
 * sign of the height must choose between cell height and character height, and text extents must
 * be the same on every device and at every resolution. It also checks where TextOut puts the ink
 * for each alignment, how escapement turns the text, and how the opaque background and the
 * underline are drawn. The Arial helper builds every LogFont used, with orientation set equal to
 * escapement.
 */
#include <cmath>

#include <QImage>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/PaintedImage.h"
#include "support/TestEnvironment.h"

namespace zb {
namespace {

using test::InkBox;
using test::MakeImage;
using test::PixelAt;

// Every caller passes either 0 or 900 for escapement.
LogFont Arial(int height, int escapement = 0)
{
    LogFont font;
    font.height = height;
    font.escapement = escapement;
    font.orientation = escapement;
    font.faceName = "Arial";
    return font;
}

TEST(DeviceContextText, WindowsFaceNamesResolveToMetricCompatibleFonts)
{
    struct Case {
        const char* faceName;
        const char* family;
    };
    // The lookup ignores case, and an unknown face falls back to the same family as the first two
    // cases.
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"arial", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier New", "Liberation Mono"},
                          {"No Such Face", "Liberation Sans"}};
    for (const Case& c : cases) {
        LogFont font = Arial(-20);
        font.faceName = c.faceName;
        const FontFace face(font, 16);
        EXPECT_EQ(face.Raw().familyName().toStdString(), c.family) << c.faceName;
    }
    LogFont bold = Arial(-20);
    // Weight and italic must carry over to the resolved QFont as well.
    bold.weight = FW_BOLD;
    bold.italic = true;
    const FontFace face(bold, 16);
    EXPECT_EQ(face.Raw().weight(), QFont::Bold);
    EXPECT_EQ(face.Raw().style(), QFont::StyleItalic);
}

TEST(DeviceContextText, PositiveHeightIsCellHeightNegativeIsCharacterHeight)
{
    DeviceContext dc = DeviceContext::CreateDisplay();
    dc.SelectFont(Arial(45));
    TextMetrics tm = dc.GetTextMetrics();
    // With a positive height the whole cell, ascent plus descent, is 45, and the extent's height
    // equals that cell.
    EXPECT_EQ(tm.height, 45);
    EXPECT_EQ(tm.ascent + tm.descent, 45);
    EXPECT_EQ(dc.GetTextExtent("Flow").cy, 45);
    EXPECT_EQ(tm.overhang, 0);
    EXPECT_GT(tm.internalLeading, 0);

    // With a negative height it is the cell minus the internal leading that comes to 45.
    dc.SelectFont(Arial(-45));
    tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.height - tm.internalLeading, 45);
    // Arial's cell (usWinAscent 1854 + usWinDescent 434 of 2048) is 1.117 em.
    EXPECT_EQ(tm.height, 50);
    EXPECT_EQ(tm.ascent, 41);
    EXPECT_EQ(tm.descent, 9);
    EXPECT_NEAR(tm.aveCharWidth, 45 * 904 / 2048.0, 1.0);
}

TEST(DeviceContextText, MeasuringIsTheSameOnEveryDeviceAndResolution)
{
    const char* text = "Pressure drop 12.5 bar (Wasser, 20 °C)";
    const LogFont lometricFont = Arial(-42);
    const LogFont pixelFont = Arial(-16);

    // Each font is selected after its own map mode is set, so the LOMETRIC font is measured in
    // tenths of a millimetre and the pixel font in pixels.
    auto measure = [&](DeviceContext& dc) {
        dc.SetMapMode(MM_LOMETRIC);
        dc.SelectFont(lometricFont);
        const Size lometric = dc.GetTextExtent(text);
        dc.SetMapMode(MM_TEXT);
        dc.SelectFont(pixelFont);
        return std::pair(lometric, dc.GetTextExtent(text));
    };

    DeviceContext display = DeviceContext::CreateDisplay();
    const auto expected = measure(display);
    // The lower bounds keep the equality checks below from passing on empty or zero extents.
    EXPECT_GT(expected.first.cx, 500);
    EXPECT_GT(expected.second.cx, 200);

    // Image resolutions well below and above the display's must give the very same integer
    // extents.
    for (const double dpi : {72.0, 300.0, 600.0}) {
        QImage image = MakeImage(10, 10, dpi);
        DeviceContext dc(&image);
        EXPECT_EQ(measure(dc), expected) << dpi << " dpi";
    }
    QPdfWriter writer((test::MakeTempDir("measure") / "m.pdf").c_str());
    writer.setResolution(1200);
    DeviceContext pdf(&writer);
    EXPECT_EQ(measure(pdf), expected) << "PDF writer";
}

// Where the ink of a text lies around its anchor for each alignment, in a
// frame whose box is the text's extent.
TEST(DeviceContextText, TextOutAnchorsTextByAlignment)
{
    // Each case gives where the text's box should sit relative to the anchor.
    struct Case {
        uint32_t align;
        double boxLeft;  // in text widths from the anchor
        double boxTop;  // in cell heights from the anchor; baseline cases use the ascent
    };
    // The value -2 for boxTop is a marker for baseline alignment: the box top then lies one ascent
    // above the anchor.
    const Case cases[] = {{TA_LEFT | TA_TOP, 0, 0},       {TA_RIGHT | TA_TOP, -1, 0},
                          {TA_CENTER | TA_TOP, -0.5, 0},  {TA_LEFT | TA_BOTTOM, 0, -1},
                          {TA_RIGHT | TA_BOTTOM, -1, -1}, {TA_CENTER | TA_BASELINE, -0.5, -2}};
    const int x = 150;
    const int y = 60;
    for (const Case& c : cases) {
        QImage image = MakeImage(300, 120);
        Size extent;
        TextMetrics tm;
        {
            DeviceContext dc(&image);
            dc.SelectFont(Arial(-24));
            dc.SetBkMode(TRANSPARENT);
            // SetTextAlign returns the previous alignment, so this also checks that the default is
            // left and top.
            EXPECT_EQ(dc.SetTextAlign(c.align), TA_LEFT | TA_TOP);
            extent = dc.GetTextExtent("HxH");
            tm = dc.GetTextMetrics();
            dc.TextOut(x, y, "HxH");
        }
        // Example: for TA_RIGHT | TA_BOTTOM the box is at (x - cx, y - cy), so it ends at the
        // anchor.
        const double top = c.boxTop == -2 ? y - tm.ascent : y + c.boxTop * extent.cy;
        const QRectF box(x + c.boxLeft * extent.cx, top, extent.cx, extent.cy);
        const QRect ink = InkBox(image);
        SCOPED_TRACE(testing::Message() << "align " << c.align);
        // The one-pixel margin allows for antialiased edges.
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << "ink outside the text box";
        // The ink must span at least 85% of the width, so empty or shrunken output fails.
        EXPECT_GT(ink.width(), extent.cx * 0.85);
        // The capitals stand on the baseline, ascent below the cell top.
        EXPECT_NEAR(ink.bottom() + 1, top + tm.ascent, 1.0);
    }
}

TEST(DeviceContextText, EscapementTurnsTextCounterClockwiseAboutItsAnchor)
{
    QImage image = MakeImage(200, 300);
    Size extent;
    {
        DeviceContext dc(&image);
        // An escapement of 900 is a quarter turn.
        dc.SelectFont(Arial(-30, 900));
        dc.SetBkMode(TRANSPARENT);
        // With a baseline anchor the text rises from (100,250) along the turned baseline.
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        extent = dc.GetTextExtent("HHHH");
        dc.TextOut(100, 250, "HHHH");
    }
    const QRect ink = InkBox(image);
    // Rising from the anchor, glyph tops to the left.
    EXPECT_NEAR(ink.bottom() + 1, 250, 2);
    // The turned text should be about as tall as its unturned extent is wide, give or take 10%.
    EXPECT_NEAR(ink.height(), extent.cx, extent.cx * 0.1);
    // Because the glyph tops point left, the ink ends at the anchor's x.
    EXPECT_NEAR(ink.right() + 1, 100, 1);
    // The turned text should be narrower than one cell height.
    EXPECT_LT(ink.width(), extent.cy);
}

TEST(DeviceContextText, OpaqueBackgroundFillsTheCellAndDecorationsAreDrawn)
{
    QImage image = MakeImage(200, 100);
    Size extent;
    TextMetrics tm;
    {
        DeviceContext dc(&image);
        LogFont font = Arial(-30);
        font.underline = true;
        dc.SelectFont(font);
        dc.SetBkColor(RGB(0, 0, 255));
        // No SetBkMode call is made, so this reads the context's default background mode.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        dc.TextOut(10, 10, "ii");
        extent = dc.GetTextExtent("ii");
        tm = dc.GetTextMetrics();
    }
    // Row 11 lies inside the cell near its top, so blue there shows the cell background was
    // filled.
    EXPECT_EQ(PixelAt(image, 10 + extent.cx / 2, 11), RGB(0, 0, 255));
    // Two pixels past the extent the image must still be white, so the background stops at the
    // text's box.
    EXPECT_EQ(PixelAt(image, 10 + extent.cx + 2, 20), RGB(255, 255, 255));
    // The underline runs below the baseline across the whole text, also between the letters.
    bool underlined = false;
    // Scans from the baseline down to the bottom of the cell at the middle of the text, where only
    // the underline can give a black pixel.
    for (int y = 10 + tm.ascent; y < 10 + extent.cy; ++y)
        underlined = underlined || PixelAt(image, 10 + extent.cx / 2, y) == RGB(0, 0, 0);
    EXPECT_TRUE(underlined);
}

}  // namespace
}  // namespace zb
