/*
 * Checks how a table column makes the copy of its cell pattern for one row: where the copy is
 * placed inside the row's cell once the cell spacing is taken off, how its size is cut to that
 * cell, and how the column variable in its text becomes the row's variable name. It also checks
 * the horizontal offset a text element gives for left, centre and right alignment.
 */
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportColumn.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/CReportText.h"

#include <gtest/gtest.h>

namespace {

const CReportColumn& OnlyColumn(const CReport& report)
{
    // The first child of the first template page is read as a table; the cast and at() throw if
    // the layout differs.
    const auto& table = dynamic_cast<const CReportTable&>(*report.GetTemplatePages()[0]->GetChildren()[0]);
    return *table.GetColumns().at(0);
}

TEST(ReportTableCellTest, CellCopiesArePlacedAndFilled)
{
    // A text copy without its own size fills the whole inner box; x='10' moves it 10 right of the
    // inner left, 105 + 10 = 115, and it keeps its own 30 x 5; an empty text reports no content;
    // lines and rectangles are only moved to the inner corner.
    const struct {
        const char* cell;
        const char* expectedText;  // null for cells that are not texts
        bool content;
        ReportRect box;  // x, y, width, height of the placed copy
    } cases[] = {
        {"<text>$COLUMN_VARIABLE</text>", "$T.x.3", true, {105, 206, 88, 26}},
        {"<text x='10' width='30' height='5'>[COLUMN_VARIABLE]</text>", "[T.x.3]", true, {115, 206, 30, 5}},
        {"<text width='500' height='500'>a</text>", "a", true, {105, 206, 88, 26}},  // cut at the cell
        {"<text></text>", "", false, {105, 206, 88, 26}},
        {"<line/>", nullptr, true, {105, 206, 0, 0}},
        {"<rectangle/>", nullptr, true, {105, 206, 0, 0}},
    };
    for (const auto& c : cases) {
        CReport report;
        // The spacing "6;5;8;7" reads top, left, bottom, right, so the inner box is 193 - 105 = 88
        // wide and 232 - 206 = 26 high.
        ASSERT_TRUE(report.LoadFromFile(
            zb::test::WriteTemplateFile(std::string("<report><page><table name='T' height='100' rowheight='40'>"
                                                    "<column name='x' width='100' cellspacing='6;5;8;7'>") +
                                        c.cell + "</column></table></page></report>")));
        const CReportColumn& column = OnlyColumn(report);
        // The cell of a row from (100, 200) to (200, 240), less its spacing.
        const ReportRect inner{100 + 5, 200 + 6, 200 - 7, 240 - 8};
        const std::int32_t patternX = column.GetCellElement()->GetX();
        // content starts opposite to the expected value, so the check proves MakeCellCopy sets it
        // on every call.
        bool content = !c.content;
        const std::unique_ptr<CReportItem> copy =
            column.MakeCellCopy(inner, CReportColumn::CellVariable("T", "x", 3), content);
        ASSERT_NE(copy, nullptr) << c.cell;
        EXPECT_EQ(content, c.content) << c.cell;
        EXPECT_EQ(copy->GetX(), c.box.left) << c.cell;
        EXPECT_EQ(copy->GetY(), c.box.top) << c.cell;
        if (c.expectedText != nullptr) {
            const auto& text = dynamic_cast<const CReportText&>(*copy);
            EXPECT_EQ(text.GetText(), c.expectedText) << c.cell;
            EXPECT_EQ(text.GetWidth(), c.box.right) << c.cell;
            EXPECT_EQ(text.GetHeight(), c.box.bottom) << c.cell;
        }
        // The column's own cell pattern is never changed.
        EXPECT_EQ(column.GetCellElement()->GetX(), patternX);
    }
    // An empty table name drops the prefix together with its dot.
    EXPECT_EQ(CReportColumn::CellVariable("", "x", 7), "x.7");
    EXPECT_EQ(CReportColumn::CellVariable("DataTable0", "y", 14), "DataTable0.y.14");

    bool content = true;
    // A column without a cell pattern makes no copy and reports no content.
    EXPECT_EQ(CReportColumn().MakeCellCopy({0, 0, 10, 10}, "x.1", content), nullptr);
    EXPECT_FALSE(content);
}

TEST(ReportTableCellTest, TextAlignOffsets)
{
    // Against an element 200 wide: right alignment gives 100 - 30 = 70, centre halves the spare
    // room with integer division so (100 - 31) / 2 = 34, a box width of -1 uses 200 so 200 - 30 =
    // 170, and a text wider than its box gets a negative offset, (100 - 300) / 2 = -100.
    const struct {
        const char* align;
        std::int32_t textWidth;
        std::int32_t boxWidth;
        std::int32_t offset;
    } cases[] = {
        {"RIGHT", 30, 100, 70},     {"CENTER", 30, 100, 35}, {"CENTER", 31, 100, 34},
        {"LEFT", 30, 100, 0},       {"RIGHT", 30, -1, 170},  // a negative box width is the element's width
        {"CENTER", 300, 100, -100},
    };
    for (const auto& c : cases) {
        CReport report;
        ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(
            std::string("<report><page><text width='200' align='") + c.align + "'/></page></report>")));
        const auto& text = dynamic_cast<const CReportText&>(*report.GetTemplatePages()[0]->GetChildren()[0]);
        EXPECT_EQ(text.GetAlignOffset(c.textWidth, c.boxWidth), c.offset) << c.align << " " << c.boxWidth;
    }
}

}  // namespace
