#pragma once
// A box of text with a small HTML-like markup (bold, italic, underline,
// strike-out, paragraphs, fonts, links, line breaks), wrapped at words.
#include "reports/lib/CReportHtmlPdfRuns.h"
#include "reports/lib/CReportItem.h"

#include <memory>
#include <string>

class CReportHtmlText : public CReportItem {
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
    void UpdateHitRegion(double zoom) override;
    void Constrain(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

    const std::string& GetFontName() const { return m_fontName; }
    const std::string& GetMarkup() const { return m_markup; }
    void SetMarkup(std::string markup) { m_markup = std::move(markup); }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }

    // The PDF writer's runs for this element, null until it stores them.
    CReportHtmlPdfRuns* GetPdfRuns() const { return m_pdfRuns.get(); }
    void SetPdfRuns(std::unique_ptr<CReportHtmlPdfRuns> runs) { m_pdfRuns = std::move(runs); }

private:
    std::string m_fontName;
    std::string m_markup;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::unique_ptr<CReportHtmlPdfRuns> m_pdfRuns;
};
