// The graphs of the smallest meter sized at its tiny flows, through the real
// window: printed, exported with the program's PDF button and mailed, as
// poppler reads the pages, every tick label stands whole and apart from the
// texts around it, inside its graph, in both languages and any flow unit.
#include "WholeRoadFixture.h"

#include "support/PdfPageView.h"

#include <gmock/gmock.h>

#include <regex>

namespace {

using zb::test::PdfWord;

constexpr int32_t kKgPerSecond = 76, kTonnesPerHour = 77;

// The template's graph boxes in report units (tenths of a millimetre) by
// page, and its page borders.
struct ReportBox {
    int page;
    double left, top, right, bottom;
};
constexpr ReportBox kGraphBoxes[] = {{1, 0, 1600, 1185, 2500}, {2, 0, 350, 1185, 1250}, {2, 0, 1550, 1185, 2450}};
constexpr double kPointsPerUnit = 72.0 / 254.0, kLeftBorder = 250, kTopBorder = 150;

// Words closer than this side by side read as one.
constexpr double kWordGap = 1.0;

// What is wrong with the graphs' numbers on a report whose page origin lies
// at (dx, dy) points: a number that is not one (labels run together), one
// beside its graph, or one closer to another word of its line than the
// gap. Each as its page and what is wrong. The graph's right edge is 0.5 mm
// clear of the table's frame.
std::vector<std::string> GraphNumberFaults(const fs::path& pdf, char separator, double dx, double dy)
{
    const std::regex numberLike("[0-9.,]+");
    const std::regex number(std::string("[0-9]+(\\") + separator + "[0-9]+)?");
    std::vector<std::string> faults;
    for (const ReportBox& graph : kGraphBoxes) {
        const double left = dx + (kLeftBorder + graph.left) * kPointsPerUnit;
        const double right = dx + (kLeftBorder + graph.right) * kPointsPerUnit;
        const double top = dy + (kTopBorder + graph.top) * kPointsPerUnit;
        const double bottom = dy + (kTopBorder + graph.bottom) * kPointsPerUnit;
        std::vector<PdfWord> words;
        for (const PdfWord& word : zb::test::PdfPageWords(pdf, graph.page)) {
            const double x = (word.xMin + word.xMax) / 2, y = (word.yMin + word.yMax) / 2;
            if (x > left && x < right && y > top && y < bottom)
                words.push_back(word);
        }
        const std::string where = "page " + std::to_string(graph.page) + ": ";
        int numbers = 0;
        for (const PdfWord& word : words) {
            if (!std::regex_match(word.text, numberLike))
                continue;
            ++numbers;
            if (!std::regex_match(word.text, number))
                faults.push_back(where + word.text + ": no one number");
            if (word.xMin < left || word.xMax > right)
                faults.push_back(where + word.text + ": beside its graph");
            for (const PdfWord& other : words) {
                if (&other != &word && zb::test::OnOneLine(word, other) && word.xMax + kWordGap > other.xMin &&
                    other.xMax + kWordGap > word.xMin)
                    faults.push_back(where + word.text + ": runs into " + other.text);
            }
        }
        if (numbers < 10)
            faults.push_back(where + std::to_string(numbers) + " numbers in a graph");
    }
    return faults;
}

class GraphLabelsTest : public WholeRoadTest { };

TEST_F(GraphLabelsTest, AMicroMetersGraphLabelsStandApartOnEveryReport)
{
    const struct {
        const char* language;
        int32_t flowUnit;
        const char* maxFlow;
        const char* firstLabel;
    } cases[] = {
        {"en", kKgPerSecond, "0.00002", "0.000000"},
        {"de", kKgPerSecond, "0.0000456789", "0,000000"},
        {"en", kTonnesPerHour, "0.000072", "0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.maxFlow);
        m_boxes.answer = IDNO;
        ASSERT_TRUE(m_frame->Document()->FileNew());
        QTest::mouseClick(m_view->PreselectionPage()->Button(1), Qt::LeftButton);
        CPageData& page = *m_view->DataPage();
        TypeWater(page);
        Choose(page, datapage::IDC_FLOW_UNIT, c.flowUnit);
        Retype(page, datapage::IDC_FLOW_MAX, c.maxFlow);
        ClickCalculateMeters(page);
        ASSERT_EQ(m_view->GetCurrentPage(), static_cast<CPage*>(m_meters));
        QTest::mouseClick(m_meters->AllButton(), Qt::LeftButton);
        m_boxes.texts.clear();
        ASSERT_GE(ClickRow([](const MeterResult& result) { return result.m_meter == "TM Micro 1 316L"; }), 0);
        TestApp().SetLanguage(c.language);
        zb::test::SaveScreenshot(m_frame->grab().toImage(),
                                 std::string("micro-meter-graph-") + c.language + "-" + std::to_string(c.flowUnit));

        const ReportOutputs outputs(*m_frame, m_dialogs);
        PrintExportAndMail(outputs);
        const char separator = ApplicationTexts().DecimalSeparator();
        // The printer draws the page from the corner of its printable area.
        const QRectF printable = TestApp().Printer().pageLayout().paintRect(QPageLayout::Point);
        for (const fs::path& pdf : {outputs.printed, outputs.exported, outputs.MailAttachment("Zentrobalt.pdf")}) {
            const bool printed = pdf == outputs.printed;
            EXPECT_THAT(
                GraphNumberFaults(pdf, separator, printed ? printable.left() : 0, printed ? printable.top() : 0),
                testing::IsEmpty())
                << pdf.filename();
            EXPECT_THAT(zb::test::WordsNotShownWhole(pdf), testing::IsEmpty()) << pdf.filename();
            const std::vector<PdfWord> words = zb::test::PdfPageWords(pdf, 1);
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
                return w.text == c.firstLabel;
            })) << pdf.filename();
        }
        TestApp().SetLanguage("en");
        m_frame->Document()->SetModifiedFlag(false);
    }
}

}  // namespace
