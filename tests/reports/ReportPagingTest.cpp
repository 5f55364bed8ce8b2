/*
 * Checks how a report turns its template pages into print pages when multipage tables need more
 * rows than one page holds, with the report's variables as the only row data. SetRows fills a
 * column with rows 1 to n under "base.row" names, and TableOn reads the table copy placed on a
 * print page. The tests cover page numbering and order, the page count of a template page, the
 * caps that stop an oversized build, and how a requested print range is narrowed to the pages that
 * exist.
 */
#include "ReportXmlTestSupport.h"

#include "reports/lib/CReport.h"
#include "reports/lib/CReportTable.h"
#include "reports/lib/ReportPrintRange.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the page's child at the given index as a table; dynamic_cast on a reference throws if that
// child is not a table, and at() throws if the index is past the children, so a wrong layout fails
// the test loudly.
const CReportTable& TableOn(const CReportPage& page, std::size_t child)
{
    return dynamic_cast<const CReportTable&>(*page.GetChildren().at(child));
}

// A count of zero or less sets nothing, which the page-count cases use for a column without rows.
void SetRows(CReport& report, const std::string& base, int rows)
{
    for (int row = 1; row <= rows; ++row) {
        report.SetVariable(base + "." + std::to_string(row), std::to_string(row));
    }
}

TEST(ReportPagingTest, MultipageTablesSpreadOverPrintPages)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(R"(<report>
      <page><text>first</text></page>
      <page><table name="T" height="800" rowheight="40" multipage="TRUE"><column name="x"/></table></page>
      <page orientation="LANDSCAPE"/>
    </report>)")));
    SetRows(report, "T.x", 45);  // 20 rows per page
    EXPECT_TRUE(report.BuildPrintPages());
    // The three template pages give 1 + ceil(45 / 20) + 1 = 1 + 3 + 1 = 5 print pages, and the
    // table's copies sit at indexes 1 to 3.
    ASSERT_EQ(report.GetPageCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(report.GetPrintPage(i)->GetNumber(), i + 1);
        EXPECT_EQ(report.GetPrintPage(i)->GetSortOrder(), i + 1);
    }
    // Each copy of the table starts where the previous one ended: 0, 20 and 40, so the last copy
    // holds only the remaining 5 rows.
    EXPECT_EQ(TableOn(*report.GetPrintPage(1), 0).GetFirstRow(), 0);
    EXPECT_EQ(TableOn(*report.GetPrintPage(2), 0).GetFirstRow(), 20);
    EXPECT_EQ(TableOn(*report.GetPrintPage(3), 0).GetFirstRow(), 40);
    EXPECT_TRUE(report.GetPrintPage(4)->IsLandscape());

    // Row counts set later count only at the next build.
    SetRows(report, "T.x", 61);
    EXPECT_EQ(report.GetPageCount(), 5);
    report.BuildPrintPages();
    // 61 rows need ceil(61 / 20) = 4 table pages, so the new build gives 1 + 4 + 1 = 6.
    EXPECT_EQ(report.GetPageCount(), 6);

    report.RemovePrintPage(5);  // out of range after this: changes nothing
    // Indexes are zero-based: the first call removed index 5, the last of six pages, so index 5 no
    // longer exists here and -1 never does, which leaves five pages.
    report.RemovePrintPage(5);
    report.RemovePrintPage(-1);
    EXPECT_EQ(report.GetPageCount(), 5);
    EXPECT_EQ(report.GetPrintPage(4)->GetNumber(), 5);
    // Removing index 1 drops the page numbered 2 and moves each later page down one index.
    report.RemovePrintPage(1);
    EXPECT_EQ(report.GetPageCount(), 4);
    EXPECT_EQ(report.GetPrintPage(1)->GetNumber(), 3);  // not renumbered
}

