#include "ReportTestApplication.h"
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"

#include "platform/gdi/DeviceContext.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

// At 254 dpi one template unit (0.1 mm) is one pixel.
constexpr int kDotsPerMeter = 10000;
const QRgb kGrey = qRgb(128, 128, 128);

// Page 1000 x 700 units with borders 50 and 40; every element in its own colour.
const char* const kFixture = R"(<report>
  <page width="1000" height="700" leftborder="50" topborder="40" backgroundcolor="#FFFFFF">
    <line x="10" y="10" x2="410" y2="10" penwidth="3" color="#ff0000"/>
    <rectangle x="10" y="50" width="200" height="100" borderwidth="4" bordercolor="#0000ff" fillcolor="TRANSPARENT"/>
    <rectangle x="250" y="50" width="200" height="100" borderwidth="1" bordercolor="#000000" fillcolor="#00ff00"/>
    <text x="500" y="50" width="300" height="60" fontname="Big" color="#000000" align="RIGHT">Wi</text>
    <text x="10" y="200" width="120" height="45" fontname="Big" color="#000000">WWWWWWWWWWWWWWWWWWWWWWWW</text>
    <text x="600" y="600" width="300" height="45" fontname="Big" color="#ff00ff" angle="900">WWWW</text>
    <text x="10" y="300" width="400" height="200" fontname="Cell" color="#000000">I\nI</text>
    <line x="500" y="300" x2="900" y2="300" penwidth="9" color="#00ffff" displaycondition="SHOW_CYAN"/>
    <htmltext x="10" y="520" width="400" height="100" fontname="Big">plain &lt;font color='#0000aa'&gt;blue words that wrap onto the next lines and are cut off below the box&lt;/font&gt;</htmltext>
    <table x="500" y="400" width="300" height="100" rowheight="25" name="T">
      <column name="x" width="150" borderthickness="3;3;3;3" bordercolor="#ff8000"><text>$COLUMN_VARIABLE</text></column>
    </table>
  </page>
  <font fontname="Big" typeface="Liberation Sans" fontsize="45"/>
  <font fontname="Cell" typeface="Courier New" fontsize="45"/>
</report>)";

QImage Render(CReport& report, std::int32_t page, double zoom, int width = 1200, int height = 900)
{
    zb::test::RequireGuiApplication();
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(kGrey);
    {
        zb::DeviceContext dc(&image);
        report.RenderPage(&dc, page, false, zoom, false);
    }
    return image;
}

// With ZB_SAVE_IMAGES set to a folder, drawings are kept there for a look.
void SaveForViewing(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("ZB_SAVE_IMAGES")) {
        image.save(QString::fromUtf8(folder) + "/" + name);
    }
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

auto Is(QRgb color)
{
    return [color](QRgb pixel) { return pixel == color; };
}

bool IsDark(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

bool IsMagentaish(QRgb pixel)
{
    return qRed(pixel) > 150 && qBlue(pixel) > 150 && qGreen(pixel) < 150;
}

class ReportDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_report.LoadFromFile(zb::test::WriteTemplateFile(kFixture))) << m_report.GetLoadError();
        m_report.SetVariable("T.x.1", "1");
        m_report.SetVariable("T.x.2", "2");
        m_report.BuildPrintPages();
        ASSERT_EQ(m_report.GetPageCount(), 1);
    }

    // Device pixel of a template point at zoom 1.
    static QPoint At(int x, int y) { return {x + 50, y + 40}; }

    CReport m_report;
};

