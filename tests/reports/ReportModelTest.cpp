/*
 * Checks CReport's in-memory model: reading a template into pages, elements, tables, columns and
 * fonts, writing it back with WriteXml, and the geometry helpers for hit regions, coordinate
 * scaling and picture placement. kCanonicalTemplate uses every attribute in the form the writer
 * produces, so a read followed by a write must reproduce it. Smaller inline templates pin down
 * defaults, case rules, alignment fallbacks and the dropping of unknown tags. Parent links,
 * meaning the owner report and the parent page, are checked both after loading and after Clone.
 */
#include "ReportTestApplication.h"
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportHtmlText.h"
#include "reports/lib/CReportLine.h"
#include "reports/lib/CReportPicture.h"
#include "reports/lib/CReportRectangle.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/CReportText.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <QBuffer>
#include <QImage>

#include <limits>

namespace {

// Every element kind with every attribute the writers write, in their forms.
const char* const kCanonicalTemplate = R"(<report>
  <page sortorder="1" displaycondition="" width="2100" height="2970" orientation="PORTRAIT" backgroundcolor="#FFFFF0" leftborder="250" topborder="150">
    <text sortorder="2" displaycondition="LANGUAGE==de" x="10" y="20" width="300" height="45" fontname="Stdtext" multiline="TRUE" color="#102030" align="CENTER" angle="450">Flow\n[$FLOW_UNI] &amp; more</text>
    <line sortorder="3" displaycondition="" x="0" y="0" x2="100" y2="-5" penwidth="3" color="#ff0000"/>
    <rectangle sortorder="4" displaycondition="" x="5" y="6" width="70" height="80" borderwidth="2" bordercolor="#00ff00" fillcolor="TRANSPARENT" angle="300"/>
    <rectangle sortorder="5" displaycondition="" x="5" y="6" width="70" height="80" borderwidth="0" bordercolor="#000000" fillcolor="#abcdef" angle="0"/>
    <picture sortorder="6" displaycondition="" x="800" y="0" width="520" height="160" filename="$#146.jpg" mode="BEST_FIT" alignx="CENTER" aligny="BOTTOM"/>
    <htmltext sortorder="7" displaycondition="" x="1" y="2" width="600" height="300" fontname="Stdtext">a &lt;b&gt;b&lt;/b&gt; c</htmltext>
    <table sortorder="8" displaycondition="" x="100" y="200" width="400" height="840" rowheight="40" multipage="TRUE" name="DataTable0">
      <column sortorder="0" displaycondition="" x="0" y="0" width="200" name="x" borderthickness="2;1;4;3" bordercolor="#112233" showborderalways="TRUE" cellspacing="6;5;8;7">
        <text sortorder="0" displaycondition="" x="0" y="0" width="0" height="0" fontname="TableNumber" multiline="FALSE" shrinktofit="TRUE" color="#000000" align="RIGHT" angle="0">$COLUMN_VARIABLE</text>
      </column>
      <column sortorder="0" displaycondition="" x="0" y="0" width="200" name="y" borderthickness="0;0;0;0" bordercolor="#000000" showborderalways="FALSE" cellspacing="0;0;0;0">
        <line sortorder="0" displaycondition="" x="0" y="0" x2="10" y2="10" penwidth="1" color="#000000"/>
      </column>
    </table>
  </page>
  <page sortorder="9" displaycondition="" width="2970" height="2100" orientation="LANDSCAPE" backgroundcolor="#FFFFFF" leftborder="0" topborder="0"/>
  <font fontname="Stdtext" typeface="Arial" fontsize="11pt" isbold="TRUE" isitalic="FALSE" isunderline="TRUE" isstrikethrough="FALSE"/>
  <font fontname="TableText" typeface="Courier New" fontsize="45" isbold="FALSE" isitalic="TRUE" isunderline="FALSE" isstrikethrough="TRUE"/>
</report>
)";