TEST(ReportPagingTest, PageCounts)
{
    const struct {
        const char* tables;
        int rowsX;
        int rowsY;
        std::int32_t pages;
    } cases[] = {
        // Two multipage tables needing 3 and 5 pages.
        {R"(<table name="A" height="100" rowheight="10" multipage="TRUE"><column name="x"/></table>
            <table name="B" height="100" rowheight="10" multipage="TRUE"><column name="y"/></table>)",
         25, 45, 5},
        // The longest column counts; a column without rows needs nothing.
        {R"(<table height="100" rowheight="10" multipage="TRUE"><column name="x"/><column name="y"/></table>)", 0, 11,
         2},
        {R"(<table height="100" rowheight="10"><column name="x"/></table>)", 100, 0, 1},
        // A table lower than one row shows one row per page.
        {R"(<table height="5" rowheight="10" multipage="TRUE"><column name="x"/></table>)", 3, 0, 3},
        {R"(<table height="-50" rowheight="10" multipage="TRUE"><column name="x"/></table>)", 3, 0, 3},
    };
    for (const auto& c : cases) {
        CReport report;
        ASSERT_TRUE(report.LoadFromFile(
            zb::test::WriteTemplateFile(std::string("<report><page>") + c.tables + "</page></report>")));
        // Tables named A and B read "A.x" and "B.y", while unnamed tables read bare "x" and "y",
        // so the row names follow the case's markup.
        const bool named = std::string(c.tables).find("name=\"A\"") != std::string::npos;
        SetRows(report, named ? "A.x" : "x", c.rowsX);
        SetRows(report, named ? "B.y" : "y", c.rowsY);
        // The template page's count comes straight from the variables, with no BuildPrintPages
        // call; the table that needs the most pages decides it, while a table that is not
        // multipage stays at one page whatever its row count.
        EXPECT_EQ(report.GetTemplatePages()[0]->GetPageCount(), c.pages) << c.tables;
    }

    // A page created outside any report still reports one page.
    CReportPage unowned;
    EXPECT_EQ(unowned.GetPageCount(), 1);
}

TEST(ReportPagingTest, PrintPagesAreCapped)
{
    CReport report;
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(
        R"(<report><page><table height="1" rowheight="1" multipage="TRUE"><column name="x"/></table></page></report>)")));
    // Only the last row is set, yet the row count is that index capped at kReportValueLimit, so at
    // one row per page the build would need far more pages than it may make.
    report.SetVariable("x.999999999", "last");
    EXPECT_EQ(report.GetRowCount("x"), kReportValueLimit);
    EXPECT_FALSE(report.BuildPrintPages());  // cut short: the report says so
    EXPECT_FALSE(report.ArePrintPagesComplete());
    EXPECT_EQ(report.GetPageCount(), CReport::kMaxPrintPages);
    // With one row per page, the copy at index 999 starts at row 999.
    EXPECT_EQ(TableOn(*report.GetPrintPage(999), 0).GetFirstRow(), 999);

    // A page with many elements is copied fewer times: the copies stay bounded.
    std::string lines;
    for (int i = 0; i < 998; ++i) {
        lines += "<line/>";
    }
    // Loading again replaces the template of the same report object.
    ASSERT_TRUE(report.LoadFromFile(zb::test::WriteTemplateFile(
        R"(<report><page><table height="1" rowheight="1" multipage="TRUE"><column name="x"/></table>)" + lines +
        "</page></report>")));
    // Only 999 rows exist now, one per page, but the build still stops short: the expected count
    // is kMaxPrintElements / 1000 rather than the row count, so each copy of this page, with its
    // table and 998 lines, spends part of a total element budget.
    report.SetVariable("x.999", "last");
    EXPECT_FALSE(report.BuildPrintPages());
    EXPECT_EQ(report.GetPageCount(), static_cast<std::int32_t>(CReport::kMaxPrintElements / 1000));
    // Clearing the print pages also clears the incomplete mark.
    report.RemoveAllPrintPages();
    EXPECT_TRUE(report.ArePrintPagesComplete());
}

TEST(ReportPagingTest, PrintedPageRange)
{
    const struct {
        ReportPrintRange range;
        std::int32_t count;
        ReportPageSpan span;
    } cases[] = {
        {{0, 0, 3, 3}, 4, {1, 4}},  // no page numbers: all pages
        {{1, 9, 3, 9}, 4, {3, 4}}, {{1, 9, 0, 0}, 4, {1, 4}},  {{1, 9, 7, 2}, 4, {2, 2}},  // from after to becomes to
        {{1, 9, 9, 9}, 4, {4, 4}}, {{1, 9, -3, 2}, 4, {1, 2}}, {{0, 5, 2, 2}, 4, {1, 4}},
        {{1, 1, 1, 1}, 0, {0, 0}},  // nothing to print
    };
    for (const auto& c : cases) {
        // Pages count from 1 and ends outside the report are clamped: with 4 pages, {1, 9, 3, 9}
        // lowers to 9 to 4 and gives 3..4, and {1, 9, -3, 2} raises from -3 to 1. A first value of
        // 0, or from and to both 0, selects every page, and with no pages the span is 0..0.
        const ReportPageSpan span = SelectPrintedPages(c.range, c.count);
        EXPECT_EQ(span.from, c.span.from) << c.range.fromPage << ".." << c.range.toPage;
        EXPECT_EQ(span.to, c.span.to) << c.range.fromPage << ".." << c.range.toPage;
    }
}

}  // namespace