TEST_F(ReportDrawingTest, ElementsAtTrueSize)
{
    const QImage image = Render(m_report, 0, 1.0);
    SaveForViewing(image, "report-zoom1.png");

    // The background covers the page only (borders do not move it).
    EXPECT_EQ(image.pixel(998, 698), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1001, 300), kGrey);
    EXPECT_EQ(image.pixel(300, 701), kGrey);

    // A line 3 units thick.
    EXPECT_EQ(image.pixel(At(200, 10)), qRgb(255, 0, 0));
    EXPECT_EQ(CountPixels(image, QRect(At(200, 0), QSize(1, 20)), Is(qRgb(255, 0, 0))), 3);

    // A transparent rectangle is a frame; a filled one is filled.
    EXPECT_EQ(image.pixel(At(110, 100)), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(At(10, 100)), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(At(210, 100)), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(At(350, 100)), qRgb(0, 255, 0));

    // Right-aligned text ends at the box's right edge.
    EXPECT_GT(CountPixels(image, QRect(At(740, 50), At(800, 110)), IsDark), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(500, 50), At(700, 110)), IsDark), 0);

    // A long single line is clipped to its box.
    EXPECT_GT(CountPixels(image, QRect(At(10, 200), At(130, 245)), IsDark), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(131, 195), At(500, 250)), IsDark), 0);

    // Turned by 90 degrees the text rises from its anchor.
    EXPECT_GT(CountPixels(image, QRect(At(600, 300), At(645, 599)), IsMagentaish), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(560, 601), At(950, 700)), IsMagentaish), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(650, 300), At(950, 599)), IsMagentaish), 0);

    // A font of size "45" has a 45-unit cell: the second line starts 45 lower.
    const auto firstDarkRow = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            if (CountPixels(image, QRect(At(10, y), At(60, y)), IsDark) > 0) {
                return y;
            }
        }
        return -1;
    };
    const int firstLine = firstDarkRow(300, 345);
    ASSERT_GE(firstLine, 300);
    EXPECT_EQ(firstDarkRow(firstLine + 1 + 30, 400), firstLine + 45);

    // Marked-up text wraps in its box and is clipped to it.
    const auto isBlue = [](QRgb pixel) { return qBlue(pixel) > 120 && qRed(pixel) < 80 && qGreen(pixel) < 80; };
    EXPECT_GT(CountPixels(image, QRect(At(10, 520), At(410, 570)), isBlue), 0);
    EXPECT_GT(CountPixels(image, QRect(At(10, 571), At(410, 620)), isBlue), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(10, 621), At(500, 700)), isBlue), 0);
    EXPECT_EQ(CountPixels(image, QRect(At(411, 520), At(499, 700)), isBlue), 0);

    // Hidden while the condition does not hold.
    EXPECT_EQ(CountPixels(image, QRect(At(500, 290), At(900, 310)), Is(qRgb(0, 255, 255))), 0);
}

TEST_F(ReportDrawingTest, ConditionShowsHiddenElements)
{
    m_report.SetVariable("SHOW_CYAN", "1");
    const QImage image = Render(m_report, 0, 1.0);
    EXPECT_EQ(CountPixels(image, QRect(At(700, 280), QSize(1, 40)), Is(qRgb(0, 255, 255))), 9);
}

TEST_F(ReportDrawingTest, TableBordersKeepTheirWidthAtEveryZoom)
{
    const QRgb orange = qRgb(255, 128, 0);
    for (const double zoom : {1.0, 2.0}) {
        const QImage image = Render(m_report, 0, zoom, 2400, 1800);
        SaveForViewing(image, zoom == 1.0 ? "table-zoom1.png" : "table-zoom2.png");
        // A vertical cut through the middle of the column: the rows' top and
        // bottom borders, each 3 pixels thick, rows 25 units apart at the zoom.
        const int x = static_cast<int>((500 + 75 + 50) * zoom);
        std::vector<int> borderRows;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == orange) {
                borderRows.push_back(y);
            }
        }
        // Four rows with content (texts count as content even when empty):
        // five borders, as a row's bottom border is the next row's top.
        ASSERT_EQ(borderRows.size(), 5u * 3u) << "zoom " << zoom;
        const int firstTop = static_cast<int>((400 + 40) * zoom);
        EXPECT_NEAR(borderRows.front(), firstTop, 2) << "zoom " << zoom;
        const int rowPitch = static_cast<int>(25 * zoom);
        EXPECT_NEAR(borderRows[3] - borderRows[0], rowPitch, 1) << "zoom " << zoom;
        EXPECT_NEAR(borderRows.back() - borderRows.front(), 4 * rowPitch + 2, 1) << "zoom " << zoom;
    }
}

