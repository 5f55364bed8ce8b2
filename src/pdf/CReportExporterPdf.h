#pragma once
// Writes the print pages of a report as one PDF 1.3 file: Flate-compressed
// page contents, simple TrueType or Type 1 fonts with width arrays (not
// embedded) and DeviceRGB images, built in memory and written in one piece.
//
// Report strings are UTF-8; the writer converts them to Windows-1252 (the
// fonts' WinAnsiEncoding) before it measures, escapes and writes them.
#include "common/logging/TraceLogger.h"
#include "pdf/CPdfFont.h"
#include "pdf/CPdfHtmlText.h"
#include "pdf/CPdfOutput.h"
#include "reports/lib/ReportTypes.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CReport;
class CReportColumn;
class CReportElement;
class CReportHtmlText;
class CReportItem;
class CReportPage;
class CReportPicture;

struct PdfFontEntry {
    std::string face;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::shared_ptr<CPdfFont> font;  // null until written, and for good when no metrics load
    std::int32_t objectNumber = -1;
};

class CReportExporterPdf {
public:
    using Clock = std::function<std::time_t()>;

    CReportExporterPdf();
    ~CReportExporterPdf();
    CReportExporterPdf(const CReportExporterPdf&) = delete;
    CReportExporterPdf& operator=(const CReportExporterPdf&) = delete;

    // The time written as /CreationDate (local time); the system clock by default.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Writes the report's print pages to path; false when there is no report,
    // its print pages were cut short, none of its fonts loads, or the file
    // cannot be written (never throws for any).
    bool Export(CReport* report, const std::string& path);
    // The bytes of the last export.
    const std::string& GetOutput() const { return m_output.Bytes(); }

    void Reset();

    std::int32_t FindFontEntry(const std::string& face, std::int32_t bold, std::int32_t italic) const;
    CPdfFont* GetFont(const std::string& face, std::int32_t bold, std::int32_t italic) const;

    double PageX(std::int32_t x, bool withBorder) const;
    double PageY(std::int32_t y, std::int32_t pageHeight, bool withBorder) const;

    // The measure callback of the HTML run layout; context is the exporter.
    static PdfRunSize MeasureHtmlRun(const std::string& text, const CPdfHtmlRun* run, void* context);

private:
    void WriteDocumentHead();
    void CollectFonts();
    void WriteResources();
    std::shared_ptr<CPdfFont> WriteFont(const std::string& face, std::int32_t bold, std::int32_t italic,
                                        std::int32_t number, std::int32_t& objectNumber);
    void WriteImage(const CReportPicture* picture);
    void BeginPage(const CReportPage* page);
    void EndPage();
    void WriteDocumentTail();
    void AddFontEntry(const std::string& face, std::int32_t bold, std::int32_t italic);
    CPdfHtmlText* PrepareHtmlRuns(CReportHtmlText* element, const std::string& markup);

    void AppendContent(const std::string& line);
    void SetStrokeColor(ReportColor color);
    void SetFillColor(ReportColor color);
    void SetLineWidth(double width);
    static std::string FormatColor(ReportColor color, const char* grey, const char* rgb);

    void ExportElement(CReportElement* element);
    void ExportLine(CReportItem* element);
    void ExportText(CReportItem* element);
    void ExportRectangle(CReportItem* element);
    void ExportTable(CReportItem* element);
    void ExportPicture(CReportItem* element);
    void ExportHtmlText(CReportItem* element);
    void ExportTableColumn(CReportColumn* column, const ReportRect& outer, const ReportRect& inner,
                           const std::string& tableName, std::int32_t row);
    void ExportStrokedLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, ReportColor color,
                           std::int32_t penWidth, std::int32_t pageHeight);
    std::string Point(std::int32_t x, std::int32_t y, std::int32_t pageHeight, const char* op) const;

    TraceLogger m_logger;
    CPdfOutput m_output;
    CReport* m_report = nullptr;
    const CReportPage* m_currentPage = nullptr;
    std::vector<std::int32_t> m_pageObjects;
    std::map<std::string, std::int32_t> m_images;
    std::int32_t m_resourcesObject = 0;
    std::vector<PdfFontEntry> m_fontTable;
    std::string m_content;
    ReportColor m_strokeColor = 0;
    ReportColor m_fillColor = 0;
    double m_lineWidth = 0.0;
    Clock m_clock;
};
