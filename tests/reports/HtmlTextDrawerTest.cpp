#include "ReportTestApplication.h"
#include "reports/lib/CHtmlTextDrawer.h"

#include "platform/registry/Registry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<CHtmlTextDrawer::LineRecord>;

// A 254 dpi image in MM_LOMETRIC (one unit, one pixel, y upward) with a
// monospace base font, so widths are character counts.
class HtmlTextDrawerTest : public ::testing::Test {
protected:
    HtmlTextDrawerTest() : m_image(1000, 800, QImage::Format_RGB32)
    {
        zb::test::RequireGuiApplication();
        m_image.setDotsPerMeterX(10000);
        m_image.setDotsPerMeterY(10000);
        m_image.fill(Qt::white);
        m_dc = std::make_unique<zb::DeviceContext>(&m_image);
        m_dc->SetMapMode(zb::MM_LOMETRIC);
        zb::LogFont font;
        font.height = -40;
        font.faceName = "Courier New";
        m_dc->SelectFont(font);
        m_charWidth = m_dc->GetTextExtent("x").cx;
        m_cell = m_dc->GetTextMetrics().height;
    }

    Lines Layout(const std::string& markup, zb::Rect rect = {0, 0, 800, -700})
    {
        CHtmlTextDrawer drawer(markup);
        drawer.SetPhysicalResolution(true);
        drawer.Draw(m_dc.get(), rect, false);
        return drawer.GetLines();
    }

    QRgb PixelAt(int x, int y)
    {
        m_dc.reset();  // finish painting
        return m_image.pixel(x, y);
    }

    QImage m_image;
    std::unique_ptr<zb::DeviceContext> m_dc;
    int m_charWidth = 0;
    int m_cell = 0;
};

TEST_F(HtmlTextDrawerTest, LinesAndTags)
{
    const struct {
        const char* markup;
        std::vector<int> widthsInCharacters;  // one per line; trailing blanks count
    } cases[] = {
        {"a <b>b</b> c", {5}},
        {"one\ntwo", {3, 3}},
        {"one\r\ntwo\r", {3, 3}},
        {"a<pre>b", {1, 1}},  // any p tag starts a paragraph
        {"a<big>b</big>", {2}},  // unknown tags are ignored
        {"a<br>b<br/>c", {1, 2}},  // "br/" is no br tag, but a p tag? no: ignored
        {"<br>a", {1}},  // a break before any text adds no line
        {"a<", {2}},  // "<" without ">" is text
        {"a>b<i>c", {7}},  // ">" before "<": all the rest is text
        {"<b></i></u></s></font></a></p>x", {1}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const Lines lines = Layout(c.markup);
        std::vector<int> widths;
        for (const auto& line : lines) {
            widths.push_back((line.endX - line.startX) / m_charWidth);
        }
        EXPECT_EQ(widths, c.widthsInCharacters) << c.markup;
    }
}

TEST_F(HtmlTextDrawerTest, WordBreaking)
{
    const zb::Rect tenCharacters{0, 0, 10 * m_charWidth, -700};
    // A word of 40 characters goes on four lines.
    EXPECT_EQ(Layout(std::string(40, 'w'), tenCharacters).size(), 4u);
    // Words wrap at blanks; the blank stays with its word.
    const Lines lines = Layout("aaaa bbbb cccc dd", tenCharacters);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].endX - lines[0].startX, 10 * m_charWidth);
    EXPECT_EQ(lines[1].endX - lines[1].startX, 7 * m_charWidth);
    // A box narrower than one character still takes one character per line.
    EXPECT_EQ(Layout("abc", {0, 0, 1, -700}).size(), 3u);
    // Many lines are laid out without recursion; lines below the box are not.
    EXPECT_EQ(Layout(std::string(5000, 'w'), {0, 0, 1, -5000 * m_cell}).size(), 5000u);
    EXPECT_EQ(Layout(std::string(5000, 'w'), {0, 0, 1, -10 * m_cell}).size(), 10u);
}

TEST_F(HtmlTextDrawerTest, LinesStackDownwardFromTheTop)
{
    const zb::Rect rect{0, -100, 800, -700};
    const Lines lines = Layout("<br>a<br><br>b", rect);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].top, -100);
    EXPECT_EQ(lines[0].bottom, -100 - m_cell);
    EXPECT_LT(lines[0].baseline, lines[0].top);
    EXPECT_GT(lines[0].baseline, lines[0].bottom);
    // The second break adds an empty line of the last line's height.
    EXPECT_EQ(lines[1].top, -100 - 2 * m_cell);
}