TEST(ReportFontTest, HeightsFromPointsOrCells)
{
    zb::test::RequireGuiApplication();
    QImage image(800, 800, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    zb::DeviceContext dc(&image);
    dc.SetMapMode(zb::MM_LOMETRIC);
    const struct {
        const char* fontSize;
        double zoom;
        std::int32_t height;  // negative: a character height
    } cases[] = {
        {"11pt", 1.0, -38},  // 254 dpi: trunc(2540 * 11) / 720 pixels, one unit each
        {"11pt", 2.0, -77}, {"45", 1.0, 45},  // a 4.5 mm cell
        {"45", 0.5, 23},    {"pt", 1.0, 0},  // a point size of 0 makes no font
        {"0", 1.0, 0},      {"2147483647", 1.0, 10000},  // bounded
    };
    for (const auto& c : cases) {
        CReport report;
        ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(
            std::string("<report><font fontname='F' typeface='Arial' isbold='TRUE' fontsize='") + c.fontSize +
            "'/></report>")));
        zb::LogFont font;
        EXPECT_EQ(report.FindFont("F")->CreateGdiFont(&dc, font, 900, c.zoom), c.height) << c.fontSize;
        EXPECT_EQ(report.SelectFont(&dc, "F", font, 900, c.zoom), c.height != 0) << c.fontSize;
        if (c.height != 0) {
            EXPECT_EQ(font.height, c.height);
            EXPECT_EQ(font.escapement, 900);
            EXPECT_EQ(font.weight, zb::FW_BOLD);
            EXPECT_EQ(font.faceName, "Arial");
        }
        EXPECT_FALSE(report.SelectFont(&dc, "f", font, 0, 1.0));
        EXPECT_EQ(report.FindFont("F")->CreateGdiFont(nullptr, font, 0, 1.0), 0);
    }
}

TEST(ReportDrawingPicturesTest, PicturesAtTemplateSizeAndMarkers)
{
    zb::test::RequireGuiApplication();
    const std::filesystem::path folder = zb::test::MakeTempDir("drawn-picture");
    QImage picture(40, 20, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "p.bmp").string()), "BMP"));
    std::ofstream(folder / "report.xml") << R"(<report><page width="600" height="400">
        <picture x="300" y="100" width="200" height="200" filename="p.bmp" mode="BEST_FIT" alignx="CENTER" aligny="BOTTOM"/>
        <line x="10" y="350" x2="100" y2="350" color="#00ff00"/>
      </page></report>)";
    CReport report;
    ASSERT_TRUE(report.LoadFromFile((folder / "report.xml").string()));
    report.BuildPrintPages();
    const QImage image = Render(report, 0, 1.0, 600, 400);
    // 40 x 20 grows to 200 x 100, centred on x 300, its bottom on y 100.
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(image.pixel(205, 5), red);
    EXPECT_EQ(image.pixel(395, 95), red);
    EXPECT_NE(image.pixel(195, 50), red);
    EXPECT_NE(image.pixel(405, 50), red);
    EXPECT_NE(image.pixel(300, 105), red);

    // Markers and region frames are drawn only when asked for.
    QImage marked(600, 400, QImage::Format_RGB32);
    marked.setDotsPerMeterX(kDotsPerMeter);
    marked.setDotsPerMeterY(kDotsPerMeter);
    marked.fill(Qt::white);
    {
        zb::DeviceContext dc(&marked);
        dc.SetMapMode(zb::MM_LOMETRIC);
        report.GetPrintPage(0)->GetChildren()[1]->Draw(&dc, 1.0, 1, 1);
    }
    const auto count = [&](QRgb color) { return CountPixels(marked, marked.rect(), Is(color)); };
    EXPECT_GT(count(qRgb(200, 30, 30)), 100);  // the square markers at both ends
    EXPECT_GT(count(qRgb(255, 153, 69)), 100);  // the frame of the hit region
}

TEST(ReportDrawingLimitsTest, RowsBelowThePageAreNotDrawn)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(R"(<report>
      <page width="300" height="300">
        <table width="100" height="1000000000" rowheight="1"><column name="x" width="100" showborderalways="TRUE" borderthickness="0;1;0;0"/></table>
      </page></report>)")));
    report.BuildPrintPages();
    const QImage image = Render(report, 0, 1.0, 400, 400);
    EXPECT_EQ(image.pixel(0, 150), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 350), kGrey);  // the rows stop with the page
}

}  // namespace
