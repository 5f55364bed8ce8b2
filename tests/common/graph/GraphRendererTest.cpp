/*
 * Checks CGraphRenderer and CGraphCtrl against a velocity graph that SimpleGraph draws from a
 * synthetic result table. The renderer fits the picture's 800 x 600 space into a target with one
 * scale, keeping the aspect ratio and the top-left corner, then writes report XML or encodes a BMP
 * or JPEG. The tests cover the fitting and point mapping, the XML of lines and texts, image
 * encoding and its size limits, the pixels of a fitted drawing, and the control's painting with
 * and without a picture.
 */
#include "common/graph/CGraphCtrl.h"
#include "common/graph/CGraphRenderer.h"
#include "common/graph/GraphTestSupport.h"
#include "common/graph/SimpleGraph.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <gmock/gmock.h>

namespace {

CGraphPicture SamplePicture()
{
    // Static, so the table is built once and shared by every test that draws the sample picture.
    static const DataTable table = zb::test::MakeResultTable(
        0, 1000, 101, {[](double f) { return f * 0.01; }, [](double f) { return f * 0.004; }});
    GraphRequest request;
    request.type = VELOCITY_GRAPH;
    request.values = &table;
    request.database = &zb::test::SampleDatabase();
    request.flowUnit = "kg/h";
    request.velocityUnit = "m/s";
    request.titleArgument = "ZB 25 & <co>";
    request.language = "en";
    request.velocityLimit = 850;
    request.operatingFlow = 600;
    SimpleGraph graph;
    graph.MakeGraph(request);
    return graph.Draw();
}

QImage ReadBmp(const std::vector<uint8_t>& bytes)
{
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
}

TEST(GraphRenderer, FitKeepsTheAspectAnchoredTopLeft)
{
    struct Case {
        int32_t width, height;
        double scale;
    };
    // FitScale is the smaller of width / 800 and height / 600: 800 x 400 gives min(1, 2/3) = 2/3,
    // and 1000 x 600 gives 1.
    for (const Case& c : {Case{400, 300, 0.5}, Case{800, 400, 400.0 / 600}, Case{1000, 600, 1.0}, Case{800, 600, 1.0}})
        EXPECT_DOUBLE_EQ(CGraphRenderer::FitScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(CGraphRenderer::Map(10, 3.0, 0.5), 12);  // 1.5 + 0.5 truncated
    EXPECT_EQ(CGraphRenderer::Map(0, -3.0, 0.5), -1);  // -1.5 + 0.5 truncated toward zero
    EXPECT_EQ(CGraphRenderer::Map(0, 2147483647.0, 1.25), 1 << 29);  // held far from overflow
}

TEST(GraphRenderer, ReportXmlLinesAndTexts)
{
    CGraphPicture picture;
    picture.SetFontHeight(1, 16);
    picture.SetFontHeight(2, 20);
    picture.SetFontHeight(3, 24);
    picture.SetFontHeight(4, 14);
    picture.AddLine(10, 552, 10, 36, 0x00C8C8C8, 1);
    picture.AddLine(0, 0, 800, 600, 0x006464FA, 3);
    picture.AddText({"a<b & c", 400, 0, 0x000000FF, 3, 6, 0});
    picture.AddText({"12.5", 100, 200, 0, 4, 2, 0});
    picture.AddText({"left", 100, 200, 0, 1, 0, 0});
    picture.AddText({"odd", 100, 200, 0, 9, 24, 45});

    // At offset 1000, 2000 and scale 2, point (10, 552) maps to 1020, 3104 and pen widths double;
    // colours are written as #rrggbb from the low-byte-red value, so 0x006464FA becomes #fa6464.
    const std::string xml = CGraphRenderer().ToReportXml(1000, 2000, 1600, 1200, picture);  // scale 2
    // Texts get a 2000-wide box: centred text at x 400 maps to 1800 and starts 1000 left of it,
    // right-aligned text starts 2000 left of 1200, and left-aligned text starts at 1200. Font 9
    // has no name, align 24 falls back to LEFT, and angle 45 is written as 450.
    const std::string expected =
        "<line x='1020' y='3104' x2='1020' y2='2072' color='#c8c8c8' penwidth='2' />\n"
        "<line x='1000' y='2000' x2='2600' y2='3200' color='#fa6464' penwidth='6' />\n"
        "<text x='800' y='2000' width='2000' height='1000' color='#ff0000' fontname='GraphHeader' "
        "align='CENTER' angle='0'>a&lt;b &amp; c</text>\n"
        "<text x='-800' y='2400' width='2000' height='1000' color='#000000' fontname='GraphScale' "
        "align='RIGHT' angle='0'>12.5</text>\n"
        "<text x='1200' y='2400' width='2000' height='1000' color='#000000' fontname='GraphMarker' "
        "align='LEFT' angle='0'>left</text>\n"
        "<text x='1200' y='2400' width='2000' height='1000' color='#000000' fontname='' "
        "align='LEFT' angle='450'>odd</text>\n";
    EXPECT_EQ(xml, expected);
}

// The y caption reads upward and ends at its reference point on screen; in
// the report it starts 1.15 text widths below it.
TEST(GraphRenderer, ReportXmlTurnsTheUpwardCaption)
{
    CGraphPicture picture;
    picture.SetFontHeight(2, 20);
    const GraphText caption{"Velocity [m/s]", 0, 36, 0, 2, 2, 90};
    picture.AddText(caption);
    const int32_t width = picture.GetTextExtent(caption).cx;
    ASSERT_GT(width, 50);
    // The caption's width at unit scale times 1.15, rounded, is how far below its point the report
    // text begins; that sum is then scaled by 0.5 and rounded.
    const int32_t below = static_cast<int32_t>(1.15 * width + 0.5);
    const std::string xml = CGraphRenderer().ToReportXml(0, 0, 400, 300, picture);  // scale 0.5
    const std::string expected = "<text x='-5' y='" + std::to_string(static_cast<int32_t>((36 + below) * 0.5 + 0.5)) +
        "' width='2000' height='2000' color='#000000' fontname='GraphAxis' align='LEFT' "
        "angle='900'>Velocity [m/s]</text>\n";
    EXPECT_EQ(xml, expected);
}

TEST(GraphRenderer, ImageTypeChoosesBmpOrJpeg)
{
    const CGraphPicture picture = SamplePicture();
    const CGraphRenderer renderer;
    // The type is matched ignoring case; a 300 x 200 BMP is a 54-byte header plus 200 rows of 900
    // bytes (3 bytes a pixel, already a multiple of 4).
    for (const char* type : {"BMP", "bmp", "bMp"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(renderer.RenderImage(bytes, 300, 200, type, 75, picture)) << type;
        EXPECT_EQ(bytes.size(), 54u + 900u * 200u) << type;
        EXPECT_EQ(bytes[0], 'B');
    }
    // Any other type, empty or PNG included, gives a JPEG starting FF D8 whose size DjpegSize
    // reads back as 300 x 200.
    for (const char* type : {"JPG", "", "PNG"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(renderer.RenderImage(bytes, 300, 200, type, 75, picture)) << type;
        ASSERT_GT(bytes.size(), 625u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        EXPECT_EQ(zb::test::DjpegSize(bytes), (std::pair{300, 200})) << type;
    }
}

TEST(GraphRenderer, ImpossibleSizesFail)
{
    const CGraphPicture picture = SamplePicture();
    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{0, 200}, Case{300, 0}, Case{-1, 200}, Case{300, -5}, Case{8193, 10}, Case{5000, 5000},
                          Case{2147483647, 2147483647}}) {
        // Starts with one byte to show that a failed render leaves the output untouched.
        std::vector<uint8_t> bytes{1};
        EXPECT_FALSE(CGraphRenderer().RenderImage(bytes, c.width, c.height, "BMP", 75, picture)) << c.width;
        EXPECT_THAT(bytes, testing::ElementsAre(1));
    }
    std::vector<uint8_t> bytes;
    // The smallest size at the lowest quality still succeeds.
    EXPECT_TRUE(CGraphRenderer().RenderImage(bytes, 1, 1, "JPG", 1, picture));
}

// An 800 x 400 target scales by 2/3: the drawing covers the left 533 pixels,
// the rest stays in the window colour; pen width 1 stays one pixel at scale 2.
TEST(GraphRenderer, ImageShowsTheFittedDrawing)
{
    const CGraphPicture picture = SamplePicture();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CGraphRenderer().RenderImage(bytes, 800, 400, "BMP", 75, picture));
    const QImage wide = ReadBmp(bytes);
    ASSERT_EQ(wide.size(), QSize(800, 400));
    bool drawnLeft = false, drawnRight = false;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Pure white counts as empty, so any other pixel from column 533 on means the drawing
            // spilled past 800 * 2/3.
            const bool white = wide.pixel(x, y) == qRgb(255, 255, 255);
            (x < 533 ? drawnLeft : drawnRight) |= !white;
        }
    }
    EXPECT_TRUE(drawnLeft);
    EXPECT_FALSE(drawnRight);
    // Saved for inspection only; nothing checks the file.
    wide.save(QString::fromStdString((zb::test::ScratchDir() / "graph-800x400.png").string()));

