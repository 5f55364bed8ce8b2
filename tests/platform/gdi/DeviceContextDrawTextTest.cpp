#include <QImage>
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PaintedImage.h"

namespace zb {
namespace {

using test::InkBox;
using test::MakeImage;

LogFont Arial(int height, int escapement = 0)
{
    LogFont font;
    font.height = height;
    font.escapement = escapement;
    return font;
}

TEST(DeviceContextDrawText, LinesBreakAtWordsAndLineFeedsAndStepByCellHeight)
{
    DeviceContext dc = DeviceContext::CreateDisplay();
    dc.SelectFont(Arial(-20));
    const int cell = dc.GetTextMetrics().height;
    const int width = std::max(dc.GetTextExtent("alpha beta").cx, dc.GetTextExtent("gamma delta").cx) + 2;

    struct Case {
        const char* text;
        uint32_t format;
        int width;
        int lines;
        const char* widest;  // the line that sets the calculated width
    };
    const Case cases[] = {
        {"alpha beta gamma delta", DT_WORDBREAK, width, 2, nullptr},
        {"alpha beta gamma delta", 0, width, 1, "alpha beta gamma delta"},
        {"Flow\n[m3/h]", 0, 500, 2, "[m3/h]"},
        {"Flow\r\n[m3/h]", DT_WORDBREAK, 500, 2, "[m3/h]"},
        {"Flow\n[m3/h]", DT_SINGLELINE, 500, 1, "Flow[m3/h]"},
        {"Anextraordinarilylongword next", DT_WORDBREAK, 30, 2, "Anextraordinarilylongword"},
        {"one  two", DT_WORDBREAK, 500, 1, "one  two"},
        {"&Save", 0, 500, 1, "Save"},
        {"&&Save", 0, 500, 1, "&Save"},
        {"&Save", DT_NOPREFIX, 500, 1, "&Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect rect{10, 20, 10 + c.width, 400};
        EXPECT_EQ(dc.DrawText(c.text, rect, c.format | DT_CALCRECT), c.lines * cell);
        EXPECT_EQ(rect.bottom, 20 + c.lines * cell);
        if (c.widest)
            EXPECT_NEAR(rect.right - 10, dc.GetTextExtent(c.widest).cx, 1);
        else
            EXPECT_LE(rect.right - 10, c.width);
    }

    // Y upward: the lines go down from the top, to lower y.
    dc.SetMapMode(MM_LOMETRIC);
    dc.SelectFont(Arial(45));
    Rect rect{0, -100, 2000, -1000};
    EXPECT_EQ(dc.DrawText("Flow\n[m3/h]", rect, DT_CALCRECT | DT_NOPREFIX), 90);
    EXPECT_EQ(rect.bottom, -190);
}

// With DT_EDITCONTROL a word too long for the line is broken where the line
// is full, never inside a character as the reader sees it (a letter and its
// accent, the two halves of a character outside the basic plane).
TEST(DeviceContextDrawText, EditControlBreaksAWordTooLongAtTheLinesEnd)
{
    DeviceContext dc = DeviceContext::CreateDisplay();
    dc.SelectFont(Arial(-20));
    const int cell = dc.GetTextMetrics().height;
    const QString accented = QString("e") + QChar(0x0301);
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        std::string text;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"Anextraordinarilylongword", dc.GetTextExtent("Anextraordinar").cx + 1, 2},
        {"ab Anextraordinarilylongword", dc.GetTextExtent("Anextraordinar").cx + 1, 3},
        {"MMMMMM ii", dc.GetTextExtent("MMMM").cx + 1, 2},  // the word's end takes the next word
        {"MMMMMM", 1, 6},
        {accented.repeated(5).toStdString(), 1, 5},
        {face.repeated(3).toStdString(), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rect rect{10, 20, 10 + c.width, 400};
        EXPECT_EQ(dc.DrawText(c.text, rect, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT), c.lines * cell);
        if (c.width > 1) {
            EXPECT_LE(rect.right - 10, c.width);
        }
    }
}

// A hostile template's word of a megabyte is broken in lines that fit, as a
// short one is: each span is shaped only near the line's width (shaping the
// rest of the word again for every line took hours).
TEST(DeviceContextDrawText, AMegabyteWordBreaksInLinesThatFit)
{
    DeviceContext dc = DeviceContext::CreateDisplay();
    dc.SelectFont(Arial(-20));
    const int cell = dc.GetTextMetrics().height;
    const std::string letters = "abcdefghij";
    std::string word;
    for (int i = 0; i < 100000; ++i)
        word += letters;
    const int width = dc.GetTextExtent(letters).cx + 1;
    Rect rect{0, 0, width, 0};
    const int height = dc.DrawText(word, rect, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
    EXPECT_LE(rect.right, width);
    EXPECT_EQ(height % cell, 0);
    // Every line holds the ten letters, give or take what shaping saves.
    EXPECT_GE(height / cell, 100000 * 9 / 10);
    EXPECT_LE(height / cell, 100000 * 11 / 10);
}

TEST(DeviceContextDrawText, SecondLineStartsOneCellBelowTheFirst)
{
    QImage image = MakeImage(200, 200);
    int cell = 0;
    {
        DeviceContext dc(&image);
        dc.SelectFont(Arial(-30));
        dc.SetBkMode(TRANSPARENT);
        cell = dc.GetTextMetrics().height;
        Rect rect{10, 10, 190, 190};
        dc.DrawText("H\nH", rect, DT_NOPREFIX);
    }
    const QRect first = InkBox(image.copy(0, 10, 200, cell));
    const QRect second = InkBox(image.copy(0, 10 + cell, 200, 200 - 10 - cell));
    EXPECT_EQ(second.top(), first.top());
    EXPECT_EQ(second.height(), first.height());
}

TEST(DeviceContextDrawText, AlignmentPlacesTextInsideTheRectangle)
{
    struct Case {
        uint32_t format;
        int expectedCentreX;  // -1: left edge, -2: right edge
        int expectedCentreY;  // -1: near the top, -2: near the bottom
    };
    const Rect box{20, 20, 280, 180};
    const Case cases[] = {{DT_LEFT, -1, -1},
                          {DT_CENTER, 150, -1},
                          {DT_RIGHT, -2, -1},
                          {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 150, 100},
                          {DT_SINGLELINE | DT_BOTTOM, -1, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QImage image = MakeImage(300, 200);
        {
            DeviceContext dc(&image);
            dc.SelectFont(Arial(-30));
            Rect rect = box;
            dc.DrawText("HHH", rect, c.format | DT_NOPREFIX);
        }
        const QRect ink = InkBox(image);
        const QPointF centre = QRectF(ink).center();
        if (c.expectedCentreX == -1)
            EXPECT_NEAR(ink.left(), box.left, 4);
        else if (c.expectedCentreX == -2)
            EXPECT_NEAR(ink.right() + 1, box.right, 4);
        else
            EXPECT_NEAR(centre.x(), c.expectedCentreX, 2);
        if (c.expectedCentreY == -1)
            EXPECT_LT(ink.bottom(), box.top + 40);
        else if (c.expectedCentreY == -2)
            EXPECT_GT(ink.top(), box.bottom - 40);
        else
            EXPECT_NEAR(centre.y(), c.expectedCentreY, 4);
    }
}

TEST(DeviceContextDrawText, ClipsToTheRectangleUnlessNoClip)
{
    for (const uint32_t noClip : {0u, DT_NOCLIP}) {
        QImage image = MakeImage(300, 100);
        {
            DeviceContext dc(&image);
            dc.SelectFont(Arial(-30));
            Rect rect{10, 10, 60, 90};
            dc.DrawText("WWWWWWWW", rect, DT_SINGLELINE | DT_NOPREFIX | noClip);
        }
        const QRect ink = InkBox(image);
        if (noClip)
            EXPECT_GT(ink.right(), 100);
        else
            EXPECT_LT(ink.right(), 60);
    }
}

// A turned report text: the box turns about its top-left corner with the text,
// so a text clipped to the turned box stays visible.
TEST(DeviceContextDrawText, RotatedFontTurnsTheLayoutAboutTheTopLeftCorner)
{
    QImage image = MakeImage(300, 300, 254.0);
    {
        DeviceContext dc(&image);
        dc.SetMapMode(MM_LOMETRIC);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectFont(Arial(45, 900));
        // The box (100, -250)..(300, -295) turned by 90 degrees about (100, -250).
        Point corners[4] = {{100, -250}, {100, -50}, {145, -50}, {145, -250}};
        dc.LPtoDP(corners);
        const Region clip = Region::FromPolygon(corners, WINDING);
        dc.SelectClipRgn(&clip);
        Rect rect{100, -250, 300, -295};
        dc.DrawText("Caption", rect, DT_NOPREFIX | DT_CENTER);
        dc.SelectClipRgn(nullptr);
    }
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 145);
    EXPECT_GE(ink.top(), 50);
    EXPECT_LE(ink.bottom(), 250);
    EXPECT_GT(ink.height(), 100);  // upward, not across
}

}  // namespace
}  // namespace zb
