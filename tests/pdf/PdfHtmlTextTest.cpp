#include "pdf/CPdfHtmlText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Piece {
    std::string text;
    int bold = 0;
    int breakAfter = 0;
    int align = 0;
    int size = 10;
    friend bool operator==(const Piece&, const Piece&) = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& r)
{
    return out << "{'" << r.text << "' b" << r.bold << " br" << r.breakAfter << " a" << r.align << " s" << r.size
               << "}";
}

std::vector<Piece> Parsed(const std::string& markup, bool split = false)
{
    CPdfHtmlText html;
    html.m_defaultStyle.m_face = "Arial";
    html.m_defaultStyle.m_size = 10;
    html.Parse(markup);
    if (split)
        html.SplitWords();
    std::vector<Piece> runs;
    for (const CPdfHtmlRun& r : html.Runs())
        runs.push_back({r.m_text, r.m_bold, r.m_breakAfter, r.m_align, r.m_size});
    return runs;
}

// Ten units per character, height 20 (30 for size 12 and up).
PdfRunSize Measure(const std::string& text, const CPdfHtmlRun* run, void*)
{
    return {static_cast<std::int32_t>(text.size()) * 10, run->m_size >= 12 ? 30 : 20};
}

}  // namespace

TEST(PdfHtmlText, ParseBuildsStyledRuns)
{
    const struct {
        const char* markup;
        std::vector<Piece> runs;
    } cases[] = {
        {"plain text", {{"plain text"}}},
        {"", {}},
        {"a<br><br>b", {{"a", 0, 1}, {"", 0, 1}, {"b"}}},
        {"text<b><br>next", {{"text", 0, 1}, {"next", 1}}},
        {"x<font size=\"3\">y</font>", {{"x"}, {"y"}}},
        {"x<font size='3'>y</font>", {{"x"}, {"y", 0, 0, 0, 12}}},
        {"x<font size='15pt'>y</font>z", {{"x"}, {"y", 0, 0, 0, 15}, {"z"}}},
        {"x<font size='9'>y", {{"x"}, {"y"}}},
        {"x<font size='99999999999pt'>y", {{"x"}, {"y", 0, 0, 0, 2147483647}}},
        {"a<p align='right'>b</p>c", {{"a", 0, 1}, {"b", 0, 1, 1}, {"c"}}},
        {"a</font>b", {{"a"}, {"b"}}},  // a closing tag without its opening one keeps the style
        {"a > b < c", {{"a > b < c"}}},
        {"a <B>b</B >", {{"a "}, {"b", 1}}},
        // A paragraph starts a line also after a closing tag; breaks before any text add nothing.
        {"<b>Title</b><p>Paragraph text</p>", {{"Title", 1, 1}, {"Paragraph text", 0, 1}}},
        {"<p>a</p><p>b</p>", {{"a", 0, 1}, {"", 0, 1}, {"b", 0, 1}}},
        {"<br><br>a", {{"a"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.markup), c.runs) << c.markup;

    CPdfHtmlText html;
    html.m_defaultStyle.m_face = "Arial";
    html.Parse("<font face='Courier New' color='#ff0000'><b>x</font>y");
    ASSERT_EQ(html.Runs().size(), 2u);
    EXPECT_EQ(html.Runs().front().m_face, "Courier New");
    EXPECT_EQ(html.Runs().front().m_color, 0x0000FFu);
    EXPECT_EQ(html.Runs().back().m_face, "Arial");
    EXPECT_EQ(html.Runs().back().m_bold, 1);  // bold set inside the font stays

    html.Parse("a</font>b</font>c");
    ASSERT_EQ(html.Runs().size(), 3u);
    for (const CPdfHtmlRun& run : html.Runs())
        EXPECT_EQ(run.m_face, "Arial") << run.m_text;
}

TEST(PdfHtmlText, WordsAreSplitAndLaidOut)
{
    EXPECT_EQ(Parsed("one two  three<br>x", true),
              (std::vector<Piece>{{"one"}, {" two "}, {" three", 0, 1}, {"x"}}));  // no split at a run's last character
    EXPECT_EQ(Parsed("a b c", true), (std::vector<Piece>{{"a"}, {" b"}, {" c"}}));

    CPdfHtmlText html;
    html.m_defaultStyle.m_size = 10;
    html.Parse("aaa bbb ccc<p align='right'>dd</p><p align='center'>e</p>verylongword");
    html.SplitWords();
    EXPECT_FALSE(html.LayoutLines(75, 0, nullptr, nullptr));
    ASSERT_TRUE(html.LayoutLines(75, 0, Measure, nullptr));
    struct Placed {
        std::string text;
        int line, x, y;
    };
    std::vector<Placed> placed;
    for (const CPdfHtmlRun& r : html.Runs())
        placed.push_back({r.m_text, r.m_line, r.m_x, r.m_y});
    const std::vector<Placed> expected = {
        {"aaa", 0, 0, 20},
        {" bbb", 0, 30, 20},  // " ccc" does not fit 75
        {"ccc", 1, 0, 40},  // its leading blank removed; its break still ends the line
        {"dd", 2, 55, 60},  // right-aligned
        {"", 3, 0, 80},  // between two paragraphs, as printed
        {"e", 4, 32, 100},  // centred: (75 - 10) / 2
        {"verylongword", 5, 0, 120},  // too long, alone on its line
    };
    EXPECT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < std::min(placed.size(), expected.size()); ++i) {
        EXPECT_EQ(placed[i].text, expected[i].text) << i;
        EXPECT_EQ(placed[i].line, expected[i].line) << i;
        EXPECT_EQ(placed[i].x, expected[i].x) << i;
        EXPECT_EQ(placed[i].y, expected[i].y) << i;
    }
}

// Lines that start below the box are dropped before they are measured.
TEST(PdfHtmlText, LayoutStopsAtTheBottomOfTheBox)
{
    CPdfHtmlText html;
    html.m_defaultStyle.m_size = 10;
    html.Parse("one<br>two<br>three<br>four");
    int measured = 0;
    ASSERT_TRUE(html.LayoutLines(
        75, 40,
        [](const std::string& text, const CPdfHtmlRun* run, void* count) {
            ++*static_cast<int*>(count);
            return Measure(text, run, nullptr);
        },
        &measured));
    std::vector<std::string> texts;
    for (const CPdfHtmlRun& r : html.Runs())
        texts.push_back(r.m_text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));  // lines at 0 and 20 of a box 40 high
    EXPECT_LE(measured, 3 + 2 * 2);  // the third line's run once; then each line's last and highest run
}

TEST(PdfHtmlText, TagReader)
{
    std::string source = "before< Font  size='3' >after", tag, attributes, text;
    ASSERT_TRUE(CPdfHtmlText::NextTag(source, tag, attributes, text));
    EXPECT_EQ(text, "before");
    EXPECT_EQ(tag, "font");
    EXPECT_EQ(attributes, " size='3'");
    EXPECT_EQ(source, "after");
    ASSERT_TRUE(CPdfHtmlText::NextTag(source, tag, attributes, text));
    EXPECT_EQ(text, "after");
    EXPECT_TRUE(tag.empty());
    EXPECT_FALSE(CPdfHtmlText::NextTag(source, tag, attributes, text));
}
