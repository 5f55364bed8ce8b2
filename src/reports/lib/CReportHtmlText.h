#pragma once
// A box of text with a small HTML-like markup (bold, italic, underline,
// strike-out, paragraphs, fonts, links, line breaks), wrapped at words.
#include "reports/lib/CReportBox.h"
#include "reports/lib/CReportHtmlPdfRuns.h"

#include <memory>
#include <string>

class CReportHtmlText : public CReportBox {
public:
    CReportHtmlText();
    CReportHtmlText(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string fontName,
                    std::string markup);

    int WriteXml(tinyxml2::XMLElement* node) const override;
    int ReadXml(const tinyxml2::XMLElement* node) override;
    void Draw(zb::DeviceContext* dc, double zoom, int showMarkers, int showRegion) override;
    // Copies everything but the PDF runs.
    void CopyTo(CReportElement* target) const override;
    std::unique_ptr<CReportItem> Clone() const override;

    const std::string& GetFontName() const { return m_fontName; }
    const std::string& GetMarkup() const { return m_markup; }
    void SetMarkup(std::string markup) { m_markup = std::move(markup); }

    // The PDF writer's runs for this element, null until it stores them.
    CReportHtmlPdfRuns* GetPdfRuns() const { return m_pdfRuns.get(); }
    void SetPdfRuns(std::unique_ptr<CReportHtmlPdfRuns> runs) { m_pdfRuns = std::move(runs); }

private:
    std::string m_fontName;
    std::string m_markup;
    std::unique_ptr<CReportHtmlPdfRuns> m_pdfRuns;
};