// WriteXml's result is ignored here, so a failed write shows up only as missing or different text
// in the comparisons.
std::string WriteReport(const CReport& report)
{
    tinyxml2::XMLDocument document;
    report.WriteXml(document.InsertEndChild(document.NewElement("report"))->ToElement());
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

TEST(ReportModelTest, ReadWriteReadKeepsEveryElementKind)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(kCanonicalTemplate))) << report.GetLoadError();
    ASSERT_EQ(report.GetTemplatePages().size(), 2u);
    // The table counts as one child of the page; its columns and cell elements hang below it.
    ASSERT_EQ(report.GetTemplatePages()[0]->GetChildren().size(), 7u);
    const std::string written = WriteReport(report);

    tinyxml2::XMLDocument expected;
    tinyxml2::XMLDocument actual;
    ASSERT_EQ(expected.Parse(kCanonicalTemplate), tinyxml2::XML_SUCCESS);
    ASSERT_EQ(actual.Parse(written.c_str()), tinyxml2::XML_SUCCESS);
    // DescribeXmlDifference returns an empty string when the trees match; otherwise its text and
    // the written XML appear in the failure.
    EXPECT_EQ(zb::test::DescribeXmlDifference(expected.RootElement(), actual.RootElement()), "") << written;

    CReport again;
    ASSERT_TRUE(again.LoadFromFile(zb::test::WriteTemplateFile(written)));
    // A second read and write must give the identical text, so the written form is stable.
    EXPECT_EQ(WriteReport(again), written);
}

TEST(ReportModelTest, ReadValues)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(kCanonicalTemplate)));
    const CReportPage& page = *report.GetTemplatePages()[0];
    EXPECT_EQ(page.GetOwner(), &report);
    EXPECT_EQ(page.GetLeftBorder(), 250);
    EXPECT_EQ(page.GetBackgroundColor(), MakeReportColor(0xFF, 0xFF, 0xF0));
    EXPECT_TRUE(report.GetTemplatePages()[1]->IsLandscape());

    const auto& text = dynamic_cast<const CReportText&>(*page.GetChildren()[0]);
    // The backslash and n in the template stay as two characters; only &amp; is decoded.
    EXPECT_EQ(text.GetText(), "Flow\\n[$FLOW_UNI] & more");
    EXPECT_DOUBLE_EQ(text.GetAngle(), 45.0);
    // An angle of 45 degrees gives escapement 3150, that is 3600 minus the angle in tenths of a
    // degree.
    EXPECT_EQ(text.GetEscapement(), 3150);
    EXPECT_EQ(text.GetAlign(), CReportText::CENTER);
    EXPECT_EQ(text.GetParentPage(), &page);

    const auto& rectangle = dynamic_cast<const CReportRectangle&>(*page.GetChildren()[2]);
    EXPECT_TRUE(rectangle.IsTransparent());
    EXPECT_DOUBLE_EQ(rectangle.GetAngle(), 30.0);

    const auto& table = dynamic_cast<const CReportTable&>(*page.GetChildren()[6]);
    ASSERT_EQ(table.GetColumns().size(), 2u);
    const CReportColumn& x = *table.GetColumns()[0];
    // borderthickness "2;1;4;3" is stored as {1, 2, 3, 4}, so the first two fields and the last
    // two fields swap places; cellspacing "6;5;8;7" follows the same rule.
    EXPECT_EQ(x.GetBorderThickness(), (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(x.GetCellSpacing(), (std::array<std::int32_t, 4>{5, 6, 7, 8}));
    ASSERT_NE(x.GetCellElement(), nullptr);
    // The cell element's parent page is the page holding the table.
    EXPECT_EQ(x.GetCellElement()->GetParentPage(), &page);

    const CReportFont* font = report.FindFont("TableText");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), 45);
    EXPECT_FALSE(font->IsPoints());
    // Font names are matched case-sensitively; a size written as "11pt" counts as points, while a
    // bare "45" does not.
    EXPECT_EQ(report.FindFont("tabletext"), nullptr);
    EXPECT_TRUE(report.FindFont("Stdtext")->IsPoints());
}

