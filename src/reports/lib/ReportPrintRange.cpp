/*
 * Clamps a print dialog's page range to the document's pages; a range whose minimum or maximum
 * page is zero or below selects every page.
 */
#include "reports/lib/ReportPrintRange.h"

ReportPageSpan SelectPrintedPages(const ReportPrintRange& range, std::int32_t pageCount)
{
    if (range.minPage <= 0 || range.maxPage <= 0) {
        return {1, pageCount};
    }
    std::int32_t from = range.fromPage;
    std::int32_t to = range.toPage;
    if (from < 1) {
        from = 1;
    } else if (from > pageCount) {
        from = pageCount;
    }
    if (to < 1 || to > pageCount) {
        to = pageCount;
    }
    if (from > to) {
        from = to;
    }
    return {from, to};
}
