// What the user typed, as the reader sees it on the printed and exported
// report: every word of a customer text of any shape stands whole in its box,
// readable and above the PA row; the other texts of the data page stand whole
// in theirs; an ordinary customer text keeps its size and place.
#include "ReportFixtures.h"

#include "app/model/CommissionData.h"
#include "support/PdfPageView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace zb::test;
namespace fs = std::filesystem;

namespace {

constexpr double kPointsPerUnit = 72.0 / 254.0;
constexpr double kLeastReadablePoints = 5.0;
constexpr double kTolerance = 0.5;  // points

// A box of the template in points on the page, y downward (the page's
// borders, 25 mm left and 15 mm top, added).
struct PageBox {
    double left, top, right, bottom;

    static PageBox OfTemplate(int x, int y, int width, int height)
    {
        const auto left = (250 + x) * kPointsPerUnit, top = (150 + y) * kPointsPerUnit;
        return {left, top, left + width * kPointsPerUnit, top + height * kPointsPerUnit};
    }
    bool HoldsTheMiddleOf(const PdfWord& word) const
    {
        const double x = (word.xMin + word.xMax) / 2, y = (word.yMin + word.yMax) / 2;
        return x > left && x < right && y > top && y < bottom;
    }
    bool Holds(const PdfWord& word) const
    {
        return word.xMin > left - kTolerance && word.xMax < right + kTolerance && word.yMin > top - kTolerance &&
            word.yMax < bottom + kTolerance;
    }
};

const PageBox kCustomerBox = PageBox::OfTemplate(300, 270, 1300, 200);
const PageBox kFooterBox = PageBox::OfTemplate(0, 2700, 1600, 50);

// The words whose middles the box holds, row by row from the top, each row
// from the left.
std::vector<PdfWord> WordsIn(const PageBox& box, const std::vector<PdfWord>& words)
{
    std::vector<PdfWord> inside;
    std::copy_if(words.begin(), words.end(), std::back_inserter(inside),
                 [&box](const PdfWord& word) { return box.HoldsTheMiddleOf(word); });
    std::sort(inside.begin(), inside.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > kTolerance ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    return inside;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string letters;
    std::copy_if(text.begin(), text.end(), std::back_inserter(letters),
                 [](char c) { return c != ' ' && c != '\r' && c != '\n'; });
    return letters;
}

std::string Joined(const std::vector<PdfWord>& words)
{
    std::string text;
    for (const PdfWord& word : words)
        text += word.text;
    return text;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, const std::string& text)
{
    const auto word = std::find_if(words.begin(), words.end(), [&text](const PdfWord& w) { return w.text == text; });
    return word == words.end() ? nullptr : &*word;
}

using ReportUserTextsShownWholeTest = PrintedAndExportedReportTest;

std::string Repeated(const std::string& piece, std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += piece;
    return text.substr(0, length);
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int line = 1; line <= count; ++line)
        text += (line > 1 ? "\r\n" : "") + std::to_string(line);
    return text;
}

// Every word of the customer text, however typed, stands whole inside the
// box, in order, at 5 points at least; a text whose lines fit keeps its size
// (the label's beside it) and each line its own row, as before.
TEST_F(ReportUserTextsShownWholeTest, EveryWordOfTheCustomerTextStandsInItsBox)
{
    std::string fourLetterWords;
    for (int word = 0; word < 102; ++word)
        fourLetterWords += (word > 0 ? " " : "") + std::string(word % 2 ? "wxyz" : "Gate");
    ASSERT_EQ(fourLetterWords.size(), 509u);
    const struct {
        const char* name;
        std::string text;
        bool fullSize;
        bool ownLines;
    } cases[] = {
        {"ordinary", "Hydro Works Ltd.\nPlant 7", true, true},
        {"four lines", "Hydro and Gas Works GmbH\r\nPlant 7\r\nStrasse 12\r\nD-12345 Irgendwo am See", true, true},
        // Enter pressed after the last line, or a few times: nothing to show, no room needed.
        {"four lines and a line break",
         "Hydro and Gas Works GmbH\r\nPlant 7\r\nStrasse 12\r\nD-12345 Irgendwo am See\r\n", true, true},
        {"a line and empty ones", "Hydro Works Ltd.\r\n\r\n  \r\n\r\n\r\n", true, false},
        {"typed on one line",
         "Hydro and Gas Works GmbH, Plant 7, Strasse 12, attention of the process engineering department, building 4, "
         "room 17, purchase order 4711-0815 of 2026-11-30, delivery to gate 3",
         true, false},
        {"102 words", fourLetterWords, false, false},
        {"one word", Repeated("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", CommissionData::kCustomerLength), false, false},
        {"seven lines", "M\xC3\xBCller & Co.\r\nWerk 7\r\nHaus 4\r\nRaum 17\r\nTor 3\r\nPostfach 12\r\n12345 Stadt",
         false, true},
        {"150 lines", NumberedLines(150), false, false},
        {"hundreds of line breaks", Repeated("\r\n", 800) + "Hydro Works", true, false},
    };
    for (const auto& c : cases) {
        project.m_commission.m_customer = c.text;
        const std::string kept = project.m_commission.KeptByTheDataPage().m_customer;
        for (const std::string language : {"en", "de"}) {
            for (const fs::path& pdf : PrintAndExport(language)) {
                SCOPED_TRACE(std::string(c.name) + ", " + language + ", " + pdf.filename().string());
                const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
                const std::vector<PdfWord> customer = WordsIn(kCustomerBox, words);
                EXPECT_EQ(Joined(customer), WithoutBlanks(kept));
                const PdfWord* label = FindWord(words, language == "en" ? "Customer:" : "Kunde:");
                ASSERT_NE(label, nullptr);
                for (const PdfWord& word : customer) {
                    EXPECT_TRUE(kCustomerBox.Holds(word)) << word.text << " " << word.yMax;
                    const double height = word.yMax - word.yMin;
                    EXPECT_GE(height, kLeastReadablePoints) << word.text;
                    if (c.fullSize) {
                        EXPECT_NEAR(height, label->yMax - label->yMin, 0.1) << word.text;
                    }
                }
                if (c.fullSize && !customer.empty()) {
                    EXPECT_NEAR(customer.front().yMin, label->yMin, 0.1);
                }
                if (c.ownLines) {
                    // Each line starts a row at the box's left.
                    for (const std::string& line : LinesOf(c.text)) {
                        const PdfWord* first = FindWord(customer, line.substr(0, line.find(' ')));
                        EXPECT_TRUE(first && std::abs(first->xMin - kCustomerBox.left) < kTolerance) << line;
                    }
                }
                EXPECT_THAT(WordsNotShownWhole(pdf), testing::IsEmpty());
            }
        }
    }
}

std::vector<std::string> TextsOf(const std::vector<PdfWord>& words)
{
    std::vector<std::string> texts;
    for (const PdfWord& word : words)
        texts.push_back(word.text);
    return texts;
}

// A tab pasted into a text, as from a table, and a line break pasted into a
// one-line edit, which the edit shows as a blank, stand as blanks on the
// report, in print as in the exported page: no words run together, and no
// part of a one-line text falls below its row.
TEST_F(ReportUserTextsShownWholeTest, PastedTabsAndLineBreaksStandAsBlanks)
{
    CommissionData& texts = project.m_commission;
    texts.m_customer = "Hydro\tWorks\r\nPlant\t7";
    texts.m_paNo = "PA\r\n4711";
    texts.m_vkNo = "VK\t815";
    texts.m_pos = "1\r\n2";
    texts.m_tagNo = "FT\t101\r\nPUMP";
    texts.m_reference = "R-17\nSITE";
    const struct {
        const char* label;
        std::vector<std::string> words;
    } rows[] = {{"PA", {"PA", "4711"}},
                {"VK", {"VK", "815"}},
                {"Pos.:", {"1", "2"}},
                {"Tag", {"FT", "101", "PUMP"}},
                {"Reference:", {"R-17", "SITE"}}};
    for (const fs::path& pdf : PrintAndExport("en")) {
        SCOPED_TRACE(pdf.filename().string());
        const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
        EXPECT_THAT(TextsOf(WordsIn(kCustomerBox, words)), testing::ElementsAre("Hydro", "Works", "Plant", "7"));
        for (const auto& row : rows) {
            const PdfWord* label = FindWord(words, row.label);
            ASSERT_NE(label, nullptr) << row.label;
            std::vector<PdfWord> shown;
            std::copy_if(words.begin(), words.end(), std::back_inserter(shown), [&](const PdfWord& word) {
                return word.xMin > kCustomerBox.left - kTolerance && OnOneLine(word, *label);
            });
            EXPECT_EQ(TextsOf(shown), row.words) << row.label;
        }
        EXPECT_THAT(WordsNotShownWhole(pdf), testing::IsEmpty());
        EXPECT_THAT(TextsOf(WordsIn(kFooterBox, PdfPageWords(pdf, 2))),
                    testing::ElementsAre("FT", "101", "PUMP", "R-17", "SITE"));
    }
}

// The other texts of the data page at their longest and widest stand whole
// in their boxes, the page-2 footer of tag number and reference too, at
// 5 points at least and above the page number.
TEST_F(ReportUserTextsShownWholeTest, TheOtherTypedTextsStandWholeAtTheirLongest)
{
    CommissionData& texts = project.m_commission;
    texts.m_paNo = std::string(CommissionData::kPaNoLength, 'W');
    texts.m_vkNo = std::string(CommissionData::kVkNoLength, '@');
    texts.m_pos = std::string(CommissionData::kPosLength, '@');
    texts.m_tagNo = std::string(CommissionData::kTagNoLength, 'W');
    texts.m_reference = std::string(CommissionData::kReferenceLength, 'M');
    for (const std::string language : {"en", "de"}) {
        for (const fs::path& pdf : PrintAndExport(language)) {
            SCOPED_TRACE(language + ", " + pdf.filename().string());
            EXPECT_THAT(WordsNotShownWhole(pdf), testing::IsEmpty());
            const std::vector<PdfWord> first = PdfPageWords(pdf, 1);
            for (const std::string* text : {&texts.m_paNo, &texts.m_vkNo, &texts.m_pos, &texts.m_tagNo})
                EXPECT_NE(FindWord(first, *text), nullptr) << *text;
            EXPECT_NE(FindWord(first, texts.m_reference), nullptr);

            const std::vector<PdfWord> second = PdfPageWords(pdf, 2);
            const std::vector<PdfWord> footer = WordsIn(kFooterBox, second);
            EXPECT_EQ(Joined(footer), texts.m_tagNo + texts.m_reference);
            const PdfWord* page = FindWord(second, language == "en" ? "Page" : "Seite");
            ASSERT_NE(page, nullptr);
            for (const PdfWord& word : footer) {
                EXPECT_TRUE(kFooterBox.Holds(word)) << word.text;
                EXPECT_LT(word.yMax, page->yMin + kTolerance) << word.text;
                EXPECT_GE(word.yMax - word.yMin, kLeastReadablePoints) << word.text;
            }
        }
    }
}

}  // namespace
