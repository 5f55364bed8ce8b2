#include "app/reports/ReportNumberRows.h"

#include "platform/gdi/DeviceContext.h"
#include "reports/lib/CReport.h"
#include "reports/lib/CReportPage.h"
#include "reports/lib/CReportText.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Between the colon and a number moved beside it, as between a number and its unit.
constexpr std::int32_t kGap = 20;
// 600 dots per inch: fonts take whole tenths of a millimetre there as when printed.
constexpr int kPrinterDotsPerMeter = 23622;

QImage PrinterPixel()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPrinterDotsPerMeter);
    image.setDotsPerMeterY(kPrinterDotsPerMeter);
    return image;
}

// The width of a text element's filled text in template units, as printing
// lays it out.
class TextMeasure {
public:
    explicit TextMeasure(const CReport& report) : m_report(report), m_image(PrinterPixel()), m_dc(&m_image)
    {
        m_dc.SetMapMode(zb::MM_LOMETRIC);
    }

    std::int32_t Width(const CReportText& text)
    {
        zb::LogFont font;
        if (!m_report.SelectFont(&m_dc, text.GetFontName(), font, 0, 1.0))
            return 0;
        m_dc.SelectFont(font);
        zb::Rect measured{0, 0, 0, 0};
        m_dc.DrawText(m_report.ExpandTemplateText(text.GetText()), measured, zb::DT_CALCRECT | zb::DT_NOPREFIX);
        return measured.right - measured.left;
    }

private:
    const CReport& m_report;
    QImage m_image;
    zb::DeviceContext m_dc;
};

std::int32_t RightOf(const CReportText& text)
{
    return text.GetX() + text.GetWidth();
}

// The shown single-line texts of the page: the texts a row is made of.
std::vector<CReportText*> RowTexts(const CReportPage& page, const CReport& report)
{
    std::vector<CReportText*> texts;
    for (const auto& child : page.GetChildren()) {
        auto* text = dynamic_cast<CReportText*>(child.get());
        if (text && text->IsDisplayed() && text->GetAngle() == 0.0 && !text->IsMultiline() &&
            report.ExpandTemplateText(text->GetText()).find_first_of("\r\n") == std::string::npos)
            texts.push_back(text);
    }
    return texts;
}

void FitNumber(CReportText& number, const std::vector<CReportText*>& texts, TextMeasure& measure,
               std::int32_t contentRight)
{
    const std::int32_t right = RightOf(number);
    std::int32_t left = number.GetX();  // where the number may start: after the colon
    CReportText* unit = nullptr;
    for (CReportText* other : texts) {
        if (other == &number || other->GetY() != number.GetY())
            continue;
        if (other->GetX() <= number.GetX() && other->GetAlign() == CReportText::LEFT)
            left = std::max(left, other->GetX() + std::min(other->GetWidth(), measure.Width(*other)) + kGap);
        else if (other->GetX() >= right && (!unit || other->GetX() < unit->GetX()))
            unit = other;
    }
    const std::int32_t width = measure.Width(number);
    if (right - width >= left)
        return;

    // A little room over the measure: printers and PDF lay the digits out alike, but not to the unit.
    const std::int32_t wanted = width + width / 100 + 2;
    const std::int32_t unitWidth = unit ? measure.Width(*unit) : 0;
    const std::int32_t gap = unit ? unit->GetX() - right : 0;
    const std::int32_t rowEnd = unit ? RightOf(*unit) : std::max(right, contentRight);
    const std::int32_t space = std::max(rowEnd - left - gap, 2);
    std::int32_t numberWidth = wanted;
    if (wanted + unitWidth > space)
        numberWidth =
            std::max(1, static_cast<std::int32_t>(static_cast<double>(space) * wanted / (wanted + unitWidth)));
    number.SetPosition(left, number.GetY());
    number.SetSize(numberWidth, number.GetHeight());
    number.SetShrinkToFit(true);
    if (unit) {
        const std::int32_t unitX = left + numberWidth + gap;
        unit->SetPosition(unitX, unit->GetY());
        unit->SetSize(std::max(1, rowEnd - unitX), unit->GetHeight());
        unit->SetShrinkToFit(true);
    }
}

}  // namespace

void FitNumberRows(CReport& report)
{
    TextMeasure measure(report);
    for (const auto& page : report.GetPrintPages()) {
        const std::vector<CReportText*> texts = RowTexts(*page, report);
        const std::int32_t contentRight = page->GetWidth() - 2 * page->GetLeftBorder();
        for (CReportText* text : texts)
            if (text->GetAlign() == CReportText::RIGHT)
                FitNumber(*text, texts, measure, contentRight);
    }
}