    CGraphPicture line;
    line.AddLine(100, 50, 100, 550, 0, 1);
    // At 1600 x 1200 the scale is 2, so x 100 lands near column 200, and on row 600 the vertical
    // line must be exactly one dark pixel across 190 to 209.
    ASSERT_TRUE(CGraphRenderer().RenderImage(bytes, 1600, 1200, "BMP", 75, line));
    const QImage big = ReadBmp(bytes);
    int dark = 0;
    for (int x = 190; x < 210; ++x)
        dark += qGray(big.pixel(x, 600)) < 128;
    EXPECT_EQ(dark, 1);
}

TEST(GraphCtrl, PaintsButtonFaceAndThePicture)
{
    const CGraphPicture picture = SamplePicture();
    CGraphCtrl control;
    control.resize(640, 480);
    const QImage empty = control.grab().toImage();
    // The centre pixel of the empty control gives the button-face colour, and the corner must
    // match it.
    const QRgb face = empty.pixel(320, 240);
    EXPECT_EQ(empty.pixel(5, 5), face);

    control.SetPicture(&picture);
    ASSERT_NE(control.Picture(), nullptr);
    EXPECT_EQ(control.Picture()->ToString(), picture.ToString());
    const QImage shown = control.grab().toImage();
    EXPECT_NE(shown.pixel(5, 5), face);  // the picture's window-coloured area
    const QString path = QString::fromStdString((zb::test::ScratchDir() / "graphctrl.png").string());
    EXPECT_TRUE(shown.save(path));
    // Setting ZB_KEEP_GRAPH_PNG to a path also saves the image there.
    if (const char* keep = std::getenv("ZB_KEEP_GRAPH_PNG"))
        shown.save(QString::fromUtf8(keep));

    // Clearing the picture paints the plain face again.
    control.SetPicture(nullptr);
    EXPECT_EQ(control.grab().toImage().pixel(5, 5), face);
}

}  // namespace