TEST(ReportModelTest, AttributeDefaultsAndForms)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(R"(<report>
      <page><text>t</text><rectangle/><rectangle fillcolor="transparent"/>
        <text align="center" angle="-300"/><text align="middle"/>
        <table rowheight="0"><column/></table>
        <picture/></page>
      <page backgroundcolor="TRANSPARENT"/>
    </report>)")));
    const CReportPage& page = *report.GetTemplatePages()[0];
    EXPECT_EQ(page.GetWidth(), 0);  // the empty coordinate sum, not A4
    EXPECT_EQ(page.GetBackgroundColor(), MakeReportColor(255, 255, 255));
    // A TRANSPARENT page background reads as 0.
    EXPECT_EQ(report.GetTemplatePages()[1]->GetBackgroundColor(), 0u);

    const auto& children = page.GetChildren();
    const auto& filled = dynamic_cast<const CReportRectangle&>(*children[1]);
    EXPECT_EQ(filled.GetFillColor(), 0u);  // absent fill is black
    EXPECT_EQ(filled.GetBorderWidth(), 0);
    EXPECT_TRUE(dynamic_cast<const CReportRectangle&>(*children[2]).IsTransparent());
    const auto& turned = dynamic_cast<const CReportText&>(*children[3]);
    // Alignment words match without regard to case, while an unknown word such as "middle" falls
    // back to LEFT.
    EXPECT_EQ(turned.GetAlign(), CReportText::CENTER);
    // An angle of -30 degrees gives 3600 + 300 = 3900, which is not wrapped into the range 0 to
    // 3600.
    EXPECT_EQ(turned.GetEscapement(), 3900);
    EXPECT_EQ(dynamic_cast<const CReportText&>(*children[4]).GetAlign(), CReportText::LEFT);
    const auto& table = dynamic_cast<const CReportTable&>(*children[5]);
    // A row height of 0 is raised to 1.
    EXPECT_EQ(table.GetRowHeight(), 1);
    EXPECT_EQ(table.GetColumns()[0]->GetBorderThickness(), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    const auto& picture = dynamic_cast<const CReportPicture&>(*children[6]);
    // A picture without a mode reads as BEST_FIT, and without a file name it has no image.
    EXPECT_EQ(picture.GetMode(), CReportPicture::BEST_FIT);
    EXPECT_EQ(picture.GetPicture(), nullptr);

    // A fresh rectangle has a border of 1 until its attributes are read.
    EXPECT_EQ(CReportRectangle().GetBorderWidth(), 1);
    // A fresh column has a border of 1 on each side.
    EXPECT_EQ(CReportColumn().GetBorderThickness(), (std::array<std::int32_t, 4>{1, 1, 1, 1}));

    // -30 degrees are written back as -299: the writer adds 0.5 and cuts toward zero.
    tinyxml2::XMLDocument document;
    // The element is created by the document, so the document owns it and frees it.
    tinyxml2::XMLElement* node = document.NewElement("text");
    turned.WriteXml(node);
    EXPECT_STREQ(node->Attribute("angle"), "-299");
}

// Element tags are case-sensitive: Text, TEXT and the unknown circle are dropped, and the comment
// and bare text are skipped, so only text, line and table remain.
TEST(ReportModelTest, WrongCaseAndUnknownTagsAreDropped)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(R"(<report>
      <page>
        <Text>a</Text><TEXT>b</TEXT><circle/><!-- note --><text>kept</text>plain<line/>
        <table><column><table/></column><column><column/></column><text/></table>
      </page>
    </report>)")));
    const auto& children = report.GetTemplatePages()[0]->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetTypeName(), "text");
    EXPECT_EQ(children[1]->GetTypeName(), "line");
    const auto& table = dynamic_cast<const CReportTable&>(*children[2]);
    ASSERT_EQ(table.GetColumns().size(), 2u);
    // A table or column inside a cell is dropped.
    EXPECT_EQ(table.GetColumns()[0]->GetCellElement(), nullptr);
    EXPECT_EQ(table.GetColumns()[1]->GetCellElement(), nullptr);
    // GetDroppedElements holds three entries for this template.
    EXPECT_EQ(report.GetDroppedElements().size(), 3u);
}

