#pragma once
// Which print pages a print job prints, from the page range of its dialog.
#include <cstdint>

struct ReportPrintRange {
    std::int32_t minPage = 0;  // with minPage and maxPage 0 all pages print
    std::int32_t maxPage = 0;
    std::int32_t fromPage = 0;
    std::int32_t toPage = 0;
};

struct ReportPageSpan {
    std::int32_t from = 1;  // 1-based, inclusive
    std::int32_t to = 0;
};

// The pages from..to out of pageCount that the range selects; to < from when
// nothing prints.
ReportPageSpan SelectPrintedPages(const ReportPrintRange& range, std::int32_t pageCount);
