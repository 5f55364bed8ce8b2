#pragma once
// The report document: fonts and pages read from a template (root element
// "report"), the string variables that fill its texts, the row counts of
// table columns, and the print pages expanded from the template pages.
#include "reports/lib/CReportFont.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/ReportForward.h"
#include "reports/lib/ReportPictureCache.h"
#include "reports/lib/ReportPrintRange.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ReportPrintService;

class CReport {
public:
    // More print pages than this are not built (BuildPrintPages answers false).
    static constexpr std::int32_t kMaxPrintPages = 1000;
    // Nor more pages than hold this many elements together.
    static constexpr std::size_t kMaxPrintElements = 200000;

    CReport();
    ~CReport();
    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;

    void RemoveAll();

    // Reads a template file. On failure GetLoadError() tells why.
    bool LoadFromFile(const std::string& path);
    // Reads the pages, then the fonts, of a report element; false for null.
    bool ReadXml(const tinyxml2::XMLElement* report);
    bool WriteXml(tinyxml2::XMLElement* report) const;

    void SetVariable(const std::string& name, const std::string& value);
    std::string GetVariable(const std::string& name) const;
    std::int32_t GetRowCount(const std::string& base) const;
    // Replaces every "$name" once, left to right; values are not expanded again.
    std::string ExpandVariables(const std::string& text) const;
    // The same for a text body: the template's own backslash escapes are
    // applied, the variables' values are kept as they stand.
    std::string ExpandTemplateText(const std::string& text) const;

    const CReportFont* FindFont(const std::string& fontName) const;
    // Makes the named font for the dc; false when no font has the name or it
    // makes no font (the caller then keeps the dc's current font).
    bool SelectFont(const zb::DeviceContext* dc, const std::string& fontName, zb::LogFont& font,
                    std::int32_t escapement, double zoom) const;

    // Makes the print pages from the template pages; false when the limits
    // above cut them short: such a report is not printed or exported.
    bool BuildPrintPages();
    bool ArePrintPagesComplete() const { return m_printPagesComplete; }
    std::int32_t GetPageCount() const { return static_cast<std::int32_t>(m_printPages.size()); }
    CReportPage* GetPrintPage(std::int32_t index) const;
    void RemovePrintPage(std::int32_t index);
    void RemoveAllPrintPages();

    // Draws one print page in MM_LOMETRIC at the zoom. With setOrientation
    // the page's orientation is set on the device first; with page brackets
    // the page is started and ended.
    void RenderPage(zb::DeviceContext* dc, std::int32_t index, bool setOrientation, double zoom, bool withPageBrackets);
    // Prints the range's pages as one job; false without dc or range.
    bool PrintPages(const std::string& documentName, zb::DeviceContext* dc, const ReportPrintRange* range);
    // Prints every print page on the service's printer: at once when no
    // dialog is asked for and a printer is known, else after the print
    // dialog. False when there is nothing to print, the pages were cut short,
    // the dialog is cancelled or the printer cannot print.
    bool Print(const std::string& documentName, bool showDialog, bool buildPages, ReportPrintService& service);

    const std::vector<std::unique_ptr<CReportFont>>& GetFonts() const { return m_fonts; }
    const std::vector<std::unique_ptr<CReportPage>>& GetPrintPages() const { return m_printPages; }
    const std::vector<std::unique_ptr<CReportPage>>& GetTemplatePages() const { return m_templatePages; }
    const std::string& GetBaseFolder() const { return m_baseFolder; }

    // The language's decimal separator, used by the number form of display
    // conditions ('.' unless set).
    char GetDecimalSeparator() const { return m_decimalSeparator; }
    void SetDecimalSeparator(char separator) { m_decimalSeparator = separator; }

    // Supplies the bytes of the program's numbered data resources (pictures
    // named "$#146.jpg"); without a resolver no resource is found.
    using ResourceResolver = std::function<QByteArray(int number)>;
    void SetResourceResolver(ResourceResolver resolver) { m_resourceResolver = std::move(resolver); }
    QByteArray LoadResourceData(int number) const;
    // Pictures already loaded for this report's elements; emptied with the
    // report's pages.
    ReportPictureCache& GetPictureCache() { return m_pictureCache; }

    // Why the last load failed (empty after a successful load).
    const std::string& GetLoadError() const { return m_loadError; }
    // Template elements that were dropped and pictures that did not load
    // during the last load, for the caller to log.
    const std::vector<std::string>& GetDroppedElements() const { return m_droppedElements; }
    const std::vector<std::string>& GetUnloadedPictures() const { return m_unloadedPictures; }
    void NoteDroppedElement(std::string description);
    void NoteUnloadedPicture(std::string fileName);

private:
    std::string Expand(const std::string& text, bool unescapeTemplate) const;

    std::vector<std::unique_ptr<CReportFont>> m_fonts;
    std::map<std::string, std::string> m_variables;
    std::map<std::string, std::int32_t> m_rowCounts;
    std::vector<std::unique_ptr<CReportPage>> m_printPages;
    std::vector<std::unique_ptr<CReportPage>> m_templatePages;
    bool m_printPagesComplete = true;
    std::string m_baseFolder;
    char m_decimalSeparator = '.';
    ResourceResolver m_resourceResolver;
    ReportPictureCache m_pictureCache;
    std::string m_loadError;
    std::vector<std::string> m_droppedElements;
    std::vector<std::string> m_unloadedPictures;
};