TEST(ReportModelTest, FontsAndPagesInAnyOrder)
{
    CReport first;
    CReport second;
    ASSERT_TRUE(first.LoadFromFile(
        zb::test::WriteTemplateFile(R"(<report><font fontname="A"/><page/><font fontname="B"/><page/></report>)")));
    ASSERT_TRUE(second.LoadFromFile(
        zb::test::WriteTemplateFile(R"(<report><page/><page/><font fontname="A"/><font fontname="B"/></report>)")));
    // The written text does not depend on how font and page elements were interleaved in the
    // source.
    EXPECT_EQ(WriteReport(first), WriteReport(second));
}

TEST(ReportModelTest, CopiedPagesOwnNewChildren)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(kCanonicalTemplate)));
    const CReportPage& original = *report.GetTemplatePages()[0];
    // Clone gives a deep copy that keeps the same owner report.
    const std::unique_ptr<CReportPage> copy = original.Clone();
    EXPECT_EQ(copy->GetOwner(), &report);
    ASSERT_EQ(copy->GetChildren().size(), original.GetChildren().size());
    for (std::size_t i = 0; i < copy->GetChildren().size(); ++i) {
        EXPECT_NE(copy->GetChildren()[i].get(), original.GetChildren()[i].get());
        // Each child of the copy is a new object whose parent page is the copy, and the loop below
        // checks the same for columns and their cell elements.
        EXPECT_EQ(copy->GetChildren()[i]->GetParentPage(), copy.get());
    }
    const auto& table = dynamic_cast<const CReportTable&>(*copy->GetChildren()[6]);
    for (const auto& column : table.GetColumns()) {
        EXPECT_EQ(column->GetParentPage(), copy.get());
        EXPECT_EQ(column->GetCellElement()->GetParentPage(), copy.get());
    }
}

TEST(ReportModelTest, HitRegions)
{
    CReportLine line(0, 0, 100, 0, 0, 3);
    // The line's hit region is one polygon, the same one that LinePolygon returns in the first
    // case below.
    EXPECT_EQ(line.GetHitRegion(), (ReportRegion{{{-5, 5}, {105, 5}, {105, -5}, {-5, -5}}}));

    const struct {
        ReportPoint from;
        ReportPoint to;
        std::int32_t pen;
        ReportPolygon polygon;
    } cases[] = {
        {{0, 0}, {100, 0}, 3, {{-5, 5}, {105, 5}, {105, -5}, {-5, -5}}},
        {{100, 0}, {0, 0}, 20, {{110, 10}, {-10, 10}, {-10, -10}, {110, -10}}},
        {{0, 0}, {50, 80}, 0, {{-5, -5}, {5, -5}, {55, 85}, {45, 85}}},
        {{50, 80}, {0, 0}, 12, {{56, 86}, {44, 86}, {-6, -6}, {6, -6}}},
    };
    // The margin is the larger of 5 and half the pen width (pen 3 gives 5, 12 gives 6, 20 gives
    // 10). Each end moves that far outward along both axes, and the band is widened by the margin
    // in y for the horizontal lines and in x for the steep ones.
    for (const auto& c : cases) {
        EXPECT_EQ(CReportItem::LinePolygon(c.from.x, c.from.y, c.to.x, c.to.y, c.pen), c.polygon);
    }

    CReportRectangle filled(0, 0, 100, 50, 0, 2, MakeReportColor(1, 2, 3), 0.0);
    // A filled rectangle is hit anywhere inside it, so its region is a single polygon.
    EXPECT_EQ(filled.GetHitRegion().size(), 1u);
    // Turned by 90 degrees, counter-clockwise as seen on the y-down page.
    CReportRectangle turned(100, 200, 100, 50, 0, 2, 0, 90.0);
    // The 100-long side now runs from y 200 up to y 100, and the 50-long side runs right to x 150.
    EXPECT_EQ(turned.GetCornerPoints(),
              (std::array<ReportPoint, 4>{ReportPoint{100, 200}, ReportPoint{100, 100}, ReportPoint{150, 100},
                                          ReportPoint{150, 200}}));

    CReportRectangle frame(0, 0, 100, 50, 0, 2, kTransparentColor, 0.0);
    EXPECT_EQ(frame.GetHitRegion().size(), 4u);  // only the border is hit
}

