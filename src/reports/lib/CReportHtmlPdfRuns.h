#pragma once
// The styled runs an htmltext element keeps for PDF output. The PDF writer
// derives its run list from this base and stores it in the element, which
// owns it from then on.
class CReportHtmlPdfRuns {
public:
    virtual ~CReportHtmlPdfRuns() = default;

protected:
    CReportHtmlPdfRuns() = default;
    CReportHtmlPdfRuns(const CReportHtmlPdfRuns&) = default;
    CReportHtmlPdfRuns& operator=(const CReportHtmlPdfRuns&) = default;
};