TEST_F(HtmlTextDrawerTest, ParagraphAlignment)
{
    const zb::Rect rect{100, 0, 900, -700};
    const struct {
        const char* markup;
        int startX;
    } cases[] = {
        {"<P ALIGN='CENTER'>word</P>", (100 + 900 - 4 * m_charWidth) / 2},
        {"<p align='right'>word</p>", 900 - 4 * m_charWidth},
        {"<p align='left'>word</p>", 100},
        {"<p align='middle'>word</p>", 100},
        {"<p align=\"right\">word</p>", 100},  // only single quotes delimit values
    };
    for (const auto& c : cases) {
        const Lines lines = Layout(c.markup, rect);
        ASSERT_EQ(lines.size(), 1u) << c.markup;
        EXPECT_EQ(lines[0].startX, c.startX) << c.markup;
    }
    // "/p" restores the alignment in force before the paragraph.
    const Lines lines = Layout("<p align='right'>a</p>b", rect);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].startX, 100);
}

TEST_F(HtmlTextDrawerTest, FontSizes)
{
    const auto cellOf = [&](const std::string& markup) {
        const Lines lines = Layout(markup);
        return lines.empty() ? 0 : lines[0].top - lines[0].bottom;
    };
    EXPECT_EQ(cellOf("<font size='4'>x</font>"), cellOf("<font size='14pt'>x</font>"));
    EXPECT_EQ(cellOf("<font size='1'>x</font>"), cellOf("<font size='8pt'>x</font>"));
    EXPECT_EQ(cellOf("<font size='7'>x</font>"), cellOf("<font size='26pt'>x</font>"));
    EXPECT_EQ(cellOf("<font size='9'>x</font>"), cellOf("x"));  // sizes beyond 7 keep the size
    EXPECT_EQ(cellOf("<font size=\"4\">x</font>"), cellOf("x"));  // double quotes are no value
    EXPECT_GT(cellOf("<font size='26pt'>x</font>"), cellOf("<font size='8pt'>x</font>"));
    // A huge size is bounded.
    EXPECT_LE(cellOf("<font size='99999999pt'>x</font>"), 20000);
}

TEST_F(HtmlTextDrawerTest, ColoursAndLinks)
{
    CHtmlTextDrawer drawer("<font size='40pt' color='#FF0000'>M</font><a href='x'>M</a>"
                           "<font color='red' size='40pt'>M</font>");
    zb::Rect rect{0, 0, 900, -700};
    drawer.SetPhysicalResolution(true);
    drawer.Draw(m_dc.get(), rect, false);
    m_dc.reset();
    int red = 0;
    int magenta = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 900; ++x) {
            const QRgb pixel = m_image.pixel(x, y);
            red += pixel == qRgb(255, 0, 0) ? 1 : 0;
            magenta += pixel == qRgb(255, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(magenta, 0);  // the link, in the colour used without a registry value

    EXPECT_EQ(CHtmlTextDrawer::GetLinkColor(), zb::RGB(255, 0, 255));
    ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::CurrentUser,
                                        "Software\\Microsoft\\Internet Explorer\\Settings", "Anchor Color",
                                        "0,128,255"));
    EXPECT_EQ(CHtmlTextDrawer::GetLinkColor(), zb::RGB(0, 128, 255));
    ASSERT_TRUE(zb::Registry::SetString(zb::RegistryHive::CurrentUser,
                                        "Software\\Microsoft\\Internet Explorer\\Settings", "Anchor Color", "12"));
    EXPECT_EQ(CHtmlTextDrawer::GetLinkColor(), zb::RGB(255, 0, 255));
    zb::Registry::DeleteTree(zb::RegistryHive::CurrentUser, "Software\\Microsoft\\Internet Explorer");
}

TEST_F(HtmlTextDrawerTest, CalculateOnlyMeasures)
{
    CHtmlTextDrawer drawer("abc<br>de");
    zb::Rect rect{};
    drawer.Draw(m_dc.get(), rect, true);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 3 * m_charWidth);
    EXPECT_EQ(rect.bottom, -2 * m_cell);
    EXPECT_EQ(PixelAt(10, 10), qRgb(255, 255, 255));  // nothing drawn
}

TEST_F(HtmlTextDrawerTest, DeepNestingIsBounded)
{
    std::string markup;
    for (int i = 0; i < 5000; ++i) {
        markup += "<b><i>";
    }
    markup += "x";
    for (int i = 0; i < 5000; ++i) {
        markup += "</i></b>";
    }
    EXPECT_EQ(Layout(markup).size(), 1u);
}

}  // namespace