TEST(ReportModelTest, CoordinatesScaleWithBordersAndZoom)
{
    CReportPage page;
    page.SetBorders(250, 150);
    auto text = std::make_unique<CReportText>();
    CReportText* item = text.get();
    page.AppendItem(std::move(text));
    // x adds the left border and scales: (100 + 250) x 1.0 + 0.5 = 350.5, cut to 350, and at zoom
    // 0.5 the result is 175.5, cut to 175; y is negated after the top border is added.
    EXPECT_EQ(item->ScaleX(100, 1.0), 350);
    EXPECT_EQ(item->ScaleY(100, 1.0), -249);  // trunc(-249.5)
    EXPECT_EQ(item->ScaleX(100, 0.5), 175);
    EXPECT_EQ(item->ScaleY(101, 0.5), -125);  // trunc(-125.5 + 0.5) = -125
    EXPECT_EQ(item->ScaleY(102, 0.5), -125);  // trunc(-126 + 0.5) cuts toward zero
    EXPECT_EQ(CReportText().ScaleX(100, 2.0), 100);  // no page: unchanged
    // A result past the int32 range saturates at INT32_MAX instead of overflowing.
    EXPECT_EQ(item->ScaleX(kReportValueLimit, 1e12), std::numeric_limits<std::int32_t>::max());
}

// BEST_FIT scales by the smaller box-to-picture ratio: 400 x 120 in 520 x 160 uses 1.3 to give 520
// x 156, and 1040 x 160 uses 0.5 to give 520 x 80. CENTER takes x as the middle (800 - 260 = 540),
// RIGHT and BOTTOM take x and y as the far edges (1600 - 520 = 1080, 300 - 100 = 200), MIDDLE
// takes y as the centre (250), and an alignY of 0 leaves y as given.
TEST(ReportModelTest, PictureDrawRectangles)
{
    zb::test::RequireGuiApplication();
    const struct {
        std::int32_t pictureWidth, pictureHeight, mode, alignX, alignY, x, y;
        std::int32_t boxWidth, boxHeight;
        ReportRect drawn;  // x, y, width, height
    } cases[] = {
        {400,
         120,
         CReportPicture::BEST_FIT,
         CReportPicture::LEFT,
         CReportPicture::TOP,
         800,
         0,
         520,
         160,
         {800, 0, 520, 156}},
        {400,
         120,
         CReportPicture::STRETCH,
         CReportPicture::LEFT,
         CReportPicture::TOP,
         800,
         0,
         520,
         160,
         {800, 0, 520, 160}},
        {1040,
         160,
         CReportPicture::BEST_FIT,
         CReportPicture::CENTER,
         CReportPicture::TOP,
         800,
         0,
         520,
         160,
         {540, 0, 520, 80}},
        {520,
         100,
         CReportPicture::STRETCH,
         CReportPicture::RIGHT,
         CReportPicture::BOTTOM,
         1600,
         300,
         520,
         100,
         {1080, 200, 520, 100}},
        {10,
         10,
         CReportPicture::STRETCH,
         CReportPicture::LEFT,
         CReportPicture::MIDDLE,
         0,
         300,
         100,
         100,
         {0, 250, 100, 100}},
        {10, 10, CReportPicture::STRETCH, CReportPicture::LEFT, 0, 5, 6, 100, 100, {5, 6, 100, 100}},
    };
    for (const auto& c : cases) {
        CReportPicture picture(c.x, c.y, c.boxWidth, c.boxHeight, "", c.mode, c.alignX, c.alignY);
        QImage image(c.pictureWidth, c.pictureHeight, QImage::Format_RGB888);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "BMP"));
        // The picture is encoded as BMP and loaded from memory, and LoadFromMemory returns 1 on
        // success.
        ASSERT_EQ(picture.LoadFromMemory(bytes), 1);
        // x and y go in as the anchor and GetDrawRect replaces them with the drawn corner; width
        // and height start at 0 and are filled in as outputs.
        std::int32_t x = c.x, y = c.y, width = 0, height = 0;
        picture.GetDrawRect(x, y, width, height);
        EXPECT_EQ((ReportRect{x, y, width, height}), c.drawn) << c.pictureWidth << "x" << c.pictureHeight;
    }
}

}  // namespace
