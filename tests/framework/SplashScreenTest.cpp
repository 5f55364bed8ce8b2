/*
 * Drives CSplashScreen through the shared test application and checks what can be seen from
 * outside. It checks the window size and the shape cut from the bitmap, the pixels of a grabbed
 * window image, the stored progress lines, and visibility after key presses and Show/Hide. Pixel
 * checks compare areas of the grab against the bitmap's two background colours, so any differing
 * pixel counts as drawn text. Each test gets a fresh splash from the fixture, while all tests
 * share one application object.
 */
#include "framework/CSplashScreen.h"

#include "framework/CWinAppEx.h"
#include "framework/FrameworkTestApplication.h"

#include <BuildVersion.h>

#include <QImage>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSplashBitmap = 9001;  // 400 x 300, green outer columns
// Colour of the picture's body, rows 0..199 in the checks; it must stay plain there whenever no
// text is drawn.
const QRgb kBody = qRgb(20, 40, 110);
// Colour of the lower band from y = 200, where the progress lines are drawn.
const QRgb kBand = qRgb(200, 210, 230);

class SplashScreenTest : public ::testing::Test {
protected:
    // Widgets need the shared application, which the global environment creates before the first
    // test; App() dereferences it, so it is only valid within that span.
    void SetUp() override { (void)zb::test::App(); }

    // Whether any pixel of the area differs from the background colour.
    static bool HasInk(const QImage& image, const QRect& area, QRgb background)
    {
        // Bounds are inclusive, because QRect's bottom() and right() are the last row and column:
        // QRect(1, 0, 398, 200) covers x 1..398 and y 0..199.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // Grabbed pixels may carry any alpha; forcing alpha to opaque makes the compare
                // look only at the colour, matching the opaque qRgb constants.
                if ((image.pixel(x, y) | 0xFF000000u) != background)
                    return true;
            }
        }
        return false;
    }

    CSplashScreen splash;
};

TEST_F(SplashScreenTest, ShapesTheWindowByItsGreenPixels)
{
    splash.Hide();  // before any Show: nothing happens
    EXPECT_EQ(nullptr, splash.Window());

    splash.SetBitmap(kSplashBitmap);
    splash.Show();
    ASSERT_NE(nullptr, splash.Window());
    EXPECT_EQ(QSize(400, 300), splash.Window()->size());
    // Only the green columns x = 0 and x = 399 are cut out, leaving 398 columns starting at x = 1.
    EXPECT_EQ(QRegion(1, 0, 398, 300), splash.GetWindowRegion());
    EXPECT_EQ(ZB_VERSION_TEXT, splash.GetVersionText());

    CSplashScreen plain;
    plain.SetBitmap(987654);  // no such picture: a plain rectangle
    plain.Show();
    // With no picture to read green pixels from, the region equals the whole window rectangle.
    EXPECT_EQ(QRegion(plain.Window()->rect()), plain.GetWindowRegion());
}

TEST_F(SplashScreenTest, DrawsVersionAndProgressOnlyAtSetPositions)
{
    splash.SetBitmap(kSplashBitmap);
    splash.SetProgressText("Aktualisiere Datei", 0);
    splash.SetProgressText("setup.dat 1 / 2 KB", 1);
    splash.SetVersionColor(Qt::white);
    splash.SetProgressColor(Qt::black);
    splash.Show();
    QImage image = splash.Window()->grab().toImage();
    EXPECT_FALSE(HasInk(image, QRect(1, 0, 398, 200), kBody));  // positions at 0: no texts
    EXPECT_FALSE(HasInk(image, QRect(1, 200, 398, 80), kBand));

    splash.SetVersionPosition(20, 180);
    splash.SetProgressPosition(20, 240);
    splash.SetProgressText("Aktualisiere Datei", 0);
    image = splash.Window()->grab().toImage();
    zb::test::SaveScreenshot(image, "splash");
    // Text is placed by its bottom line, so a version at y = 180 must put ink in the 15 rows
    // 165..179 above it.
    EXPECT_TRUE(HasInk(image, QRect(20, 165, 120, 15), kBody));  // version above its bottom line
    EXPECT_TRUE(HasInk(image, QRect(20, 226, 200, 14), kBand));  // progress line 1
    EXPECT_TRUE(HasInk(image, QRect(20, 240, 200, 13), kBand));  // line 2, one line lower
    // Only two progress lines exist, so rows 256..275 of the band stay plain.
    EXPECT_FALSE(HasInk(image, QRect(20, 256, 300, 20), kBand));
}

TEST_F(SplashScreenTest, ReportsUpdateProgress)
{
    splash.OnDownloadFile("setup.dat");
    splash.OnSetFileSize(120);
    for (int i = 0; i < 3; ++i)
        splash.OnDownloaded1Kb();
    EXPECT_EQ("Aktualisiere Datei", splash.GetProgressLine(0));
    EXPECT_EQ("setup.dat 3 / 120 KB", splash.GetProgressLine(1));

    splash.OnDownloadFile(std::string(300, 'x'));  // names are cut to 255 characters
    splash.OnDownloaded1Kb();
    EXPECT_EQ(255u, splash.GetProgressLine(1).size());
    splash.SetProgressText(std::string(300, 0x61), 0);
    EXPECT_EQ(255u, splash.GetProgressLine(0).size());
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "ü";
    splash.SetProgressText(umlauts, 1);  // cut between characters, not inside one
    // Each ü takes two bytes in UTF-8, so 255 whole characters make 510 bytes.
    EXPECT_EQ(255u * 2, splash.GetProgressLine(1).size());
    splash.SetProgressText(std::string(254, 'a') + "\xF0\x9F\x98\x80", 1);  // an emoji across the limit goes whole
    EXPECT_EQ(std::string(254, 'a'), splash.GetProgressLine(1));
}

TEST_F(SplashScreenTest, EnterAndEscapeLeaveItOpen)
{
    splash.SetBitmap(kSplashBitmap);
    splash.Show();
    // None of these keys may hide the window; only Hide() does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(splash.Window(), key);
    EXPECT_TRUE(splash.Window()->isVisible());
    splash.Hide();
    EXPECT_FALSE(splash.Window()->isVisible());
    splash.Show();
    EXPECT_TRUE(splash.Window()->isVisible());
}

TEST_F(SplashScreenTest, TheApplicationForwardsToItsSplash)
{
    CWinAppEx& app = zb::test::App();
    // The CWinAppEx setters pass each value on to the splash that GetSplashScreen() returns, so
    // the checks read the application's own splash.
    app.SetSplashBitmap(kSplashBitmap);
    app.SetSplashProgressPosition(10, 250);
    app.SetSplashProgressText("line", 0);
    app.ShowSplashScreen();
    ASSERT_NE(nullptr, app.GetSplashScreen().Window());
    EXPECT_TRUE(app.GetSplashScreen().Window()->isVisible());
    EXPECT_EQ("line", app.GetSplashScreen().GetProgressLine(0));
    app.HideSplashScreen();
    EXPECT_FALSE(app.GetSplashScreen().Window()->isVisible());
}

}  // namespace
